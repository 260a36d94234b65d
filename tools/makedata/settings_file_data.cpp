// The sample game's "Save\config.sav": audible volumes and animated text, so that a first run
// shows and sounds like the game. Written with the game's own writer, so the layout is its own.
#include "data_sink.h"
#include "engine/gallery_list.h"
#include "engine/records.h"
#include "engine/settings_file.h"
#include "platform/cp932.h"

using platform::operator""_sj;

namespace {

void MakeSettingsFile(const std::filesystem::path&, makedata::DataSink& sink) {
    Settings.Values.fill(0);
    Settings.LoopVolume() = 20000;
    Settings.BgmVolume() = 20000;
    Settings.SeVolume() = 20000;
    Settings.TextSpeed() = 1;
    Settings.TextAnimation() = 1;
    CGSeenFlags.fill(0);
    EventSeenFlags.fill(0);
    MessageFontName = "ＭＳ ゴシック"_sj;
    ReadLabels.Clear();
    sink.Loose("Save/config.sav", BuildConfigBytes());
}

} // namespace

MAKEDATA_PIECE("settings_file", MakeSettingsFile);
