#pragma once
// The game's own debug output: lines for the debug window's log and its named status labels.
// Both cost nothing but the call while the debug switch is off.
#include <cstdint>
#include <functional>
#include <string>

// 1 when the program was started with "-debug".
extern uint8_t DebugMode;

// Appends Text to the debug log (through platform::Log) when DebugMode is 1.
void DebugLog(const std::string& text);

// The debug window installs this to set the caption of every label whose name equals Name.
using DebugLabelSink = std::function<void(const std::string& name, const std::string& text)>;
// Replaces the sink; returns the previous one.
DebugLabelSink SetDebugLabelSink(DebugLabelSink sink);
// Hands (Name, Text) to the sink when DebugMode is 1.
void SetDebugLabel(const std::string& name, const std::string& text);

// Flags only the debug window sets: while HideMessages is set the adventure's message command
// draws nothing; while DebugWipeEnemy is set every battle dialog empties the units of its other
// side at its start.
extern uint8_t HideMessages;
extern uint8_t DebugWipeEnemy;
