#pragma once
// The fixed orders the game sorts its lists by, for platform::ListQuickSort. Each gives a
// negative value when A comes first; equal keys give 0 and stay where the quicksort leaves them.
#include "world/slg_objects.h"
#include "world/world_tables.h"

#include <cstdint>

int CompareCombatKey(const TButai* a, const TButai* b);
int CompareCountDesc(const TButai* a, const TButai* b);
int CompareArmour(const TButai* a, const TButai* b);
int CompareButaiPower(const TButai* a, const TButai* b);
int CompareButaiCamp(const TButai* a, const TButai* b);
int CompareButaiKind(const TButai* a, const TButai* b);
int CompareButaiState(const TButai* a, const TButai* b);
int CompareButaiArmsName(const TButai* a, const TButai* b);
int CompareButaiCount(const TButai* a, const TButai* b);

int CompareThreat(const TArea* a, const TArea* b);
int CompareRankKeyB(const TArea* a, const TArea* b);
int CompareRankKeyA(const TArea* a, const TArea* b);
int CompareCapitalValue(const TArea* a, const TArea* b);

int CompareArmsIndex(const TArmsRec* a, const TArmsRec* b);
int CompareArmsKind(const TArmsRec* a, const TArmsRec* b);
int CompareArmsName(const TArmsRec* a, const TArmsRec* b);
int CompareArmsDevCost(const TArmsRec* a, const TArmsRec* b);
int CompareArmsFunds(const TArmsRec* a, const TArmsRec* b);
int CompareArmsIndus(const TArmsRec* a, const TArmsRec* b);
int CompareArmsRange(const TArmsRec* a, const TArmsRec* b);
int CompareArmsDefence(const TArmsRec* a, const TArmsRec* b);
int CompareArmsEvasion(const TArmsRec* a, const TArmsRec* b);
int CompareArmsAtk0(const TArmsRec* a, const TArmsRec* b);
int CompareArmsAtk1(const TArmsRec* a, const TArmsRec* b);
int CompareArmsAtk2(const TArmsRec* a, const TArmsRec* b);
int CompareArmsAtk3(const TArmsRec* a, const TArmsRec* b);
int CompareArmsAtk4(const TArmsRec* a, const TArmsRec* b);
int CompareArmsSize(const TArmsRec* a, const TArmsRec* b);
// The computer players' name for CompareArmsDevCost.
int CompareDevCost(const TArmsRec* a, const TArmsRec* b);

// Arms indexes by the sum of ATK0..ATK4 of their rows, largest first.
struct CompareAtkSum {
    const WorldTables* Tables;
    int operator()(int32_t a, int32_t b) const;
};

// Byte order of CP932 text: byte by byte, a prefix first.
int CompareBytes(std::string_view a, std::string_view b);
