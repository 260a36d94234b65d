/*
 * Packs one turn's figures into a fixed-size byte record and stores it in a memory stream at a
 * place computed from the turn number, so writing a turn again replaces its earlier bytes.
 */
#include "world/turn_history.h"

#include "engine/records.h"
#include "world/world_records.h"

namespace {
void PutInt(TTurnRecord& r, std::size_t at, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    // The shifts work on the unsigned value and put the low byte first: 0x01020304 is stored as 04
    // 03 02 01.
    for (std::size_t i = 0; i < 4; ++i)
        r[at + i] = static_cast<uint8_t>(u >> (8 * i));
}
} // namespace

TTurnRecord BuildTurnRecord(int32_t turn, const TCampRec* player, const GameProgressRecord& gp) {
    TTurnRecord r{};
    r[0] = static_cast<uint8_t>(turn & 0xFF);
    // Without a player, bytes 1 to 12 keep the zeros of the initialisation.
    if (player) {
        PutInt(r, 1, player->Money);
        PutInt(r, 5, player->Devel);
        PutInt(r, 9, player->Indus);
    }
    for (int a = 0; a < GameProgressRecord::kAreaSlots; ++a)
        r[13 + static_cast<std::size_t>(a)] =
            static_cast<uint8_t>(gp.Values[GameProgressRecord::kAreaOwner + a] & 0xFF);
    return r;
}

bool WriteTurnRecord(platform::MemoryStream& stream, int32_t turn, const TTurnRecord& record) {
    // The turn is script-writable: a turn below 1 would land before the stream.
    if (turn < 1) return false;
    // Widened before multiplying, so a huge turn cannot overflow int32; turn 3 gives 246.
    const int64_t offset = (static_cast<int64_t>(turn) - 1) * TurnRecordSize;
    if (offset > stream.Size()) return false;
    stream.Seek(offset);
    stream.Write(record.data(), record.size());
    return true;
}
