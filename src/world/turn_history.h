#pragma once
// The turn history: one 123-byte record per turn, the record of turn t at (t - 1) × 123.
#include "platform/memory_stream.h"

#include <array>
#include <cstdint>

struct TCampRec;
struct GameProgressRecord;

inline constexpr int32_t TurnRecordSize = 123;
using TTurnRecord = std::array<uint8_t, TurnRecordSize>;

// Turn number (low byte), the player's funds, development and industry (int32, little-endian),
// then the low byte of each of the 110 area owners.
TTurnRecord BuildTurnRecord(int32_t turn, const TCampRec* player, const GameProgressRecord& gp);
// Appends when the record's offset equals the stream's size, overwrites below it, and writes
// nothing beyond it or for a turn below 1. False when nothing was written.
bool WriteTurnRecord(platform::MemoryStream& stream, int32_t turn, const TTurnRecord& record);
