// The shipped random draws: their edges and their ranges.
#include <set>

#include <gtest/gtest.h>

#include "utilities.hpp"

TEST(utilities_test, success_at_the_edges_of_probability) {
    // One draw could come out right by luck, so each edge is tried many times.
    for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(random_success(1.0f));
        EXPECT_TRUE(random_success(1.5f));
        EXPECT_FALSE(random_success(0.0f));
        EXPECT_FALSE(random_success(-0.5f));
    }
}

TEST(utilities_test, success_comes_out_both_ways_in_between) {
    // 2000 draws at 0.5: either outcome missing has odds far below 1e-300.
    int successes = 0;
    for (int i = 0; i < 2000; ++i) {
        successes += random_success(0.5f) ? 1 : 0;
    }
    EXPECT_GT(successes, 0);
    EXPECT_LT(successes, 2000);
}

TEST(utilities_test, choice_returns_an_index_never_an_element) {
    for (int i = 0; i < 100; ++i) {
        // With 42 as the sole element, returning the element instead of its index would fail.
        EXPECT_EQ(0, random_choice({42}));
    }
    std::set<int> seen;
    for (int i = 0; i < 600; ++i) {
        const int index = random_choice({7, 7, 7});
        ASSERT_TRUE(index >= 0 && index <= 2) << index;
        seen.insert(index);
    }
    // Every index must turn up, the last included. If the draws are even, the odds of missing a
    // given one in 600 are (2/3)^600, below 1e-105.
    EXPECT_EQ((std::set<int>{0, 1, 2}), seen);
}
