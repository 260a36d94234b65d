/*
 * Checks a weighted random pick, a request list kept in 32 slots and a sort by value. The picks
 * draw from the platform's random generator, so an exact result needs its seed set just before the
 * draw. The request list works on an array that the test owns and hands over through Slots, so the
 * outcome can be read straight from that array.
 */
#include "engine/list_random.h"
#include "engine/request_method.h"
#include "engine/sort_by_value.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

// The seed that makes the next Random(n) answer r (for small n the high bits decide).
uint32_t SeedForDraw(int32_t n, int32_t r) {
    // Tries seeds from 0 upwards with no limit, so r must be a value that Random(n) can give. The
    // trial draw has already moved the generator on, so callers set the returned seed again.
    for (uint32_t s = 0;; ++s) {
        platform::SetRandSeed(s);
        if (platform::Random(n) == r) return s;
    }
}

TEST(TListRandom, DrawsFallIntoTheirWeightBands) {
    TListRandom lr;
    lr.Add(5, 3);
    lr.Add(7, 1);
    // Weights holds running totals after a leading 0: draws 0 to 2 lie below 3 and give 5, and
    // draw 3 gives 7.
    EXPECT_EQ(lr.Weights, (std::vector<int32_t>{0, 3, 4}));
    const int32_t expected[] = {5, 5, 5, 7};
    for (int32_t draw = 0; draw < 4; ++draw) {
        const uint32_t seed = SeedForDraw(4, draw);
        platform::SetRandSeed(seed);
        EXPECT_EQ(lr.Pick(), expected[draw]) << "draw " << draw;
        platform::SetRandSeed(seed);
        platform::Random(4);
        const uint32_t afterOne = platform::RandSeed();
        platform::SetRandSeed(seed);
        lr.Pick();
        EXPECT_EQ(platform::RandSeed(), afterOne); // one draw per pick
    }
}

TEST(TListRandom, EmptyAndZeroWeightLists) {
    platform::SetRandSeed(0);
    TListRandom none;
    EXPECT_EQ(none.Pick(), 0);
    EXPECT_EQ(platform::RandSeed(), 1u); // Random(0) still advanced the seed

    TListRandom zero;
    zero.Add(9, 0);
    EXPECT_EQ(zero.Pick(), -1);

    TListRandom skip; // a zero weight between others is never picked
    skip.Add(1, 1);
    skip.Add(2, 0);
    // The running totals are now 0, 1, 1, 2, so the middle item's band is empty.
    skip.Add(3, 1);
    for (int i = 0; i < 50; ++i)
        EXPECT_NE(skip.Pick(), 2);
}

std::array<RequestSlot, 32> FreeSlots() {
    std::array<RequestSlot, 32> a;
    a.fill({TRequestMethod::kFree, 0});
    return a;
}

TEST(TRequestMethod, AddsAtTheFrontAndRemovesWithoutGaps) {
    auto slots = FreeSlots();
    TRequestMethod rm;
    rm.Slots = slots.data();
    rm.Add(7, 0);
    rm.Add(9, 0);
    rm.Add(11, 0);
    rm.Remove(1);
    EXPECT_EQ(slots[0].Value, 7);
    EXPECT_EQ(slots[1].Value, 11);
    EXPECT_EQ(slots[2].Value, -1);
    EXPECT_EQ(rm.Count(), 2);

    const auto before = slots;
    rm.Remove(-1); // a request that was not found
    rm.Remove(32);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(slots[i].Value, before[i].Value);
}

TEST(TRequestMethod, HoldsAtMostThirtyOneRequests) {
    auto slots = FreeSlots();
    TRequestMethod rm;
    rm.Slots = slots.data();
    // Offers 100 to 139: the first 31 fill slots 0 to 30, and the other nine are dropped so that
    // slot 31 stays free.
    for (int i = 0; i < 40; ++i)
        rm.Add(100 + i, 0);
    EXPECT_EQ(rm.Count(), 31);
    EXPECT_EQ(slots[30].Value, 130);
    EXPECT_EQ(slots[31].Value, -1);

    std::array<RequestSlot, 32> zeroed{}; // a row never initialised: every slot counts as used
    rm.Slots = zeroed.data();
    EXPECT_EQ(rm.Count(), 32);
    rm.Add(5, 0);
    EXPECT_EQ(zeroed[0].Value, 0);
}

// Values come out rising, but equal ones may change places: with A = 2, B = 2, C = 1, C swaps with
// A and B stays in the middle.
TEST(TSortByValue, ExchangeSortOrder) {
    struct Case {
        std::vector<TSortByValue::Record> in;
        std::vector<int32_t> keys;
    } cases[] = {
        {{}, {}},
        {{{4, 9}}, {4}},
        {{{1, 3}, {2, 1}, {3, 2}}, {2, 3, 1}},
        {{{'A', 2}, {'B', 2}, {'C', 1}}, {'C', 'B', 'A'}}, // equal values come out swapped
        {{{1, -5}, {2, 7}, {3, -5}, {4, 0}}, {1, 3, 4, 2}},
    };
    for (const auto& c : cases) {
        TSortByValue s;
        for (const auto& r : c.in)
            s.Add(r.Key, r.Value);
        s.Sort();
        std::vector<int32_t> keys;
        for (int32_t i = 0; i < s.Count(); ++i)
            keys.push_back(s.Get(i).Key);
        EXPECT_EQ(keys, c.keys);
    }
}

} // namespace
