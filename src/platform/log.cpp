/*
 * Hands each diagnostic line to the installed sink, or, with none installed, prints it to stderr
 * as UTF-8 if the environment asks for that.
 */
#include "platform/log.h"

#include "platform/cp932.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace platform {
namespace {
LogSink& Sink() {
    static LogSink sink;
    return sink;
}
} // namespace

LogSink SetLogSink(LogSink sink) {
    return std::exchange(Sink(), std::move(sink));
}

void Log(const std::string& line) {
    if (Sink()) {
        Sink()(line);
        return;
    }
    // Read once, at the first line that finds no sink; setting the variable later has no effect.
    static const bool verbose = std::getenv("TOLVEK_LOG") != nullptr;
    if (verbose) std::fprintf(stderr, "%s\n", SjisToUtf8(line).c_str());
}

} // namespace platform
