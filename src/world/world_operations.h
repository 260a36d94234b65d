#pragma once
// The constant tables of the script's world operations: which faction leads each bloc, and the
// home areas whose loss counts as an invasion.
#include <array>
#include <cstdint>
#include <string>

// Bloc values 1, 2 and 4 each have a leading faction; other values have none.
constexpr bool IsBlocValue(int32_t bloc) {
    return bloc == 1 || bloc == 2 || bloc == 4;
}
// The leading faction's name by bloc value (CP932); empty for other values.
const std::string& BlocLeaderName(int32_t bloc);
// The leading faction's index by bloc value; faction 0 for other values.
int32_t BlocCamp(int32_t bloc);

constexpr int32_t HomeAreaFirstCamp = 3;
constexpr int32_t HomeAreaLastCamp = 8;
constexpr int32_t HomeAreasPerCamp = 9;
// The home areas of factions 3 to 8 (row 0 is faction 3), -1 where a faction has fewer.
extern const std::array<std::array<int32_t, HomeAreasPerCamp>, 6> HomeAreas;

// Land areas start at this index; the ones below are seas.
constexpr int32_t FirstLandArea = 28;
