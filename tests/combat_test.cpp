// The fight: turn order over passes, the actions of the turn menu, escape, the death check,
// and every way a fight ends.
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat.hpp"
#include "console.hpp"
#include "constants.hpp"
#include "fighters.hpp"
#include "scripted_random.hpp"

namespace {

// Plays fights on typed answers and scripted draws, then judges them by the printed text, the
// unread input and the state of the fighters. Fighters count their speed down once per pass, and
// in a shared pass the hero acts before the enemies, so draws must be queued in the order of the
// turns. A fight that ends at the menu still plays out its pass, and an enemy due in it needs its
// draws too. SetUp starts each test with a new hero and party, and TearDown fails a test that
// leaves a scripted draw unused.
class combat_test : public testing::Test {
protected:
    void SetUp() override {
        scripted_random::reset();
        hero = fresh_hero();
        roster = fresh_roster();
        party = make_party(roster);
    }
    void TearDown() override { EXPECT_EQ(0u, scripted_random::pending()); }

    // The fight's output reduced to its turns: "menu" for each turn menu, the enemy-turn
    // lines, and the escape lines.
    static std::vector<std::string> turns(const std::string& output) {
        std::vector<std::string> found;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);) {
            // This is the menu's last line, so one menu gives one entry. It begins with "3.",
            // which keeps it apart from the "Escape " prefix that catches the result of an
            // attempt.
            if (line == "3. Escape") {
                found.push_back("menu");
            } else if (line.ends_with("'s turn") || line.starts_with("Escape ")) {
                found.push_back(line);
            }
        }
        return found;
    }

    // One turn of Arzkalin: Rolling Rock, missed.
    static void arzkalin_misses() {
        // The choice is an index into Arzkalin's three spells, and the false makes the cast miss.
        scripted_random::queue_choice({1});
        scripted_random::queue_success({false});
    }
    // One turn of Coindithai: Bubble, which never misses.
    static void coindithai_casts() { scripted_random::queue_choice({0}); }

    // max_speed is the number of passes from one turn to the next: 1 acts in every pass, 10 in
    // every tenth. With a single spell the only valid choice is 0.
    static Ennemy imp(const std::string& name, int health, int max_speed, Spell spell) {
        Ennemy e;
        init_ennemy(e, name, 0, health, 0, max_speed, 0, 1.0f, 1.0f, {spell});
        return e;
    }

    Player hero;
    std::vector<Ennemy> roster;
    std::vector<Ennemy> party;
};

const std::string coindithai = "Coinditha\xc3\xaf";

} // namespace

TEST_F(combat_test, turn_order_over_passes) {
    // Passes 10, 20, 30: the hero first, then Arzkalin every 10, Coindithai every 20.
    arzkalin_misses();
    // The queue follows the turns: Arzkalin in pass 10, Arzkalin and Coindithai in pass 20,
    // Arzkalin in pass 30, where the answer 4 ends the fight.
    arzkalin_misses();
    coindithai_casts();
    arzkalin_misses();
    Console console("1 1 4");
    combat(hero, party);
    EXPECT_EQ((std::vector<std::string>{"menu", "Arzkalin's turn", "menu", "Arzkalin's turn",
                                        coindithai + "'s turn", "menu", "Arzkalin's turn"}),
              turns(console.output()));
    // Each request records how many spells were offered: 3 for Arzkalin, 1 for Coindithai.
    EXPECT_EQ((std::vector<std::size_t>{3, 3, 1, 3}), scripted_random::choice_requests());
    EXPECT_EQ(10, hero.speed);
    EXPECT_EQ(10, party[0].speed);
    EXPECT_EQ(10, party[1].speed); // counted down 30 times from 20, reset once at pass 20
    EXPECT_EQ("", console.unread());
}

TEST_F(combat_test, the_countdown_goes_on_from_the_heros_speed) {
    // The hero's turn comes in pass 3, before any enemy's, so no draws are needed. The enemies
    // have then counted from 10 to 7 and from 20 to 17.
    hero.speed = 3;
    Console console("0");
    combat(hero, party);
    EXPECT_EQ(std::vector<std::string>{"menu"}, turns(console.output()));
    EXPECT_EQ(7, party[0].speed);
    EXPECT_EQ(17, party[1].speed);
}

TEST_F(combat_test, spell_book_choice_prints_the_book_and_spends_the_turn) {
    arzkalin_misses();
    arzkalin_misses();
    coindithai_casts();
    Console console("1 0");
    combat(hero, party);
    std::string book;
    {
        // The expected book is printed under a Console of its own, in a block that ends before the
        // fight's output is read.
        Console capture;
        print_spell_book(hero.spells);
        book = capture.output();
    }
    const std::string out = console.output();
    // The menu's last line and the blank line after it are 11 characters, so the comparison starts
    // right behind them and ends at the first enemy turn.
    const std::size_t after_menu = out.find("3. Escape\n\n") + 11;
    EXPECT_EQ(book, out.substr(after_menu, out.find("Arzkalin's turn") - after_menu));
    EXPECT_EQ((std::vector<std::string>{"menu", "Arzkalin's turn", "menu", "Arzkalin's turn",
                                        coindithai + "'s turn"}),
              turns(out));
}

TEST_F(combat_test, escape_chance_is_set_by_the_least_menacing_enemy) {
    const Ennemy arzkalin = party[0];
    const Ennemy coindith = party[1];
    Ennemy fearsome = arzkalin;
    fearsome.menace = 1.5f;
    struct Case {
        std::string label;
        std::vector<Ennemy> enemies;
        float hero_escape;
        float chance;
    };
    // The chance is the smallest of 1 and the enemies' menace, times the hero's escape. Coindithai
    // alone gives 0.8, and a hero with 0.5 halves that to 0.4; a menace of 1.5 or an empty party
    // leaves it at 1.
    const Case cases[] = {
        {"both", {arzkalin, coindith}, 1.0f, 0.5f}, {"only Coindithai", {coindith}, 1.0f, 0.8f},
        {"only Arzkalin", {arzkalin}, 1.0f, 0.5f},  {"empty party", {}, 1.0f, 1.0f},
        {"menace above 1", {fearsome}, 1.0f, 1.0f}, {"a shy hero", {coindith}, 0.5f, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A chance of 1 leaves the queued answer unused, and this clears it for the next case. The
        // last case must therefore have a chance below 1, or TearDown would find a draw left over.
        scripted_random::reset();
        hero.escape = c.hero_escape;
        std::vector<Ennemy> enemies = c.enemies;
        scripted_random::queue_success({true}); // used only when the chance is below 1
        EXPECT_TRUE(escape(hero, enemies));
        ASSERT_EQ(1u, scripted_random::success_requests().size());
        EXPECT_FLOAT_EQ(c.chance, scripted_random::success_requests()[0]);
    }
}

TEST_F(combat_test, a_successful_escape_ends_the_fight_after_the_pass) {
    // The escape and Arzkalin's miss take their answers from the same queue, so the escape's true
    // has to go in first.
    scripted_random::queue_success({true}); // the escape
    arzkalin_misses();                      // Arzkalin still acts in pass 10
    Console console("3 1");
    combat(hero, party);
    EXPECT_TRUE(console.output().ends_with(
        "3. Escape\n\nEscape succesfully\nArzkalin's turn\nArzkalin fails Rolling Rock\n"));
    EXPECT_EQ(" 1", console.unread());
}

TEST_F(combat_test, a_failed_escape_lets_the_fight_go_on) {
    scripted_random::queue_success({false});
    arzkalin_misses();
    arzkalin_misses();
    coindithai_casts();
    Console console("3 0");
    combat(hero, party);
    EXPECT_EQ((std::vector<std::string>{"menu", "Escape not succesfully", "Arzkalin's turn", "menu",
                                        "Arzkalin's turn", coindithai + "'s turn"}),
              turns(console.output()));
}

TEST_F(combat_test, any_other_answer_at_the_turn_menu_ends_the_fight) {
    struct Case {
        std::string input;
        std::string unread;
    };
    // A number leaves the rest of its line unread, as "-1" leaves the line break. A word, or a
    // number too large for an int, takes its whole line with it. 2147483647 is the largest 32-bit
    // int and still counts as a number.
    const Case cases[] = {{"0 1", " 1"}, {"4", ""},  {"-1\n", "\n"},          {"flee\n2\n", "2\n"},
                          {"", ""},      {"  ", ""}, {"99999999999\n3", "3"}, {"2147483647", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        scripted_random::reset();
        // The hero and the party are rebuilt for each case, because a fight moves their countdowns
        // on and could shift the turns of the next one.
        Player fresh;
        init_default_mage(fresh);
        std::vector<Ennemy> enemies = make_party(roster);
        arzkalin_misses(); // Arzkalin's countdown also runs out in pass 10
        Console console(c.input);
        combat(fresh, enemies);
        const std::string out = console.output();
        EXPECT_TRUE(out.ends_with("3. Escape\n\nArzkalin's turn\nArzkalin fails Rolling Rock\n"));
        EXPECT_EQ(c.unread, console.unread());
    }
}

TEST_F(combat_test, the_hero_dies_and_the_pass_is_played_out) {
    Spell zap;
    zap.name = "Zap";
    zap.damage = 10;
    zap.precision = 1.0f;
    std::vector<Ennemy> enemies = {imp("X", 30, 10, zap), imp("Y", 30, 10, zap)};
    // X's 10 damage against 5 health must stop at 0, not -5, since a death is recognised by
    // exactly 0. Y then still casts at the dead hero.
    hero.health = 5;
    hero.shield = 0;
    scripted_random::queue_choice({0, 0}); // Zap never misses
    // The 2 opens casting and the 9 ends it at once, so the hero's turn passes without a spell.
    Console console("2 9 1");
    combat(hero, enemies);
    EXPECT_TRUE(
        console.output().ends_with("3. Escape\n\nX's turn\nX casts Zap\nY's turn\nY casts Zap\n"));
    EXPECT_EQ(0, hero.health);
    EXPECT_EQ(" 1", console.unread());
}

TEST_F(combat_test, an_enemy_killed_by_the_hero_is_removed_before_it_can_act) {
    party[1].shield = 0;
    party[1].health = 1;
    arzkalin_misses();
    arzkalin_misses();
    // Tsunami hits both; Coindithai dies in pass 10 and never reaches its turn in pass 20.
    Console console("2 0 2 1 0");
    combat(hero, party);
    const std::string out = console.output();
    EXPECT_EQ((std::vector<std::string>{"menu", "Arzkalin's turn", "menu", "Arzkalin's turn"}),
              turns(out));
    // The output begins with the hero's sheet at position 0, so a search from 1 finds the second
    // one, printed in pass 20.
    const std::size_t second_menu = out.find("\nTovin le dieu\n", 1);
    EXPECT_EQ(std::string::npos, out.find(coindithai, second_menu));
    ASSERT_EQ(1u, party.size());
    // Tsunami takes 15 from Arzkalin's shield of 60.
    EXPECT_EQ(45, party[0].shield);
}

TEST_F(combat_test, the_fight_goes_on_with_an_empty_party) {
    std::vector<Ennemy> enemies = {party[1]};
    enemies[0].shield = 0;
    enemies[0].health = 1;
    // Tsunami kills the last enemy; ten passes later the menu shows the hero alone.
    Console console("2 0 2 1 3");
    combat(hero, enemies);
    EXPECT_TRUE(enemies.empty());
    const std::string out = console.output();
    std::string hero_sheet;
    {
        Player shown = hero;
        // The fight has reset the countdown by now, so a copy is set back to 0 to print the same
        // sheet.
        shown.speed = 0; // as the sheet shows it during the hero's turn
        Console capture;
        print_player(shown);
        hero_sheet = capture.output();
    }
    const std::string alone = "\n" + hero_sheet + "1. Spell book\n2. Cast spell\n3. Escape\n\n";
    EXPECT_TRUE(out.ends_with(alone + "Escape succesfully\n"));
    // Escaping from nobody still asks for a draw, but with a chance of 1 it needs no queued
    // answer.
    EXPECT_EQ(std::vector<float>{1.0f}, scripted_random::success_requests());
    EXPECT_EQ(42, hero.mana);
}

TEST_F(combat_test, removal_during_the_enemy_phase_skips_no_survivor) {
    // A pays its whole health to cast and dies in its first turn; B, right behind it, must
    // still count down and act in that same pass, and in every pass after.
    Spell sacrifice;
    sacrifice.name = "Sacrifice";
    sacrifice.health_cost = 5;
    Spell poke;
    poke.name = "Poke";
    std::vector<Ennemy> enemies = {imp("A", 5, 1, sacrifice), imp("B", 30, 1, poke)};
    // Both fields are set: speed is the countdown to the first turn, max_speed the value it
    // restarts from.
    hero.max_speed = 3;
    hero.speed = 3;
    scripted_random::queue_choice({0, 0, 0, 0}); // spells of precision 0 always fail
    Console console("0");
    combat(hero, enemies);
    // Pass 1 is A and B, pass 2 is B, pass 3 is the menu and B. If removing A made the loop step
    // over B, the first "B's turn" would be absent.
    EXPECT_EQ((std::vector<std::string>{"A's turn", "B's turn", "B's turn", "menu", "B's turn"}),
              turns(console.output()));
    ASSERT_EQ(1u, enemies.size());
    EXPECT_EQ("B", enemies[0].name);
}

TEST_F(combat_test, a_hero_who_is_no_mage_cannot_attack) {
    hero.player_class = WARRIOR;
    arzkalin_misses();
    arzkalin_misses();
    coindithai_casts();
    // No codes are read after the 2, so the 0 that a mage would take as UP answers the second menu
    // and ends the fight. The turn is spent all the same.
    Console console("2 0 1 0");
    combat(hero, party);
    EXPECT_EQ(" 1 0", console.unread());
    EXPECT_EQ(50, hero.mana);
    EXPECT_EQ(70, party[0].health);
    EXPECT_EQ(60, party[0].shield);
}

TEST_F(combat_test, check_deads_removes_only_the_dead) {
    std::vector<Ennemy> enemies = {party[0], party[1], party[0]};
    enemies[0].health = 0;
    // Only a health of exactly 0 is removed, so this enemy stays and moves up to position 1.
    enemies[2].health = -1; // below 0 is not how the game marks a death
    bool in_combat = true;
    check_deads(hero, enemies, in_combat);
    EXPECT_TRUE(in_combat);
    ASSERT_EQ(2u, enemies.size());
    EXPECT_EQ(coindithai, enemies[0].name);
    EXPECT_EQ(-1, enemies[1].health);
    hero.health = 0;
    check_deads(hero, enemies, in_combat);
    EXPECT_FALSE(in_combat);
}

TEST_F(combat_test, choose_spell_draws_among_the_enemys_own_spells) {
    for (int index : {0, 1, 2}) {
        scripted_random::queue_choice({index});
        EXPECT_EQ(party[0].spells[static_cast<std::size_t>(index)].name,
                  choose_spell(party[0]).name);
    }
    EXPECT_EQ((std::vector<std::size_t>{3, 3, 3}), scripted_random::choice_requests());
}

TEST_F(combat_test, the_party_is_roster_members_one_and_two) {
    ASSERT_EQ(2u, party.size());
    EXPECT_EQ("Arzkalin", party[0].name);
    EXPECT_EQ(coindithai, party[1].name);
    // The party holds copies, so a wound in the fight does not reach the roster.
    party[0].health = 1;
    EXPECT_EQ(70, roster[1].health);
}
