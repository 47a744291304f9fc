// What the tests of arena's fight entry and combat interface share: a fresh window double,
// opened, measuring every text 25 pixels wide, scripted draws, and the default hero and roster.
#pragma once

#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "ennemy.hpp"
#include "fighters.hpp"
#include "player.hpp"
#include "raylib.h"
#include "scripted_random.hpp"
#include "window_double.hpp"

class fight_fixture : public testing::Test {
protected:
    void SetUp() override {
        window_double::reset();
        window_double::set_measure_text([](std::string_view, int) { return 25; });
        scripted_random::reset();
        InitWindow(300, 233, "test");
        hero = fresh_hero();
        roster = fresh_roster();
    }
    void TearDown() override { EXPECT_EQ(0u, scripted_random::pending()); }

    Player hero;
    std::vector<Ennemy> roster;
};
