#pragma once
// The battle engine: the order in which the units act and the outcome of every shot. It works
// on plain battle views of the units, so it does not depend on how the world stores them; the
// caller copies the results back into the world objects.
#include "strategy_ui/combat/combat_effects.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

// The values of a weapon type that combat reads.
struct CombatArms {
    int32_t Domain = 0, Kind = 0, Indirect = 0;
    int32_t Atk[5] = {0, 0, 0, 0, 0};
    int32_t Defence = 0, Evasion = 0, Speed = 0, Breakdown = 0;
    std::string Name, ShortName;
};

struct CombatUnit {
    const CombatArms* Arms = nullptr;
    int32_t Count = 0, FullCount = 0, Bonus = 0, Morale = 0;
    int32_t Camp = 0;
    std::string CampName;
    int32_t State = 0;
    CombatUnit* Rider = nullptr; // the first carried unit, if any
    // Kept between battles.
    int32_t Fatigue = 0, EnforcedArea = -1, StrikeSlot = 0;
    uint8_t CombatPending = 0;
    // Rewritten by every battle.
    int32_t Side = 0, FrontSlot = 0, PanelIndex = 0, ActionKey = 0;
    uint8_t IndirectPass = 0;
    int32_t ShotsLeft = 0, BreakdownLoss = 0;
    uint8_t Wrecked = 0;
    // Opaque link back to the world object the view was made from.
    void* Source = nullptr;

    int32_t Strength(int32_t column) const;
    bool IsInfantry() const;      // kind 14 or 15
    bool CarriesInfantry() const; // a land unit with a kind-14 rider still counted
};

struct CombatInst {
    std::string Name;
    int32_t HP = 0, MaxHP = 0, SlotIndex = 0;
    uint8_t Captured = 0;
    bool HostileAirStrike = false;
};

struct CombatArea {
    int32_t Index = 0;
    int32_t Defence = 0;
    bool Land = true;
    int32_t Owner = -1; // camp index of the owner; -1 none
};

// The world's answers the rules need.
struct CombatWorld {
    // Bit 1 of the relation between two camps (a camp is allied with itself).
    std::function<bool(int32_t, int32_t)> Allied;
    // Unloads carrier's first rider as airborne, puts it on the fought area's slot-0
    // installation, clears its orders; StrikeSlot is set by the caller.
    std::function<void(CombatUnit& carrier, CombatUnit& rider)> LandAirborne;
    int32_t PlayerCamp = 0;
    bool Hard = false; // the hard difficulty
};

// One battle: up to six units on each side.
struct CombatBattle {
    uint8_t ComAttacker = 0;
    int32_t Formation[2] = {0, 0};
    CombatUnit* Front[2][6] = {};
    int32_t AttackerCamp = 0, DefenderCamp = -1;
    CombatArea* TargetArea = nullptr;
    CombatInst* TargetInst = nullptr;
};

// The by-kind anti-X column and its damage model: 0 air, 1 land, 3 or 4 sea; -1 unknown kind.
int32_t KindAttackColumn(int32_t kind);

// The generator's draw below n for the battle rules: a range of 0 or less, which an evasion,
// morale or breakdown below 0 gives, draws 0 (the seed still advances).
int32_t CombatDraw(int32_t n);
// Camp-against-camp affinity in tenths; 10 outside the table.
int32_t CampAisyo(int32_t row, int32_t column);
void SetCampAisyo(int32_t row, int32_t column, int32_t value);
void ResetCampAisyo();
// The nation an area belongs to; 0 outside the table.
int32_t AreaHomeCamp(int32_t areaIndex);

class CombatResolver {
  public:
    CombatResolver(CombatBattle& battle, const CombatWorld& world, bool quick,
                   TEffectQueue& effects)
        : battle_(battle), world_(world), quick_(quick), effects_(effects) {}

    void PrepareActions();
    // One shot of the head entry; nothing when the queue is empty.
    void ResolveAction();
    // Hard difficulty, animated battle: losses to breakdown at the start.
    void BreakdownLosses();

    bool Finished() const { return queue_.empty(); }
    const std::deque<CombatUnit*>& ActionQueue() const { return queue_; }
    int32_t ActionCount() const { return actionCount_; }
    bool PlayerHoldsInst() const { return playerHoldsInst_; }
    bool EnemyHoldsInst() const { return enemyHoldsInst_; }
    // The two screen sides of an animated battle.
    CombatUnit* PlayerSide[6] = {};
    CombatUnit* EnemySide[6] = {};

  private:
    struct Target {
        CombatUnit* unit = nullptr;
        bool inst = false;
    };
    bool OwnerAllied() const;
    Target ChooseIndirect(const CombatUnit& a);
    Target ChooseDirect(const CombatUnit& a);
    CombatUnit* FirstAlive(int32_t side, const int32_t* order, int n) const;
    int32_t AirDamage(CombatUnit& a, CombatUnit& t, int32_t half);
    int32_t LandDamage(CombatUnit& a, CombatUnit& t, int32_t half);
    int32_t SeaDamage(CombatUnit& a, CombatUnit& t, int32_t column);
    int32_t InstDamage(CombatUnit& a, CombatInst& inst);
    void QueueEffects(CombatUnit& a, const Target& target, int32_t damage);
    void ApplyQuick(const Target& target, int32_t damage);
    void AirborneLanding(CombatUnit& a);
    int32_t InstPanel() const { return battle_.ComAttacker == 1 ? 6 : 13; }

    CombatBattle& battle_;
    const CombatWorld& world_;
    bool quick_;
    TEffectQueue& effects_;
    std::deque<CombatUnit*> queue_;
    int32_t actionCount_ = 0;
    bool playerHoldsInst_ = false, enemyHoldsInst_ = false;
};

// Playing a hit record: morale loss, then the count (or the installation's hit points).
void ApplyHit(const TEffect& effect);
