// arena's fight entry, on the recording double.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "combat_entry.hpp"
#include "console.hpp"
#include "fight_fixture.hpp"
#include "fighters.hpp"
#include "scripted_random.hpp"
#include "window_double.hpp"

namespace {

// Runs arena's fight entry once from start to end and checks the order of its parts: the health
// bar's frame and toll, then the fight against two of the three roster members, which leaves the
// roster as it was.
class combat_entry_test : public fight_fixture {};

} // namespace

TEST_F(combat_entry_test, draws_the_bar_then_fights_arzkalin_and_coindithai) {
    // The answer 0 ends the fight at the first menu, but Arzkalin still acts in that pass and
    // needs both draws.
    scripted_random::queue_choice({1}); // Arzkalin's Rolling Rock, missed
    scripted_random::queue_success({false});
    Console console("0\n");
    init_combat(hero, roster, {1920, 1080});
    const std::string out = console.output();
    // The bar takes 5 health before the fight, so the first sheet already shows 45; the miss keeps
    // it there to the end.
    EXPECT_EQ(0u, out.find("50/50\n45/50\n\nTovin le dieu\nMage\nXp: 0\nHealth: 45/50\n"));
    EXPECT_NE(std::string::npos, out.find("\nArzkalin\n"));
    EXPECT_NE(std::string::npos, out.find("\nCoinditha\xc3\xaf\n"));
    EXPECT_EQ(std::string::npos, out.find("Emplialin"));
    EXPECT_EQ(1, window_double::frames_ended()); // the bar's frame only, before the fight
    ASSERT_EQ(3u, roster.size());
    EXPECT_EQ(70, roster[1].health);
    EXPECT_EQ(10, roster[1].speed);
    EXPECT_EQ(45, hero.health);
}
