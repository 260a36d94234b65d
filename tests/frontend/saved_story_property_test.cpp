// Random rounds of the story's world commands over the sample game, a few turns, then a save read
// back: every save the game writes loads, and comes back as it was written.
#include "platform/file_resolver.h"
#include "support/command_rounds.h"
#include "support/sample_game_folder.h"
#include "world/table_sources.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(SavedStory, EverySaveAfterRandomWorldCommandsLoadsAndComesBackAsWritten) {
    platform::SetGameRoot(SampleGameData());
    const TableSources tables = LoadTableSources();
    TSLGWorld world;
    int32_t serial = 0;
    ASSERT_FALSE(world.LoadTables(tables, serial));
    world.BuildWorld();
    const command_rounds::WorldNames names(world);
    using command_rounds::StoryEnd;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        const command_rounds::Draw draw = [&](uint32_t n) {
            return static_cast<uint32_t>(random() % n);
        };
        std::vector<std::string> lines;
        for (uint32_t i = 0, count = 50 + draw(150); i < count; ++i)
            lines.push_back(command_rounds::DrawStatement(draw, names));
        const StoryEnd end = seed % 3 == 0   ? StoryEnd::RestoreGivenUp
                             : seed % 3 == 1 ? StoryEnd::NeverHandsBack
                                             : StoryEnd::HandedBack;
        std::string all;
        for (const auto& l : lines)
            all += l + "\n";
        EXPECT_EQ(command_rounds::PlayRound(tables, lines, 2, end), "")
            << "seed " << seed << ":\n"
            << platform::SjisToUtf8(all);
    }
    TurnHistory.reset();
}

} // namespace
