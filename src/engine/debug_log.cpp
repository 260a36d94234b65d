/*
 * Passes log lines and label texts on only while DebugMode is exactly 1; the label sink is a
 * function-local static, built at first use, so installing it early is fine.
 */
#include "engine/debug_log.h"

#include "platform/log.h"

#include <utility>

uint8_t DebugMode = 0;
uint8_t HideMessages = 0;
uint8_t DebugWipeEnemy = 0;

namespace {
DebugLabelSink& LabelSink() {
    static DebugLabelSink sink;
    return sink;
}
} // namespace

void DebugLog(const std::string& text) {
    if (DebugMode == 1) platform::Log(text);
}

DebugLabelSink SetDebugLabelSink(DebugLabelSink sink) {
    return std::exchange(LabelSink(), std::move(sink));
}

void SetDebugLabel(const std::string& name, const std::string& text) {
    if (DebugMode == 1 && LabelSink()) LabelSink()(name, text);
}
