// The console screens of the fight and the number reader.
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat.hpp"
#include "console.hpp"
#include "fighters.hpp"
#include "interfaces.hpp"

TEST(interfaces_test, read_number_on_every_kind_of_input) {
    struct Case {
        std::string input;
        std::vector<ReadStatus> statuses;
        std::vector<int> values;
    };
    using S = ReadStatus;
    // After a not_number the rest of that line is dropped: "word 5\n6" gives 0 and then 6, never
    // 5. A good number takes only its own characters, so "12abc\n4" gives 12, then a refusal for
    // "abc", then 4. One past the int range, 2147483648, is refused rather than clamped. The input
    // with zero bytes passes its length, 6, since a string built from a plain literal would stop
    // at the first of them.
    const Case cases[] = {
        {"", {S::end}, {0}},
        {"   \n\t ", {S::end}, {0}},
        {"3", {S::number, S::end}, {3, 0}},
        {"1 2\n3", {S::number, S::number, S::number, S::end}, {1, 2, 3, 0}},
        {"1\r\n2\r\n", {S::number, S::number, S::end}, {1, 2, 0}},
        {"-7 +4", {S::number, S::number}, {-7, 4}},
        {"word 5\n6", {S::not_number, S::number}, {0, 6}},
        {"2147483647 2147483648\n1", {S::number, S::not_number, S::number}, {2147483647, 0, 1}},
        {"-2147483649\n", {S::not_number, S::end}, {0, 0}},
        {"12abc\n4", {S::number, S::not_number, S::number}, {12, 0, 4}},
        {std::string("\0\0 1\n2", 6), {S::not_number, S::number}, {0, 2}},
        {"\xff\xfe", {S::not_number, S::end}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input));
        Console console(c.input);
        for (std::size_t i = 0; i < c.statuses.size(); ++i) {
            // A value no case expects: the zeros in the table then prove that read_number writes 0
            // on a refusal or at the end of input, instead of leaving the variable alone.
            int value = -99;
            EXPECT_EQ(c.statuses[i], read_number(value)) << "read " << i;
            EXPECT_EQ(c.values[i], value) << "read " << i;
        }
        EXPECT_EQ("", console.output());
    }
}

TEST(interfaces_test, target_list_and_turn_line) {
    std::vector<Ennemy> party = fresh_party();
    Console console;
    display_ennemies(party);
    display_ennemi_turn(party[0]);
    // With the last enemy gone the list is shorter but still numbered from 0, and an empty party
    // prints just the closing blank line.
    party.pop_back();
    display_ennemies(party);
    display_ennemies({});
    EXPECT_EQ(lines({"0, Arzkalin", "1, Coinditha\xc3\xaf", "", "Arzkalin's turn", "0, Arzkalin",
                     "", ""}),
              console.output());
}

TEST(interfaces_test, turn_menu_shows_the_hero_the_party_and_the_actions) {
    const Player hero = fresh_hero();
    const std::vector<Ennemy> party = fresh_party();

    std::string expected;
    {
        // The expected text is built from the sheet printers themselves, so this test pins only
        // the order and the spacing around them. The block ends this capture before the next
        // Console starts its own.
        Console sheets;
        print_player(hero);
        print_ennemy(party[0]);
        print_ennemy(party[1]);
        expected =
            "\n" + sheets.output() + lines({"1. Spell book", "2. Cast spell", "3. Escape", ""});
    }
    Console console;
    display_combat_menu(hero, party);
    EXPECT_EQ(expected, console.output());

    // Without this the first menu would still be at the front of the output, and the checks below
    // would read it instead. With no enemies the actions must follow the hero's last line, his
    // menace, after one blank line.
    console.clear_output();
    display_combat_menu(hero, {});
    EXPECT_EQ(0u, console.output().find("\nTovin le dieu\nMage\n"));
    EXPECT_TRUE(
        console.output().ends_with("Menace: 70%\n\n1. Spell book\n2. Cast spell\n3. Escape\n\n"));
}
