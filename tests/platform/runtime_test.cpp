/*
 * Pins exact results of the number and sorting helpers: the seeded random sequence, where
 * quicksort leaves equal keys, and rounding, wrapping and division at their edges. The random
 * draws share one seed, so both random tests set it to 0 before drawing.
 */
#include "platform/arith.h"
#include "platform/quicksort.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

TEST(Random, FreshSeedDrawsTheGamesOwnSequence) {
    platform::SetRandSeed(0);
    const int expected[] = {0, 8, 220, 51, 69, 171, 81, 41};
    for (int e : expected)
        EXPECT_EQ(platform::Random(256), e);
}

TEST(Random, ZeroStillAdvancesTheSeed) {
    platform::SetRandSeed(0);
    EXPECT_EQ(platform::Random(0), 0);
    EXPECT_EQ(platform::RandSeed(), 1u);
    // 8 is the second value of the sequence from seed 0, so the zero range used up exactly one
    // step.
    EXPECT_EQ(platform::Random(256), 8);
}

TEST(ListQuickSort, EqualKeysComeOutInTheMiddlePivotsOrder) {
    // (key, tag): the tags show where equal keys land.
    std::vector<std::pair<int, char>> items = {{2, 'a'}, {1, 'b'}, {2, 'c'},
                                               {1, 'd'}, {2, 'e'}, {1, 'f'}};
    platform::ListQuickSort(items, [](const auto& x, const auto& y) { return x.first - y.first; });
    std::string order;
    for (const auto& it : items)
        order += it.second;
    // A stable sort would give "bdface", so putting one in its place fails here.
    EXPECT_EQ(order, "dbfeac"); // traced by hand through the middle-pivot partition
}

TEST(ListQuickSort, SortsAndLeavesShortListsAlone) {
    std::vector<int> none;
    platform::ListQuickSort(none, [](int a, int b) { return a - b; });
    std::vector<int> v = {5, 3, 9, 1, 5, 0, -2, 7};
    platform::ListQuickSort(v, [](int a, int b) { return a - b; });
    EXPECT_EQ(v, (std::vector<int>{-2, 0, 1, 3, 5, 5, 7, 9}));
}

TEST(Arith, RoundHalfToEvenAndSafeConversions) {
    const std::pair<long double, int> cases[] = {{0.5L, 0},   {1.5L, 2},    {2.5L, 2},   {-0.5L, 0},
                                                 {-1.5L, -2}, {2.4999L, 2}, {2.5001L, 3}};
    for (auto [v, r] : cases)
        EXPECT_EQ(platform::Round(v), r) << static_cast<double>(v);
    // Far beyond int, the result stops at the largest int.
    EXPECT_EQ(platform::Round(1e30L), 2147483647);
    EXPECT_EQ(platform::Trunc(-2.7L), -2);
    EXPECT_EQ(platform::WrapAdd(2147483647, 1), -2147483647 - 1);
    // The true quotient, 2147483648, does not fit an int, and plain division would be undefined;
    // the result wraps to the smallest int.
    EXPECT_EQ(platform::SafeDiv(-2147483647 - 1, -1), -2147483647 - 1);
    EXPECT_EQ(platform::SafeDiv(7, 0), 0);
}

} // namespace
