#pragma once
// The row tables of the world, filled from the five CSV files, and their name look-ups.
#include "world/weapon_kinds.h"
#include "world/world_records.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Remembers where a name was found, so that the look-ups of the computer players do not scan the
// rows again and again. A remembered row is used only while it still bears the name; a name found
// nowhere is looked for again every time. Loading or restoring the tables forgets everything.
class NameIndexCache {
  public:
    NameIndexCache() { Forget(); }
    template <typename Row, std::size_t N>
    int32_t Find(const std::array<Row, N>& rows, int32_t count, std::string_view name) const {
        const int32_t end = count < static_cast<int32_t>(N) ? count : static_cast<int32_t>(N);
        uint32_t h = Hash(name);
        for (uint32_t probe = 0; probe < kSlots; ++probe, h = (h + 1) & (kSlots - 1)) {
            const int32_t i = slots_[h];
            if (i < 0) break;
            if (i < end && rows[static_cast<std::size_t>(i)].Name == name) return i;
        }
        for (int32_t i = 0; i < end; ++i)
            if (rows[static_cast<std::size_t>(i)].Name == name) {
                Remember(name, i);
                return i;
            }
        return -1;
    }
    void Forget() { slots_.fill(-1); }

  private:
    static constexpr uint32_t kSlots = 2048;
    static uint32_t Hash(std::string_view name) {
        uint32_t h = 2166136261u;
        for (const char c : name)
            h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
        return h & (kSlots - 1);
    }
    void Remember(std::string_view name, int32_t index) const {
        uint32_t h = Hash(name);
        for (uint32_t probe = 0; probe < kSlots; ++probe, h = (h + 1) & (kSlots - 1))
            if (slots_[h] < 0) {
                slots_[h] = index;
                return;
            }
    }
    mutable std::array<int32_t, kSlots> slots_;
};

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
    // After the rows were replaced from outside (a restore).
    void ForgetNames();

  private:
    NameIndexCache areaNames_, campNames_, instTypeNames_, armsNames_;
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
