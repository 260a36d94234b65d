// Replaces one of the five world tables of a small valid world by the input (its first byte
// picks the table) and loads them; a world that loads is built and queried. Nothing may read
// out of bounds, whatever the table holds.
#include "fuzz_table_input.h"
#include "platform/log.h"
#include "world/slg_world.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (platform::SetLogSink([](const std::string&) {}), true);
    (void)quiet;
    if (size == 0) return 0;
    TableSources sources = fuzz::TablesFromInput(data, size);

    TSLGWorld world;
    int32_t serial = 0;
    if (world.LoadTables(sources, serial)) return 0;
    world.BuildWorld();
    world.PlaceButai(true);
    const WorldTables& t = world.Tables();
    for (int a = 0; a < t.AreaCount; ++a) {
        TArea* area = world.Areas[a];
        area->EnforceCapacity();
        (void)area->ControlRate();
        (void)area->StrongestCamp();
        for (int b = 0; b < t.AreaCount; ++b)
            (void)area->IsSeaRoute(world.Areas[b]);
        for (int c = 0; c < t.CampCount; ++c) {
            (void)area->FindPortSlot(world.Camps[c]);
            (void)area->HasNonAggressionParty(world.Camps[c]);
            (void)area->HasNeighbourCategory8();
        }
    }
    for (TInst* inst : world.InstList.Items()) {
        for (int type = 0; type < t.InstTypeCount; ++type)
            if (inst->Data.Countdown == 0) inst->StartBuild(type);
        for (int turn = 0; turn < 100 && inst->Data.Countdown > 0; ++turn)
            inst->CompleteBuild();
    }
    return 0;
}
