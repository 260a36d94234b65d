#pragma once
// The headless side of the strategy mode: the tables, the world objects built from them and
// the queries every rule rests on. The strategy mode owns one and adds its screen and phases.
#include "world/slg_objects.h"
#include "world/table_loader.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TSLGWorld {
  public:
    TSLGWorld();
    ~TSLGWorld();
    TSLGWorld(const TSLGWorld&) = delete;
    TSLGWorld& operator=(const TSLGWorld&) = delete;

    // The tables every rule reads: each world keeps its own, none is process-wide.
    WorldTables& Tables() { return *tables_; }
    const WorldTables& Tables() const { return *tables_; }

    std::array<TArea*, MaxAreas> Areas{};
    std::array<TCamp*, MaxCamps> Camps{};
    TButaiList ButaiList;
    TInstList InstList;
    TCamp* IndependentCamp = nullptr;  // "独立勢力"
    TCamp* UnaffiliatedCamp = nullptr; // "無所属"
    TArea* SelectedArea = nullptr;
    TInst* SelectedInst = nullptr;
    // Completed builds per faction.
    std::array<int32_t, MaxCamps> BuildCounter{};
    // The screen's redraw of the selection (area, slot, 0); none when headless.
    std::function<void(int32_t, int32_t, int32_t)> ShowSelection;
    // Told of every unit taken out of the world, so lists outside it can drop it.
    std::function<void(TButai*)> ButaiFreed;

    // Reads the tables afresh; on failure nothing changes and the error is returned.
    std::optional<TableLoadError> LoadTables(const TableSources& sources, int32_t& butaiSerial);
    // Creates factions, areas, installations and the initial units from the rows.
    void BuildWorld();
    // After a restore replaced the rows: relinks factions, owners and slots (by the area and slot
    // indexes each installation records) and shares the ports again.
    void LinkWorld();
    // Puts the units into their areas, installations and factions by name.
    void PlaceButai(bool embark);
    // Frees every object and empties the row strings.
    void FreeWorld();

    // Bit set: 1 allied, 2 non-aggression, 4 a minor faction takes part; neutral gives 2,
    // the same faction 1.
    // Inline: the computer players ask it tens of thousands of times a turn.
    int32_t GetRelation(const TCamp* a, const TCamp* b) const {
        if (!a || !b) return 0;
        const TCampRec& ra = *a->Row;
        const TCampRec& rb = *b->Row;
        if (a == b) return 1;
        if ((ra.Fusen & 8) || (rb.Fusen & 8)) return 2;
        int32_t r = 0;
        if (ra.Doumei & rb.Doumei) r += 1;
        if (ra.Fusen & rb.Fusen) r += 2;
        if (a->Index < 3 || b->Index < 3) r += 4;
        return r;
    }

    TButai* NewButaiFromRecord(const TButaiRec& rec);
    // Empties every installation's unit list and deletes every unit, last first: the world
    // that a save is read over.
    void RemoveAllButai();
    // Removes the unit from the world's list and frees it (called by TButai::Delete).
    void FreeButai(TButai* unit);

    TArea* AreaAt(int32_t index) const;
    TCamp* CampAt(int32_t index) const;

    // ---- Units, movement, paths and bookkeeping (butai_*.cpp, path_search.cpp, bookkeeping.cpp)

    // The player's faction; none before a game is set up.
    TCamp* PlayerCamp = nullptr;
    // Route planning values of the strategy screen, read by CanMoveTo.
    int32_t MoveOrderPoints = 9999, MoveOrderMask = 0, MoveOrderEnd = -1, MoveOrderLink = 0;
    int32_t MoveOrderFrom = 0, RouteCursor = 0, MarkedCount = 0, MarkedArms = -1;

    static constexpr int32_t InfiniteCost = 2147483647;
    struct TLink {
        int32_t Area;
        int32_t Cost;
    };
    // Rebuilt by every search that does not use a cache; a row ends at its first Area -1.
    TLink LinkTable[MaxAreas][MaxConnections] = {};
    std::array<int32_t, MaxAreas> LastRouteDistance{};
    using TPathBuffer = std::array<int32_t, MaxAreas>;

    void ComputeRouteDistances(TCamp* camp, TArea* area);
    // While held, the route distances keep each faction's priced links between calls: for a step
    // that changes no table row and no installation (the owners are compared at every call).
    void HoldRouteLinks(bool hold);
    // Fills `path` (all -1 on entry) with the areas after `start` up to `dest`.
    void FindLandPath(int32_t hostile, int32_t start, TPathBuffer& path, int32_t dest);
    void FindSeaPath(int32_t hostile, int32_t start, TPathBuffer& path, int32_t dest);
    // The names of the start and of every area of the land path to `dest`.
    void GetRouteNames(std::vector<std::string>& names, int32_t dest, int32_t start);
    TArea* NextStepToward(TCamp* camp, TArea* from, int32_t range, int32_t domain, TArea* goal);

    // Whether the player may order a move from area a to area b.
    bool CanMoveTo(int32_t a, int32_t b, int32_t useLink, int32_t points, int32_t mask,
                   int32_t origin);

    int32_t AreaIndexByName(std::string_view name) const;
    int32_t CampIndexByName(std::string_view name) const;
    int32_t InstTypeIndexByName(std::string_view name) const;
    int32_t ArmsIndexByName(std::string_view name) const;
    int32_t CountInstOfCamp(std::string_view camp, std::string_view instType) const;
    int32_t CountBorderLinks(std::string_view camp, std::string_view owner) const;

    // A new unit of weapon type `arms` at the installation; none when either is unusable.
    TButai* NewButai(TInst* inst, int32_t arms);
    // Appends a unit rebuilt from its save record.
    TButai* RestoreButai(const TButaiRec& rec);
    // Takes the unit out of the world, releasing what it carries.
    void DeleteButai(TButai* unit);
    // Frees the units deleted since the last call. A deleted unit stays readable (IsFreed) until
    // then, so a walk over a copied list or a battle list never meets freed memory; call it only
    // between steps, when no such walk is running.
    void CollectFreedButai();
    // Drops deleted units from a list that is not the world's own, keeping the others' order.
    static void DropFreed(std::vector<TButai*>& units);
    // Calls fn for each unit of the list as it stands now, in list order: units deleted during
    // the walk are skipped when their turn comes, units added are not visited.
    template <typename Fn> void ForEachButai(Fn fn) {
        const std::vector<TButai*> units = ButaiList.Items();
        for (TButai* u : units)
            if (!u->IsFreed()) fn(u);
    }

  private:
    // A coastal area's port also shows in a free slot of its sea area.
    void SharePorts();
    // Every object and every pointer to one gone: the units, installations, areas, factions,
    // the special factions and the selection.
    void ClearObjects();

    std::unique_ptr<WorldTables> tables_;
    std::vector<std::unique_ptr<TCamp>> camps_;
    std::vector<std::unique_ptr<TArea>> areas_;
    std::vector<std::unique_ptr<TInst>> insts_;
    std::vector<std::unique_ptr<TButai>> butais_;
    std::vector<std::unique_ptr<TButai>> freed_;

    // Links priced for a path from the owner's side; a naval path steps between a coast and its
    // sea at cost 1.
    void BuildLinkTableForPath(const TCamp* startOwner, bool naval);
    // LinkTable priced for route distances from `root` on the camp's side.
    void PriceRouteLinks(const TCamp* camp, const TArea* root, int32_t count);
    void PriceRouteRow(int32_t i, const std::array<int32_t, MaxAreas>& relations, int32_t count,
                       bool isRoot);
    struct TRouteLinks {
        bool Valid = false;
        int32_t Count = 0;
        std::array<int32_t, MaxAreas> Relations{};
        TLink Links[MaxAreas][MaxConnections];
    };
    bool holdRouteLinks_ = false;
    std::vector<TRouteLinks> heldRouteLinks_;
    // The camp's relation with the owner of each of the first `count` areas.
    std::array<int32_t, MaxAreas> RelationsToOwners(const TCamp* camp, int32_t count) const;
    // Shortest chains from the root over LinkTable.
    void RunPathSearch(TArea* root, int32_t* distance);
    // A search answers the same from the same link table: its last results per root.
    struct TPathMemo {
        bool Valid = false;
        int32_t Count = 0;
        TLink Links[MaxAreas][MaxConnections];
        int32_t Distance[MaxAreas];
        int32_t Prev[MaxAreas];
        uint8_t Visited[MaxAreas];
    };
    bool RecallPathSearch(TArea* root, int32_t* distance, int32_t count);
    void RememberPathSearch(const TArea* root, const int32_t* distance, int32_t count);
    static constexpr std::size_t kPathMemoWays = 4;
    std::vector<TPathMemo> pathMemo_;
    std::array<uint8_t, MaxAreas> pathMemoNext_{};
    void FindPath(int32_t hostile, int32_t start, TPathBuffer& path, int32_t dest, bool naval);
};

// Whether a world build would make a slot of this spec: the name before the first ":".
std::string_view SlotSpecName(std::string_view spec);
