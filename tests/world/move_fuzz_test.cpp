/*
 * Fills a small world with up to forty units of rotating arms, then runs 5000 random steps on it
 * from a fixed seed.
 */
#include "move_fuzz.h"
#include "support/small_world.h"

#include <gtest/gtest.h>

namespace {

using namespace small_world;

TEST(MoveFuzz, SmallWorldKeepsEveryInvariant) {
    auto w = Build();
    for (int i = 0; i < 40; ++i) {
        TInst* inst = w->InstList.Get(i % w->InstList.Count());
        if (inst->Area) w->NewButai(inst, i % ArmsTotal);
    }
    move_fuzz::Run(*w, 20261218, 5000);
    EXPECT_GT(move_fuzz::Moved, 200); // the orders do move units
}

} // namespace
