#pragma once
// The headless side of the strategy mode: the tables, the world objects built from them and
// the queries every rule rests on. The strategy mode owns one and adds its screen and phases.
#include "world/slg_objects.h"
#include "world/table_loader.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TSLGWorld {
  public:
    TSLGWorld();
    ~TSLGWorld();
    TSLGWorld(const TSLGWorld&) = delete;
    TSLGWorld& operator=(const TSLGWorld&) = delete;

    // Process-wide in the original; one world keeps them here.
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
    int32_t GetRelation(const TCamp* a, const TCamp* b) const;

    TButai* NewButaiFromRecord(const TButaiRec& rec);
    // Removes the unit from the world's list and frees it (called by TButai::Delete).
    void FreeButai(TButai* unit);

    TArea* AreaAt(int32_t index) const;
    TCamp* CampAt(int32_t index) const;

  private:
    // A coastal area's port also shows in a free slot of its sea area.
    void SharePorts();

    std::unique_ptr<WorldTables> tables_;
    std::vector<std::unique_ptr<TCamp>> camps_;
    std::vector<std::unique_ptr<TArea>> areas_;
    std::vector<std::unique_ptr<TInst>> insts_;
    std::vector<std::unique_ptr<TButai>> butais_;
};

// Whether a world build would make a slot of this spec: the name before the first ":".
std::string_view SlotSpecName(std::string_view spec);
