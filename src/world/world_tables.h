#pragma once
// The row tables of the world, filled from the five CSV files, and their name look-ups.
#include "world/weapon_kinds.h"
#include "world/world_records.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct WorldTables {
    std::array<TAreaRec, MaxAreas> AreaRows;
    int32_t AreaCount;
    std::array<TCampRec, MaxCamps> CampRows;
    int32_t CampCount;
    std::array<TInstRec, MaxInstTypes> InstTypeRows;
    int32_t InstTypeCount;
    std::array<TArmsRec, MaxArms> ArmsRows;
    int32_t ArmsCount;
    uint16_t AreaDist[MaxAreas][MaxAreas];
    int32_t AreaMaskPosX[MaxAreas];
    int32_t AreaMaskPosY[MaxAreas];
    // Arms index of the last weapon type of kind 20; a land unit becomes one at sea.
    int32_t TransportShipArms;
    // One record per #BUTAIINFO line, in line order (serials already given).
    std::vector<TButaiRec> InitialUnits;

    // Every field zero, the counts 0.
    void Clear();

    // Exact, case-sensitive, first row wins; -1 when none.
    int32_t AreaIndexByName(std::string_view name) const;
    int32_t CampIndexByName(std::string_view name) const;
    int32_t InstTypeIndexByName(std::string_view name) const;
    int32_t ArmsIndexByName(std::string_view name) const;
};

// Domains and kinds of weapon types, numbered by their letter in these tables.
const std::string& DomainLetters();
const std::string& KindLetters();
const std::string& IndirectLetters();
// The 21 kind names by TArmsRec.Kind, each padded with full-width blanks to four characters;
// empty for a kind outside 0..20.
const std::string& KindNames(int32_t kind);

// The price an allied faction asks in a turn for a weapon type it offers: the development cost
// weighs less as the war goes on, down toward the production funds.
int32_t OfferPrice(const TArmsRec& type, int64_t turn);
