// Five whole turns of the sample world's computer players from a fixed seed, pinned line by line
// in fixtures/sample_turns.txt: after each turn every unit's order and state, every faction's
// funds, industry and development points, and the turn's history record.
#include "engine/records.h"
#include "platform/random.h"
#include "strategy_fixture.h"
#include "support/golden_file.h"
#include "world/turn_history.h"

#include <cstdint>
#include <span>
#include <sstream>
#include <string>

namespace {

int32_t Int32At(std::span<const uint8_t> bytes, std::size_t at) {
    uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k)
        v |= static_cast<uint32_t>(bytes[at + k]) << (8 * k);
    return static_cast<int32_t>(v);
}

void PrintUnits(std::ostream& out, TSLGWorld& w) {
    w.ForEachButai([&](TButai* u) {
        out << "unit " << u->Rec.Serial << " camp " << (u->Camp ? u->Camp->Index : -1) << " area "
            << (u->Area ? u->Area->Index : -1) << " arms " << u->Rec.ArmsIndex << " count "
            << u->Rec.Count << ": target " << u->Rec.Target << " state " << u->Rec.State << "\n";
    });
}

void PrintFactions(std::ostream& out, TSLGWorld& w) {
    for (int32_t c = 0; c < w.Tables().CampCount; ++c) {
        const TCampRec& r = *w.CampAt(c)->Row;
        out << "camp " << c << " funds " << r.Money << " industry " << r.Indus << " development "
            << r.Devel << "\n";
    }
}

// The record as it was written: turn, the player's funds, development and industry, then the
// owner of every area, ten to a line.
void PrintHistory(std::ostream& out, const platform::MemoryStream& history, int32_t turn) {
    const std::span<const uint8_t> bytes = history.Bytes();
    const std::size_t at = static_cast<std::size_t>(turn - 1) * TurnRecordSize;
    if (bytes.size() < at + TurnRecordSize) {
        out << "history: no record for turn " << turn << "\n";
        return;
    }
    out << "history turn " << int{bytes[at]} << " funds " << Int32At(bytes, at + 1)
        << " development " << Int32At(bytes, at + 5) << " industry " << Int32At(bytes, at + 9)
        << "\n";
    for (std::size_t a = 0; a < TurnRecordSize - 13; a += 10) {
        out << "owners " << a << ":";
        for (std::size_t k = a; k < a + 10 && k < TurnRecordSize - 13; ++k)
            out << " " << int{bytes[at + 13 + k]};
        out << "\n";
    }
}

class GoldenTurns : public StrategyFixture {};

TEST_F(GoldenTurns, FiveComputerTurnsOfTheSampleWorld) {
    computerPlayers = true;
    mode->Tick(nullptr, 0); // the world and the opening event
    mode->Tick(nullptr, 0); // the screen
    platform::SetRandSeed(20261219);
    std::ostringstream out;
    for (int32_t turn = 1; turn <= 5; ++turn) {
        Play(1);
        ASSERT_EQ(GameProgress.Turn(), turn);
        out << "== after turn " << turn << ", seed " << platform::RandSeed() << "\n";
        PrintUnits(out, W());
        PrintFactions(out, W());
        PrintHistory(out, *TurnHistory, turn);
    }
    ExpectMatchesGolden(TEST_SOURCE_DIR "/fixtures/sample_turns.txt", out.str());
}

} // namespace
