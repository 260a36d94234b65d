#pragma once
// The world objects: factions, areas, installations and military units, with their typed lists.
// They point into the row tables and back to the world that owns them.
#include "world/world_records.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

class TSLGWorld;
class TArea;
class TCamp;
class TInst;
class TButai;

// A list of world objects that does not own them; an index outside it is a list error.
template <typename T> class TObjList {
  public:
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    T* Get(int32_t i) const {
        if (i < 0 || i >= Count()) throw std::out_of_range("list index out of bounds");
        return items_[static_cast<std::size_t>(i)];
    }
    int32_t Add(T* item) {
        items_.push_back(item);
        return Count() - 1;
    }
    int32_t IndexOf(const T* item) const {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == item) return static_cast<int32_t>(i);
        return -1;
    }
    // Removes the first occurrence; nothing when absent.
    void Remove(const T* item) {
        const int32_t i = IndexOf(item);
        if (i >= 0) items_.erase(items_.begin() + i);
    }
    void Clear() { items_.clear(); }
    std::vector<T*>& Items() { return items_; }
    const std::vector<T*>& Items() const { return items_; }

  private:
    std::vector<T*> items_;
};

class TButaiList : public TObjList<TButai> {
  public:
    // One ATK column by class (0 ATK1, 1 ATK3, 2 ATK0, 3 and 10 ATK2), summed over the units and
    // their occupied carried slots.
    int32_t TotalStrength(int32_t attackClass) const;
};
class TInstList : public TObjList<TInst> {
  public:
    TInst* FindAt(int32_t areaIndex, int32_t slotIndex) const;
};
using TArmsList = TObjList<TArmsRec>;

struct TSLGObj {
    explicit TSLGObj(int32_t kind) : Kind(kind) {}
    int32_t Kind; // 1 area, 2 unit, 3 faction, 4 installation
};

class TCamp : public TSLGObj {
  public:
    TCamp() : TSLGObj(3) {}

    int32_t Index = 0;
    TSLGWorld* Mode = nullptr;
    TCampRec* Row = nullptr;
    // Scratch of the computer players, recomputed each turn.
    int32_t FrontLength = 0, DevTarget = 0, TotalPower = 0;
    int32_t IncomeAppraisal[3] = {0, 0, 0};
    int32_t AllyBalance = 0, SumMaxThreat = 0;
    uint8_t AtWar = 0;
    double IncomeRate = 0;

    bool IsAllied(const TCamp* other) const;
    bool IsNonAggression(const TCamp* other) const;
    bool IsNeutralPair(const TCamp* other) const;
    bool IsHostile(const TCamp* other) const;
    // Whether one of the 101 product entries names that weapon type; False for -1.
    bool HasArms(int32_t armsIndex) const;
    // A developed product needing a special factory (FactoryNeed exactly 8).
    bool HasDevelopedKind8() const;
};

class TInst : public TSLGObj {
  public:
    TInst() : TSLGObj(4) {}

    int32_t ListIndex = 0;
    TSLGWorld* Mode = nullptr;
    TInstRec Data{};
    TArea* Area = nullptr;
    int32_t AreaNo = 0, SlotNo = 0;
    TButaiList Butais;

    void SetArea(TArea* area);
    void AddButai(TButai* unit);
    void RemoveButai(TButai* unit);
    int32_t GarrisonStrength(int32_t campIndex) const;
    bool HasHostileButai(const TCamp* camp) const;
    bool HasHostileStayingButai(const TCamp* camp) const;
    TCamp* DefendingCamp(const TCamp* camp) const;
    int32_t ProducingCount() const;
    bool HasHostileAirStrike() const;
    bool IsPort() const { return (Data.Flags & 2) != 0; }
    bool IsMainSlot() const { return Data.SlotIndex == 0; }
    bool IsVacant() const;
    bool IsNone() const; // of the empty-slot type "-1"
    // Starts a build or upgrade toward a type index; type 1 dismantles at once.
    void StartBuild(int32_t type);
    // One turn of a running build; True when it completed now.
    bool CompleteBuild();
    // Replaces the type row, keeping where the installation stands (and, with keepOwner, whose
    // it is).
    void CopyTypeRow(const TInstRec& row, bool keepOwner);
};

// A slot that holds an installation other than the empty type "-1".
inline bool SlotUsed(const TInst* inst) {
    return inst && !inst->IsNone();
}

class TArea : public TSLGObj {
  public:
    TArea() : TSLGObj(1) {}

    TCamp* Owner = nullptr;
    int32_t Index = 0;
    // Scratch of the computer players.
    int32_t MinThreat = 0, MaxThreat = 0, MaxThreatArea = 0, MinThreatArea = 0;
    int32_t WeakestLandNeighbour = 0, WeakestSeaNeighbour = 0, HostileNeighbours = 0;
    int32_t Power = 0;
    TSLGWorld* Mode = nullptr;
    TAreaRec* Row = nullptr;
    int32_t SortKey = 0, SortDistance = 0;
    int32_t CaptorCamp = 0;
    int32_t Defence = 0;
    int32_t Capacity[3] = {0, 0, 0};
    int32_t ButaiCount[3] = {0, 0, 0};
    TInst* Slots[SlotCount] = {};
    uint8_t SharedSlot[SlotCount] = {};
    // Scratch of the computer players and the path searches.
    uint8_t WeakThreat = 0, Visited = 0;
    int32_t PathPrev[MaxAreas] = {};
    uint8_t RouteCached = 0, PathCached = 0;
    int32_t RouteDistance[MaxAreas] = {};
    int32_t PathDistance[MaxAreas] = {};

    void SetOwnerCamp(TCamp* camp);
    void CopySlotNames();
    void Recount();
    void EnforceCapacity();
    bool HasCapacity(int32_t mask);
    bool HasRoomForMask(int32_t mask);
    bool HasRoomFor(const TButai* unit);
    int32_t ControlRate() const;
    int32_t StrengthFor(int32_t campIndex) const;
    int32_t EnemyPower(const TCamp* camp) const;
    int32_t StrongestCamp() const;
    int32_t LandPowerFor(const TCamp* camp) const;
    int32_t SeaPowerFor(const TCamp* camp) const;
    int32_t AirPowerFor(const TCamp* camp) const;
    int32_t TransportPowerFor(const TCamp* camp) const;
    int32_t HostileLandPower(const TCamp* camp) const;
    int32_t HostileStrikePower(const TCamp* camp, int32_t classMask) const;
    TInst* FindPortInst() const;
    int32_t FindPortSlot(const TCamp* camp) const;
    int32_t FindAirBaseSlot(const TCamp* camp) const;
    int32_t LastAirfieldSlot() const;
    bool HasPortOrSea() const;
    bool IsLand() const;
    bool IsSea() const;    // slot 0 is "海"
    bool IsIsland() const; // slot 0 is "島"
    bool HasButaiOfCamp(const TCamp* camp) const;
    bool HasHostileButai(const TCamp* camp) const;
    bool HasHostileStayingButai(const TCamp* camp) const;
    bool HasNonAggressionParty(const TCamp* camp) const;
    bool HasInstCategory(int32_t value) const;
    bool HasNeighbourCategory8() const;
    bool NeutralOccupiedByMain() const;
    bool HasConnection(std::string_view name) const;
    int32_t ConnIndexOf(std::string_view name) const;
    int32_t LinkValue(int32_t areaIndex) const;
    bool IsSeaRoute(const TArea* to) const;

    // The units of slot 0 (none when slot 0 holds no installation).
    const std::vector<TButai*>& MainUnits() const;
    // The area named by the last neighbour entry in use (the sea of a coastal area), or none.
    TArea* LastNeighbour() const;

  private:
    int32_t SumAlliedAtk(const TCamp* camp, int atk) const;
    int32_t SlotLimit(int32_t group) const;
};

class TButai : public TSLGObj {
  public:
    TButai() : TSLGObj(2) {}

    TCamp* Camp = nullptr;
    TArea* Area = nullptr;
    TInst* Inst = nullptr;
    TSLGWorld* Mode = nullptr;
    TArmsRec* Arms = nullptr;
    TButaiRec Rec{};
    int32_t ListIndex = 0;
    // Combat scratch.
    int32_t Side = 0, ActionKey = 0, PanelIndex = 0, FrontSlot = 0;
    int32_t Placed = 0;
    uint8_t Marked = 0;
    uint8_t CombatPending = 0; // a move step left route entries
    TButai* Carrier = nullptr;
    uint8_t Wrecked = 0;
    TButai* Carried[4] = {};
    int32_t ShotsLeft = 0, IndirectPass = 0, Fatigue = 0, BreakdownLoss = 0;
    uint8_t StrikeFlag = 0;
    int32_t FarthestArea = 0;

    int32_t Domain() const;
    int32_t Strength(int k) const;
    int32_t Power() const;
    void SetCamp(TCamp* camp);
    void SetArea(TArea* area);
    void SetInst(TInst* inst);
    int32_t CarriedCount() const;
    bool HasCarried() const;
    void Unload(int32_t slot, int32_t state);
    void EmbarkOnTransport(bool keepCount);
    bool IsInfantry() const;
    bool CarriesInfantry() const;
    bool IsGroundAttacker() const;
    bool IsFighter() const;
    bool IsTransportShip() const;
    int32_t SupplyCostFunds() const;
    int32_t SupplyCostIndustry() const;
    void Supply();
    // Refits to one of the type's refit targets; -1 disbands (and `this` is deleted).
    void StartRefit(int32_t choice);
    void LevelUp();
    // Takes the unit out of the world with what it carries. The object stays readable, marked
    // freed, until the world collects it.
    void Delete();
    bool IsFreed() const { return Freed; }

    void ClearOrders();
    int32_t RouteFirst() const;
    int32_t RouteLast() const;
    int32_t RouteLength() const;
    void RouteDelete(int32_t i);
    void AppendRoute(int32_t area);
    void OrderMove(int32_t area, int32_t slot);
    void MoveReserve(uint8_t area, uint8_t slot, int32_t flags);
    void MoveTo();
    void FindFarthestRoutePoint();

  private:
    friend class TSLGWorld;
    bool Freed = false;
    bool IsCarried() const { return Carrier != nullptr; }
    void ResetTarget();
    void MoveCargoHere(const std::string& line);
    // A transport ship that came ashore turns back into its own weapon type.
    void Land();
    void MoveAirOrBoat();
    void MoveSurface();
};
