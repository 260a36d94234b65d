// The engine's process-wide values: the start-up switches, the records, the gallery tables, the
// archives, the message text position and the hooks tests replace.
#include "engine/app_state.h"
#include "engine/archives.h"
#include "engine/debug_log.h"
#include "engine/gallery_list.h"
#include "engine/message_text.h"
#include "engine/records.h"
#include "engine/settings_file.h"
#include "platform/safe_file.h"
#include "support/process_reset.h"

namespace {

void ResetAppState() {
    AutoPlay = 0;
    ExeDir.clear();
    CaptionHeight = 0;
    FullScreenActive = 0;
    GameFontName.clear();
    InstantText = 0;
    BgmVolumeChanged = 0;
    ScriptFileName.clear();
    SerifFileName.clear();
    StartLabel.clear();
    SkipReadSuppressed = 0;
    IsRestoring = 0;
    LoadFileName.clear();
    SystemMessages.Clear();
    OfferList.Clear();
    TurnHistory.reset();
    MapThumbnail.reset();
}

void ResetRecords() {
    // A fresh record replaces the old one whole, so a field added to the struct needs no line of
    // its own here.
    GameProgress = GameProgressRecord{};
    Settings = SettingsRecord{};
    GameState = GameStateRecord{};
    AdvScreenState = AdvScreenStateRecord{};
    SavedIfResults = SavedIfResultsRecord{};
    SavedIfLinks = SavedIfLinksRecord{};
    CalendarStart = {};
    MessageFontName.clear();
    ReadLabels.Clear();
}

void ResetGallery() {
    CGTable = {};
    EventTable = {};
    CGCount = CGImageCount = EventCount = 0;
    CGSeenFlags = {};
    EventSeenFlags = {};
}

void ResetMessageText() {
    MessageCursor = 0;
    // The pen starts at the first line's position, not at zero.
    MessagePenX = kMessageLineStartX;
    MessagePenY = kMessageTopY;
    MessageLineHeight = 0;
    RubyText.clear();
    RubyStartX = 0;
    RubyPending = InParentheses = BacklogActive = false;
}

void ResetEngineValues() {
    // SetMessageWait returns the hook it replaces, so swapping in null and putting the result back
    // reads the current one. The static keeps what the first run saw; that run must therefore come
    // before a test installs its own hook, or the test's hook would be restored from then on.
    static const MessageWaitFn startWait = [] {
        MessageWaitFn wait = SetMessageWait(nullptr);
        SetMessageWait(wait);
        return wait;
    }();
    ResetAppState();
    ResetRecords();
    ResetGallery();
    ResetMessageText();
    CloseGameArchives();
    DebugMode = HideMessages = DebugWipeEnemy = 0;
    SetDebugLabelSink(nullptr);
    SetMessageWait(startWait);
    SetConfigWriter(platform::WriteNewFile);
}

// Initialising this constant registers the reset before the tests run; nothing reads its value,
// hence the attribute.
[[maybe_unused]] const bool added = support::AddProcessReset(ResetEngineValues);

} // namespace
