#pragma once
// How a side lines up for a battle: the order of its units on the front and rear lines, and the
// class the computer defender fights in.
#include <cstdint>

class TSLGMode;
class TButaiList;
struct TCombatInfo;

// Orders the list and places its units into combat.Front[side].
void ChooseFrontLine(TSLGMode& mode, TCombatInfo& combat, TButaiList& list, int32_t side);
// The computer defender's class (combat.Formation[1]), then its front line.
void ChooseDefenceFormation(TSLGMode& mode, TCombatInfo& combat);
// The ATK column a class is fought with: ATK1 land, ATK3 sea, ATK0 air.
int32_t ClassAtkColumn(int32_t cls);
