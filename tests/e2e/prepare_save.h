#pragma once
// A war's world as the bytes of a save made in its Prepare phase, after the story handed back:
// what a test loads into a new war, as a load from the title does.
#include "computer_war.h"
#include "engine/app_state.h"
#include "engine/records.h"
#include "frontend/save_file.h"

#include <cstdint>
#include <ctime>
#include <vector>

inline std::vector<uint8_t> SaveAtPrepare(ComputerWar& war) {
    GameProgress.EventCode() = event_code::kPrepare;
    if (GameState.ScriptPC < 1) GameState.ScriptPC = 1;
    return BuildSaveBytes(war.World(), MakeSaveHeader(war.World(), std::tm{}));
}
