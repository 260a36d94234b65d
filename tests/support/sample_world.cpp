/*
 * Points the resolver at the sample data before reading the tables, then builds the world from
 * them and places the units, in that order.
 */
#include "support/sample_world.h"

#include "platform/file_resolver.h"
#include "support/sample_game_folder.h"
#include "world/table_sources.h"

#include <gtest/gtest.h>

std::unique_ptr<TSLGWorld> LoadSampleWorld() {
    platform::SetGameRoot(SampleGameData());
    auto w = std::make_unique<TSLGWorld>();
    int32_t serial = 0;
    const auto error = w->LoadTables(LoadTableSources(), serial);
    EXPECT_FALSE(error) << error->Describe();
    w->BuildWorld();
    w->PlaceButai(true);
    return w;
}
