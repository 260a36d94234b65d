#pragma once
// The one place every layer writes its diagnostic lines to. The engine's debug window
// installs a sink; without one, lines go to stderr (as UTF-8) when TOLVEK_LOG is set.
// Lines are CP932 bytes, like all game text.
#include <functional>
#include <string>

namespace platform {

using LogSink = std::function<void(const std::string& line)>;

// Replaces the sink; returns the previous one so tests can restore it.
LogSink SetLogSink(LogSink sink);
void Log(const std::string& line);

} // namespace platform
