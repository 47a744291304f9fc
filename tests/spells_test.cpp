// The spell book, spell descriptions, the damage rule, the effects of a cast, and casting by
// combination: candidate narrowing, immediate casts, END_SPELL and dead ends.
#include <cstddef>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console.hpp"
#include "constants.hpp"
#include "ennemy.hpp"
#include "fighters.hpp"
#include "player.hpp"
#include "scripted_random.hpp"
#include "spells.hpp"

namespace {

std::vector<Spell> book() {
    std::vector<Spell> spells;
    // init_spells appends to what it is given, so the vector has to start empty for positions 0 to
    // 5 to be the book's own.
    init_spells(spells);
    return spells;
}

// The result refers into the caller's vector. With a temporary such as book() it is valid only
// until the end of that full expression, so it may be passed straight to a call but must be copied
// to be kept. An unknown name throws, which fails the test at once.
const Spell& spell_named(const std::vector<Spell>& spells, const std::string& name) {
    for (const Spell& spell : spells) {
        if (spell.name == name) {
            return spell;
        }
    }
    throw std::runtime_error("no spell " + name);
}

// Shield comes before health here, while init_ennemy takes health first. target("B", 10, 30)
// therefore has 10 shield and 30 health, and swapping the two would compile without complaint.
Ennemy target(const std::string& name, int shield, int health) {
    Ennemy e;
    init_ennemy(e, name, 0, health, shield, 10, 0, 1.0f, 1.0f, book());
    return e;
}

Player hero_with_mana(int mana) {
    Player hero = fresh_hero();
    hero.mana = mana;
    return hero;
}

std::string description(const Spell& spell) {
    Console console;
    print_spell(spell);
    return console.output();
}

// Every case starts with no random outcome queued and must use up those it queues.
class spells_test : public testing::Test {
protected:
    void SetUp() override { scripted_random::reset(); }
    // An outcome still queued means the code drew fewer times than the test foresaw, so the test
    // fails even when its other checks hold.
    void TearDown() override { EXPECT_EQ(0u, scripted_random::pending()); }
};

} // namespace

TEST_F(spells_test, book_table_is_in_range_and_unambiguous) {
    const std::vector<Spell> spells = book();
    ASSERT_EQ(6u, spells.size());
    // Whole sequences are compared, so only an exact repeat is refused. One combination may begin
    // another: Tailwind CSS is three UPs and Bubble four, which is why casting needs END_SPELL to
    // settle for the shorter one.
    std::set<std::vector<int>> combinations;
    for (const Spell& spell : spells) {
        SCOPED_TRACE(spell.name);
        EXPECT_EQ(0, spell.health_cost);
        EXPECT_FALSE(spell.element_ids.empty());
        for (int id : spell.element_ids) {
            EXPECT_TRUE(id >= FIRE && id <= EATHER);
        }
        EXPECT_TRUE(spell.combinaison.size() >= 1 && spell.combinaison.size() <= 4);
        for (int code : spell.combinaison) {
            EXPECT_TRUE(code >= UP && code <= LEFT);
        }
        EXPECT_TRUE(combinations.insert(spell.combinaison).second) << "combination repeated";
    }
    // Each spell's figures are pinned by its printed description (descriptions_as_printed).
}

TEST_F(spells_test, init_spells_appends_and_init_spell_overwrites) {
    // One spell is already present, so replacing the content would give 6 entries where appending
    // gives 7.
    std::vector<Spell> spells(1);
    spells[0].name = "Old";
    init_spells(spells);
    ASSERT_EQ(7u, spells.size());
    EXPECT_EQ("Old", spells[0].name);
    EXPECT_EQ("Fire Ball", spells[1].name);
    EXPECT_EQ("Bubble", spells[6].name);

    Spell spell;
    // These leftovers show that init_spell resets the health cost, which it takes no argument for,
    // and replaces the element list instead of adding to it.
    spell.health_cost = 7;
    spell.element_ids = {1, 2, 3};
    init_spell(spell, "Spark", 3, 1, 0.5f, true, {FIRE}, {LEFT});
    EXPECT_EQ(0, spell.health_cost);
    EXPECT_EQ(3, spell.damage);
    EXPECT_EQ(1, spell.mana_cost);
    EXPECT_FLOAT_EQ(0.5f, spell.precision);
    EXPECT_TRUE(spell.zone);
    EXPECT_EQ(std::vector<int>{FIRE}, spell.element_ids);
    EXPECT_EQ(std::vector<int>{LEFT}, spell.combinaison);
}

TEST_F(spells_test, descriptions_as_printed) {
    const std::vector<Spell> spells = book();
    struct Case {
        std::string name;
        std::string expected;
    };
    // The text is compared exactly, including the space after the last element and the last arrow.
    // The Zone line appears only for zone spells, and elements keep the order of the spell's list,
    // as in "Air Fire" for Lightning.
    const Case cases[] = {
        {"Fire Ball",
         lines({"Fire Ball", "Damage : 10", "Mana cost : 5", "Precision : 0.8", "Elements : Fire ",
                "Zone", "Combinaison : \u2191 \u2192 \u2191 ", ""})},
        {"Tsunami",
         lines({"Tsunami", "Damage : 15", "Mana cost : 8", "Precision : 1", "Elements : Water ",
                "Zone", "Combinaison : \u2191 \u2193 \u2192 ", ""})},
        {"Tailwind CSS", lines({"Tailwind CSS", "Damage : 8", "Mana cost : 4", "Precision : 0.8",
                                "Elements : Air ", "Combinaison : \u2191 \u2191 \u2191 ", ""})},
        {"Rolling Rock", lines({"Rolling Rock", "Damage : 15", "Mana cost : 13", "Precision : 0.7",
                                "Elements : Earth ", "Combinaison : \u2193 \u2191 \u2190 ", ""})},
        {"Lightning",
         lines({"Lightning", "Damage : 20", "Mana cost : 10", "Precision : 0.8",
                "Elements : Air Fire ", "Combinaison : \u2193 \u2191 \u2190 \u2191 ", ""})},
        {"Bubble",
         lines({"Bubble", "Damage : 5", "Mana cost : 2", "Precision : 1", "Elements : Air Water ",
                "Combinaison : \u2191 \u2191 \u2191 \u2191 ", ""})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, description(spell_named(spells, c.name)));
    }
}

TEST_F(spells_test, health_cost_line_only_when_positive) {
    Spell spell = book()[2];
    spell.health_cost = 3;
    EXPECT_EQ(
        lines({"Tailwind CSS", "Damage : 8", "Mana cost : 4", "Health cost : 3", "Precision : 0.8",
               "Elements : Air ", "Combinaison : \u2191 \u2191 \u2191 ", ""}),
        description(spell));
    // A negative cost is left out just like zero, so the line depends on the cost being above 0,
    // not merely different from it.
    spell.health_cost = -2;
    EXPECT_EQ(std::string::npos, description(spell).find("Health cost"));
}

TEST_F(spells_test, spell_book_prints_every_description_in_order) {
    const std::vector<Spell> spells = book();
    // The expected text is gathered before the Console below is opened, because description()
    // opens one of its own and the captures must not overlap.
    std::string expected;
    for (const Spell& spell : spells) {
        expected += description(spell);
    }
    Console console;
    print_spell_book({});
    EXPECT_EQ("", console.output());
    print_spell_book(spells);
    EXPECT_EQ(expected, console.output());
}

TEST_F(spells_test, damage_rule) {
    struct Case {
        int shield, health, damage;
        int shield_after, health_after;
    };
    // Damage goes to the shield first and only the remainder reaches health. In the 15/70 case a
    // hit of 20 uses up the 15 shield, and the 5 left over bring health to 65.
    const Case cases[] = {
        {50, 40, 20, 30, 40}, // the shield absorbs it all
        {20, 50, 20, 0, 50},  // a shield equal to the damage spares the health
        {15, 70, 20, 0, 65},  // the rest spills into health
        {3, 5, 10, 0, 0},     // spill beyond the health lands on 0
        {0, 12, 15, 0, 0},    // no shield, health lands on 0
        {0, 15, 15, 0, 0},    // exactly the health
        {0, 30, 15, 0, 15},   // no shield, health pays
        {-4, 30, 10, -4, 20}, // a negative shield absorbs nothing and stays
        {0, 0, 5, 0, 0},      // already dead stays at 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shield << "/" << c.health << " hit by " << c.damage);
        Ennemy e = target("Dummy", c.shield, c.health);
        Spell spell;
        spell.damage = c.damage;
        spell_damage(e, spell);
        EXPECT_EQ(c.shield_after, e.shield);
        EXPECT_EQ(c.health_after, e.health);
    }
}

TEST_F(spells_test, hero_pays_mana_and_never_misses) {
    const std::vector<Spell> spells = book();
    struct Case {
        int mana;
        std::string spell;
        int mana_after;
        bool cast;
    };
    // The costs are 5, 10 and 13. Mana equal to the cost is enough, so 5 pays for Fire Ball and
    // leaves 0, while 4 is one short. Rolling Rock at 12 is also one short, and a refused cast
    // must keep the mana as it was.
    const Case cases[] = {
        {5, "Fire Ball", 0, true},
        {4, "Fire Ball", 4, false},
        {50, "Lightning", 40, true},
        {12, "Rolling Rock", 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spell + " with mana " + std::to_string(c.mana));
        Player hero = hero_with_mana(c.mana);
        std::vector<Ennemy> enemies = {target("A", 0, 30), target("B", 0, 30)};
        // The typed 1 is the target for Lightning. Fire Ball is a zone spell and needs none, and a
        // refused spell must stop before asking, which the unread text checks below.
        Console console("1\n");
        use_spell(spell_named(spells, c.spell), hero, enemies);
        EXPECT_EQ(c.mana_after, hero.mana);
        EXPECT_EQ(50, hero.health);
        if (c.cast) {
            EXPECT_NE(std::string::npos, console.output().find("Tovin le dieu casts " + c.spell));
        } else {
            EXPECT_EQ("Not enough mana\n", console.output());
            EXPECT_EQ(30, enemies[0].health);
            EXPECT_EQ(30, enemies[1].health);
            EXPECT_EQ("1\n", console.unread()); // no target was asked for
        }
    }
    // No case queued an outcome, and the request log must stay empty too: Lightning has a
    // precision of 0.8, yet a cast by the hero never draws on it.
    EXPECT_TRUE(scripted_random::success_requests().empty());
}

TEST_F(spells_test, fifty_mana_pays_for_ten_fire_balls) {
    Player hero = hero_with_mana(50);
    const Spell fire_ball = book()[0];
    // The shield is large enough to take every hit, so the damage can be read from it: ten casts
    // of 10 bring 1000 down to 900. The eleventh try finds 0 mana and must change nothing.
    std::vector<Ennemy> enemies = {target("Wall", 1000, 10)};
    Console console;
    for (int i = 0; i < 11; ++i) {
        use_spell(fire_ball, hero, enemies);
    }
    const std::string out = console.output();
    std::size_t casts = 0;
    for (std::size_t at = out.find(" casts "); at != std::string::npos;
         at = out.find(" casts ", at + 1)) {
        ++casts;
    }
    EXPECT_EQ(10u, casts);
    EXPECT_EQ(0, hero.mana);
    EXPECT_TRUE(out.ends_with("Not enough mana\n"));
    EXPECT_EQ(900, enemies[0].shield);
}

TEST_F(spells_test, zone_spell_hits_every_enemy_then_reports_once) {
    Player hero = hero_with_mana(50);
    std::vector<Ennemy> enemies = {target("A", 60, 70), target("B", 10, 30)};
    Console console;
    use_spell(spell_named(book(), "Tsunami"), hero, enemies);
    // Each enemy takes the full 15, not a share of it. A's shield drops from 60 to 45. B's shield
    // of 10 is used up and the other 5 bring its health from 30 to 25.
    EXPECT_EQ(45, enemies[0].shield);
    EXPECT_EQ(70, enemies[0].health);
    EXPECT_EQ(0, enemies[1].shield);
    EXPECT_EQ(25, enemies[1].health);
    EXPECT_EQ("Tovin le dieu casts Tsunami\n", console.output());
    EXPECT_EQ(42, hero.mana);
}

TEST_F(spells_test, single_target_spell_hits_the_chosen_enemy) {
    Player hero = hero_with_mana(50);
    std::vector<Ennemy> enemies = {target("Arzkalin", 60, 70), target("Coinditha\xc3\xaf", 15, 30)};
    Console console("1\n");
    use_spell(spell_named(book(), "Lightning"), hero, enemies);
    // The list shows positions, and the typed number is such a position. The blank line closes the
    // list before the cast is reported.
    EXPECT_EQ(lines({"0, Arzkalin", "1, Coinditha\xc3\xaf", "", "Tovin le dieu casts Lightning"}),
              console.output());
    EXPECT_EQ(60, enemies[0].shield);
    EXPECT_EQ(0, enemies[1].shield);
    EXPECT_EQ(25, enemies[1].health);
}

// A target read that names nobody is asked again, with the list shown again; the end of input
// or an empty party lets the paid cast hit nobody.
TEST_F(spells_test, target_input_that_names_no_enemy) {
    const std::string list = lines({"0, A", "1, B", ""});
    struct Case {
        std::string input;
        int lists_shown;
        int hit; // index of the enemy hit, -1 for nobody
        std::string unread;
    };
    // A number that names no position is refused alone, so reading goes on along the same line: "2
    // -1 0" shows three lists and hits A. A word or a number too large for an int drops the rest
    // of its line, so in "foe 0" the 0 is lost and the next line is read. An accepted number
    // leaves what follows it unread.
    const Case cases[] = {
        {"1\n", 1, 1, "\n"},
        {"2 -1 0\n", 3, 0, "\n"},
        {"99999999999\n1\n", 2, 1, "\n"},
        {"-99999999999 0\n0\n", 2, 0, "\n"},
        {"foe 0\n1 2\n", 2, 1, " 2\n"},
        {"", 1, -1, ""},
        {"7", 2, -1, ""},
        {"bad", 2, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        Player hero = hero_with_mana(50);
        std::vector<Ennemy> enemies = {target("A", 0, 30), target("B", 0, 30)};
        Console console(c.input);
        use_spell(spell_named(book(), "Tailwind CSS"), hero, enemies);
        std::string expected;
        for (int i = 0; i < c.lists_shown; ++i) {
            expected += list;
        }
        expected += "Tovin le dieu casts Tailwind CSS\n";
        EXPECT_EQ(expected, console.output());
        // The 4 mana is gone in every case, even when input ended before a target was named.
        // Payment does not depend on hitting anybody.
        EXPECT_EQ(46, hero.mana);
        // Tailwind CSS does 8 damage and these targets have no shield, so 30 becomes 22 for the
        // one hit and the other keeps 30.
        EXPECT_EQ(c.hit == 0 ? 22 : 30, enemies[0].health);
        EXPECT_EQ(c.hit == 1 ? 22 : 30, enemies[1].health);
        EXPECT_EQ(c.unread, console.unread());
    }
}

TEST_F(spells_test, casting_into_an_empty_party_hits_nobody_and_reads_nothing) {
    for (const char* name : {"Tailwind CSS", "Fire Ball"}) {
        SCOPED_TRACE(name);
        Player hero = hero_with_mana(50);
        std::vector<Ennemy> nobody;
        // This is a copy because the temporary book ends with this statement, while the spell is
        // used until the end of the loop body.
        const Spell spell = spell_named(book(), name);
        Console console("0\n");
        use_spell(spell, hero, nobody);
        // A single-target spell still prints its list, which with no enemies is just the closing
        // blank line. A zone spell prints no list at all.
        const std::string shown = spell.zone ? "" : "\n";
        EXPECT_EQ(shown + "Tovin le dieu casts " + name + "\n", console.output());
        EXPECT_EQ(50 - spell.mana_cost, hero.mana);
        EXPECT_EQ("0\n", console.unread());
    }
}

TEST_F(spells_test, enemy_cast_hits_with_the_spell_precision) {
    const std::vector<Spell> spells = book();
    Ennemy caster = target("Arzkalin", 60, 70);
    Player hero = hero_with_mana(50);
    Console console;

    // Two hits, then a miss. The first Lightning takes all 20 of the hero's shield, the second
    // takes 20 from health, 50 to 30, and the missed Rolling Rock changes nothing.
    scripted_random::queue_success({true, true, false});
    ennemy_use_spell(spell_named(spells, "Lightning"), hero, caster);
    EXPECT_EQ(0, hero.shield);
    EXPECT_EQ(50, hero.health);
    ennemy_use_spell(spell_named(spells, "Lightning"), hero, caster);
    EXPECT_EQ(30, hero.health);
    ennemy_use_spell(spell_named(spells, "Rolling Rock"), hero, caster);
    EXPECT_EQ(30, hero.health);
    EXPECT_EQ(50, hero.mana);

    EXPECT_EQ(lines({"Arzkalin casts Lightning", "Arzkalin casts Lightning",
                     "Arzkalin fails Rolling Rock"}),
              console.output());
    // Each cast must ask once, with its own spell's precision and in casting order. The extra
    // parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ((std::vector<float>{0.8f, 0.8f, 0.7f}), scripted_random::success_requests());
}

TEST_F(spells_test, enemy_pays_its_health_cost_even_on_a_miss) {
    Spell costly = book()[2];
    costly.health_cost = 4;
    Ennemy caster = target("Imp", 0, 10);
    Player hero = hero_with_mana(50);
    Console console;
    scripted_random::queue_success({false});
    ennemy_use_spell(costly, hero, caster);
    // 10 minus the cost of 4 leaves 6 although the spell failed, so the payment must not be tied
    // to the hit.
    EXPECT_EQ(6, caster.health);
    EXPECT_EQ(20, hero.shield);
    EXPECT_EQ("Imp fails Tailwind CSS\n", console.output());
}

// Casting by combination.

namespace {

struct Fight {
    Player hero;
    std::vector<Ennemy> enemies;
};

// The default hero against two plain targets; single-target casts aim at position 0.
Fight fresh_fight() {
    Fight fight;
    fight.hero = fresh_hero();
    Spell poke;
    poke.name = "Poke";
    Ennemy a;
    init_ennemy(a, "A", 0, 100, 0, 10, 0, 1.0f, 1.0f, {poke});
    // Both enemies are copies named A, hence the "0, A" and "1, A" lists expected below. With 100
    // health and no shield, any hit would show in health, and none from the book can kill.
    fight.enemies = {a, a};
    return fight;
}

} // namespace

TEST_F(spells_test, typed_codes_cast_the_matching_spell) {
    struct Case {
        std::string codes; // what the player types; a 0 for the target follows where needed
        std::string cast;  // empty: nothing cast
        std::string printed;
        std::string unread;
    };
    // In these codes 0 is UP, 1 RIGHT, 2 DOWN, 3 LEFT and 9 END_SPELL. "0 1 0" casts at once,
    // since no other spell begins that way, and leaves the 9 unread. "0 0 0" could still become
    // Bubble, so it waits for 9, and the last 0 is the target. Ending on an incomplete sequence is
    // silent, while a code that leaves no candidate prints the message.
    const Case cases[] = {
        {"0 1 0 9", "Fire Ball", "", " 9"},
        {"0 2 1", "Tsunami", "", ""},
        {"0 0 0 9 0", "Tailwind CSS", "0, A\n1, A\n\n", ""},
        {"0 0 0 0 0", "Bubble", "0, A\n1, A\n\n", ""},
        {"2 0 3 9 0", "Rolling Rock", "0, A\n1, A\n\n", ""},
        {"2 0 3 0 0", "Lightning", "0, A\n1, A\n\n", ""},
        {"0 1 9 5", "", "", " 5"},
        {"0 0 9", "", "", ""},
        {"9 0", "", "", " 0"},
        {"1 0", "", "Spell doesn't exist\n", " 0"},
        {"0 3", "", "Spell doesn't exist\n", ""},
        {"2 0 3 2", "", "Spell doesn't exist\n", ""},
        {"7", "", "Spell doesn't exist\n", ""},
        {"-1", "", "Spell doesn't exist\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codes);
        Fight fight = fresh_fight();
        Console console(c.codes);
        casting_spell(fight.hero, fight.enemies);
        const std::string cast_line = c.cast.empty() ? "" : "Tovin le dieu casts " + c.cast + "\n";
        EXPECT_EQ(c.printed + cast_line, console.output());
        EXPECT_EQ(c.unread, console.unread());
        if (c.cast.empty()) {
            EXPECT_EQ(50, fight.hero.mana);
            EXPECT_EQ(100, fight.enemies[0].health);
        } else {
            EXPECT_LT(fight.hero.mana, 50);
        }
    }
}

TEST_F(spells_test, casting_candidate_count_and_fallback) {
    const Player hero = fresh_hero();
    // Candidates are the spells whose combination begins with the sequence. The empty one
    // therefore fits all 6, DOWN UP LEFT fits Rolling Rock and Lightning, and five UPs are longer
    // than any combination and fit none.
    EXPECT_EQ(6, possible_spell(hero.spells, {}));
    EXPECT_EQ(1, possible_spell(hero.spells, {UP, RIGHT}));
    EXPECT_EQ(1, possible_spell(hero.spells, {UP, DOWN}));
    EXPECT_EQ(2, possible_spell(hero.spells, {DOWN, UP, LEFT}));
    EXPECT_EQ(0, possible_spell(hero.spells, {UP, UP, UP, UP, UP}));
    EXPECT_EQ("Bubble", find_spell_by_combinaison(hero.spells, {UP, UP, UP, UP}).name);
    // Without an exact match the first spell of the book comes back, so the result alone cannot
    // tell a match from a miss. A caller has to compare the combination before casting it.
    EXPECT_EQ("Fire Ball", find_spell_by_combinaison(hero.spells, {LEFT}).name);
    EXPECT_EQ("Fire Ball", find_spell_by_combinaison(hero.spells, {}).name);
    // With no first spell to fall back on, the result is a spell without a name.
    EXPECT_EQ("", find_spell_by_combinaison({}, {UP}).name);
}

TEST_F(spells_test, cast_spell_keeps_or_empties_the_sequence) {
    Fight fight = fresh_fight();
    Console console;
    std::vector<int> sequence;
    // True means the casting goes on and the code was added to the sequence. False means it is
    // over, whether by a cast, END_SPELL or a dead end.
    EXPECT_TRUE(cast_spell(fight.hero, sequence, UP, fight.enemies));
    EXPECT_TRUE(cast_spell(fight.hero, sequence, RIGHT, fight.enemies));
    EXPECT_EQ((std::vector<int>{UP, RIGHT}), sequence);
    // This UP completes Fire Ball, which is cast without END_SPELL. Its cost of 5 leaves 45 mana,
    // and the sequence is emptied so that the next casting starts afresh.
    EXPECT_FALSE(cast_spell(fight.hero, sequence, UP, fight.enemies));
    EXPECT_TRUE(sequence.empty());
    EXPECT_EQ(45, fight.hero.mana);

    sequence = {UP, RIGHT};
    EXPECT_FALSE(cast_spell(fight.hero, sequence, END_SPELL, fight.enemies));
    EXPECT_EQ((std::vector<int>{UP, RIGHT}), sequence); // END_SPELL leaves it to its owner

    // No combination begins with UP RIGHT LEFT. Unlike END_SPELL, a dead end empties the sequence
    // itself.
    EXPECT_FALSE(cast_spell(fight.hero, sequence, LEFT, fight.enemies));
    EXPECT_TRUE(sequence.empty());
    EXPECT_EQ("Tovin le dieu casts Fire Ball\nSpell doesn't exist\n", console.output());
}

TEST_F(spells_test, a_complete_combination_without_mana_ends_the_casting) {
    Fight fight = fresh_fight();
    // 7 is one short of Tsunami's 8 but would pay for the Fire Ball typed after it. The hero
    // keeping 7 mana therefore shows that the refusal ended the casting instead of starting a new
    // sequence.
    fight.hero.mana = 7;
    Console console("0 2 1 0 1 0");
    casting_spell(fight.hero, fight.enemies);
    EXPECT_EQ("Not enough mana\n", console.output());
    EXPECT_EQ(7, fight.hero.mana);
    EXPECT_EQ(" 0 1 0", console.unread());
}

// Input that is not a code never becomes one: a word ends the casting as a dead end and drops
// the rest of its line; the end of input ends it silently.
TEST_F(spells_test, casting_input_that_holds_no_code) {
    struct Case {
        std::string input;
        std::string printed;
        std::string unread;
    };
    // 4294967296 is 2 to the power 32 and would become 0, a valid UP, if it were cut to 32 bits,
    // so it has to be refused as a word is. In "0 1 0.5" the integer read stops at the point: the
    // 0 completes Fire Ball and ".5" stays unread.
    const Case cases[] = {
        {"", "", ""},
        {"0 0", "", ""},
        {"0 1", "", ""},
        {"up 0 1 0\n3\n", "Spell doesn't exist\n", "3\n"},
        {"0 1 x0\n2\n", "Spell doesn't exist\n", "2\n"},
        {"4294967296\n1\n", "Spell doesn't exist\n", "1\n"},
        {"0 1 0.5\n", "Tovin le dieu casts Fire Ball\n", ".5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        Fight fight = fresh_fight();
        Console console(c.input);
        casting_spell(fight.hero, fight.enemies);
        EXPECT_EQ(c.printed, console.output());
        EXPECT_EQ(c.unread, console.unread());
    }
}

TEST_F(spells_test, an_empty_book_casts_nothing) {
    Fight fight = fresh_fight();
    fight.hero.spells.clear();
    // The lookup gives a nameless spell for an empty book, and END_SPELL must not cast it, neither
    // at the start nor after a code. Such a spell might cost nothing, so the output is searched
    // for "casts" as well as checking the mana.
    for (const char* input : {"9", "0 9", "0"}) {
        SCOPED_TRACE(input);
        Console console(input);
        casting_spell(fight.hero, fight.enemies);
        EXPECT_EQ(50, fight.hero.mana);
        EXPECT_EQ(std::string::npos, console.output().find("casts"));
    }
}
