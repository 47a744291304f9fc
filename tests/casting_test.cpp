// Casting by combination: candidate narrowing, immediate casts, END_SPELL and dead ends.
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "console.hpp"
#include "constants.hpp"
#include "ennemy.hpp"
#include "fighters.hpp"
#include "player.hpp"
#include "spells.hpp"

namespace {

// Feeds typed codes to the casting functions through a scripted Console and checks what they
// print, what they leave unread and what they cost the hero. The helper below builds a new hero
// with 50 mana and two enemies with 100 health, so a test starts from known numbers and changes
// only what it is about. Some tests drive the whole reading loop with casting_spell; others call
// the candidate count, the lookup and the single step directly.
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
    // Both targets are copies of one enemy, so the target list reads "0, A" and then "1, A".
    fight.enemies = {a, a};
    return fight;
}

} // namespace

TEST(casting_test, typed_codes_cast_the_matching_spell) {
    struct Case {
        std::string codes; // what the player types; a 0 for the target follows where needed
        std::string cast;  // empty: nothing cast
        std::string printed;
        std::string unread;
    };
    // Codes 0 to 3 are UP, RIGHT, DOWN and LEFT, and 9 is END_SPELL. "0 1 0" leaves one spell and
    // completes it, so it is cast before the 9 is read. After "0 0 0" both Tailwind CSS and Bubble
    // are possible: a 9 settles for the first, a fourth 0 makes the second, and the last 0 is the
    // target.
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

// possible_spell counts the spells that begin with the sequence: an empty one fits all six, and
// UP, RIGHT fits one although Fire Ball needs a third code. The lookup does not report a miss:
// with this book it falls back to Fire Ball, and with an empty book to a nameless spell.
TEST(casting_test, candidate_count_and_fallback) {
    const Player hero = fresh_hero();
    EXPECT_EQ(6, possible_spell(hero.spells, {}));
    EXPECT_EQ(1, possible_spell(hero.spells, {UP, RIGHT}));
    EXPECT_EQ(1, possible_spell(hero.spells, {UP, DOWN}));
    EXPECT_EQ(2, possible_spell(hero.spells, {DOWN, UP, LEFT}));
    EXPECT_EQ(0, possible_spell(hero.spells, {UP, UP, UP, UP, UP}));
    EXPECT_EQ("Bubble", find_spell_by_combinaison(hero.spells, {UP, UP, UP, UP}).name);
    EXPECT_EQ("Fire Ball", find_spell_by_combinaison(hero.spells, {LEFT}).name);
    EXPECT_EQ("Fire Ball", find_spell_by_combinaison(hero.spells, {}).name);
    EXPECT_EQ("", find_spell_by_combinaison({}, {UP}).name);
}

TEST(casting_test, cast_spell_keeps_or_empties_the_sequence) {
    Fight fight = fresh_fight();
    Console console;
    // The caller owns the sequence and passes it to each step. A result of true asks for another
    // code; false ends the casting, after a cast as well as after a dead end.
    std::vector<int> sequence;
    EXPECT_TRUE(cast_spell(fight.hero, sequence, UP, fight.enemies));
    EXPECT_TRUE(cast_spell(fight.hero, sequence, RIGHT, fight.enemies));
    EXPECT_EQ((std::vector<int>{UP, RIGHT}), sequence);
    EXPECT_FALSE(cast_spell(fight.hero, sequence, UP, fight.enemies));
    EXPECT_TRUE(sequence.empty());
    EXPECT_EQ(45, fight.hero.mana);

    sequence = {UP, RIGHT};
    EXPECT_FALSE(cast_spell(fight.hero, sequence, END_SPELL, fight.enemies));
    EXPECT_EQ((std::vector<int>{UP, RIGHT}), sequence); // END_SPELL leaves it to its owner

    EXPECT_FALSE(cast_spell(fight.hero, sequence, LEFT, fight.enemies));
    EXPECT_TRUE(sequence.empty());
    EXPECT_EQ("Tovin le dieu casts Fire Ball\nSpell doesn't exist\n", console.output());
}

TEST(casting_test, a_complete_combination_without_mana_ends_the_casting) {
    Fight fight = fresh_fight();
    // Tsunami costs 8, so 7 is one short. The codes left unread would make a Fire Ball, which
    // costs 5 and could be paid, but the refusal gives no second try.
    fight.hero.mana = 7;
    Console console("0 2 1 0 1 0");
    casting_spell(fight.hero, fight.enemies);
    EXPECT_EQ("Not enough mana\n", console.output());
    EXPECT_EQ(7, fight.hero.mana);
    EXPECT_EQ(" 0 1 0", console.unread());
}

// Input that is not a code never becomes one: a word ends the casting as a dead end and drops
// the rest of its line; the end of input ends it silently.
TEST(casting_test, input_that_holds_no_code) {
    struct Case {
        std::string input;
        std::string printed;
        std::string unread;
    };
    // 4294967296 is 2 to the power 32: cut down to 32 bits it would become 0, a valid UP, so it
    // has to be refused as a whole. In "0 1 0.5" the number stops at the point, which completes
    // Fire Ball and leaves ".5".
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

TEST(casting_test, an_empty_book_casts_nothing) {
    // One fight serves all three inputs, so the mana must still be 50 after the last of them.
    Fight fight = fresh_fight();
    fight.hero.spells.clear();
    for (const char* input : {"9", "0 9", "0"}) {
        SCOPED_TRACE(input);
        Console console(input);
        casting_spell(fight.hero, fight.enemies);
        EXPECT_EQ(50, fight.hero.mana);
        EXPECT_EQ(std::string::npos, console.output().find("casts"));
    }
}
