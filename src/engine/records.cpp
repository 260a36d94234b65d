/*
 * Holds the one shared instance of each record, the range checks behind their indexed accessors,
 * and the reset that rewinds the story.
 */
#include "engine/records.h"

#include <stdexcept>

GameProgressRecord GameProgress;
SettingsRecord Settings;
GameStateRecord GameState;
AdvScreenStateRecord AdvScreenState;
SavedIfResultsRecord SavedIfResults{};
SavedIfLinksRecord SavedIfLinks{};
std::array<int32_t, 3> CalendarStart{};

int GameProgressRecord::InBlock(int i, int slots) {
    // Camp 50 in CampBlocs would otherwise reach element 450, CapitalLostTurn's first, which at()
    // accepts.
    if (i < 0 || i >= slots) throw std::out_of_range("GameProgress block index");
    return i;
}

int32_t& SettingsRecord::SysFlag(int n) {
    if (n < 0 || n >= kSysFlagCount) throw std::out_of_range("Settings.SysFlags index");
    // Flag 11 lands on element 31, the array's last.
    return Values[static_cast<std::size_t>(kSysFlags + n)];
}

void ResetStoryPosition() {
    GameState.ScriptPC = 0;
    GameState.SerifLine = 0;
    AdvScreenState.Background = 0;
    AdvScreenState.Standing[0] = AdvScreenStateRecord::kNoPicture;
    AdvScreenState.Standing[1] = AdvScreenStateRecord::kNoPicture;
    AdvScreenState.Bgm = 0;
}
