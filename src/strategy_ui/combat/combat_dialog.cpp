/*
 * Runs one battle as a small state machine stepped by Tick: state 1 builds the resolver, 4 takes
 * the next step, 5 waits for a blinking label, 2 waits for OK, and 99 passes the result to the
 * parent and frees the mode. In an animated battle the resolver's records wait in EffectQueue,
 * which is played until it is empty before another action is resolved. A quick battle, or one
 * without a Screen, skips the playback and closes by itself.
 */
#include "strategy_ui/combat/combat_dialog.h"

#include "engine/compositor.h"
#include "engine/debug_log.h"
#include "platform/cp932.h"
#include "platform/input.h"

using platform::operator""_sj;

namespace {

constexpr int32_t kReportWidth = 40;
constexpr std::size_t kReportRows = 20;
constexpr uint16_t kKeySpace = 32;
constexpr uint16_t kKeyCtrl = 17;

// Cuts a line into pieces of at most Width bytes, never inside a double-byte character.
void WrapInto(std::vector<std::string>& out, const std::string& line) {
    std::size_t start = 0;
    do {
        std::size_t end = start;
        while (end < line.size()) {
            const std::size_t step =
                platform::IsSjisLeadByte(static_cast<uint8_t>(line[end])) && end + 1 < line.size()
                    ? 2
                    : 1;
            // A double-byte character that would cross the limit moves to the next piece: after 39
            // single bytes, 39 + 2 is over 40, so this piece ends at 39.
            if (end + step - start > static_cast<std::size_t>(kReportWidth)) break;
            end += step;
        }
        // An empty line gets here with nothing taken; moving end on ends the loop after one empty
        // piece.
        if (end == start) end = start + 1;
        out.push_back(line.substr(start, end - start));
        start = end;
    } while (start < line.size());
}

} // namespace

TCombatDlgMode::TCombatDlgMode(TMode* owner, const CombatWorld& world)
    : TMode(owner), world_(world) {
    ModeName = "TCombatDlgMode";
    State = 1;
    if (Compositor) Compositor->Animating = 0;
    DebugLog("TCombatDlgMode.Create");
}

TCombatDlgMode::~TCombatDlgMode() {
    if (Compositor) Compositor->Dirty = 1;
    if (ParentMode) ParentMode->SubMode = nullptr;
}

void TCombatDlgMode::Prepare() {
    // The constructor leaves CombatInfo and Quick at their defaults, so the owner has to fill them
    // in before the first Tick.
    Resolver = std::make_unique<CombatResolver>(CombatInfo, world_, Quick != 0, EffectQueue);
    Resolver->PrepareActions();
    if (!Quick && Screen) {
        Screen->Build(*this);
        if (CombatInfo.TargetInst && CombatInfo.TargetInst->HostileAirStrike)
            EffectQueue.Push(EffectAirborneNotice, -1, nullptr,
                             {"空挺部隊が作戦行動中"_sj, "", ""});
        if (world_.Hard) Resolver->BreakdownLosses();
        Screen->DrawPanels(*this);
    }
    if (DebugWipeEnemy)
        for (CombatUnit* u : Resolver->EnemySide)
            if (u) u->Count = 0;
}

void TCombatDlgMode::Tick(TObject* Sender, int32_t Lag) {
    TMode::Tick(Sender, Lag);
    if (CapsLockOn && CapsLockOn()) {
        Fast = 1;
        // OkClick sets State to 99, so the switch below frees the mode within this same Tick.
        if (OkEnabled) OkClick();
    }
    switch (State) {
    case 1:
        Prepare();
        State = 4;
        break;
    case 4:
        if (Quick || !Screen)
            NextAction();
        else
            PlayNextMessage();
        break;
    case 99:
        if (ParentMode) ParentMode->Result = ResultBase + SubCode;
        Free();
        return;
    default: // 5: a label blinks; 2: waiting for OK
        break;
    }
}

void TCombatDlgMode::KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
    TMode::KeyDown(Sender, Key, Shift);
    if (Quick) return;
    if (Key == kKeySpace && OkEnabled) OkClick();
    // Other bits of Shift are masked out, so Ctrl counts only while Shift and Alt are up.
    const TShiftState keys =
        Shift & (platform::kShiftShift | platform::kShiftAlt | platform::kShiftCtrl);
    if (keys == platform::kShiftCtrl) Fast = 1;
}

void TCombatDlgMode::KeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift) {
    TMode::KeyUp(Sender, Key, Shift);
    if (Key == kKeyCtrl) Fast = 0;
}

void TCombatDlgMode::NextAction() {
    if (Resolver && !Resolver->Finished()) {
        Resolver->ResolveAction();
        State = 4;
        return;
    }
    if (Quick || !Screen) {
        Close();
        return;
    }
    OkEnabled = true;
    Screen->EnableOk();
    Screen->HideLabels();
    State = 2;
}

void TCombatDlgMode::Close() {
    if (Finished) {
        // Moved out first, so a callback that leads back into Close does not run twice.
        auto finished = std::move(Finished);
        Finished = nullptr;
        finished();
    }
    if (ParentMode) ParentMode->Result = ResultBase + SubCode;
    State = 99;
}

void TCombatDlgMode::OkClick() {
    if (PlaySE) PlaySE(102);
    OkEnabled = false;
    Close();
}

void TCombatDlgMode::PlayNextMessage() {
    if (EffectQueue.Empty()) {
        NextAction();
        return;
    }
    const TEffect e = EffectQueue.Front();
    const TEffectTexts texts = EffectQueue.FrontTexts();
    switch (e.Kind) {
    case EffectAttack:
        Screen->ShowAttackLabel(*this, e.Panel, !Fast);
        if (PlaySE) PlaySE(e.Sound);
        // Set after the label call, so LabelDone has to come later than that call. With Fast on,
        // State stays 4 and the next record plays on the next Tick.
        if (!Fast) State = 5;
        break;
    case EffectHit:
        Screen->ShowDamageLabel(*this, e.Panel, !Fast);
        if (!Fast) State = 5;
        ApplyHit(e);
        break;
    case EffectDestroyed:
        if (PlaySE) PlaySE(e.Sound);
        break;
    case EffectRidersLost:
        if (e.Butai && e.Butai->Rider) e.Butai->Rider->Count = 0;
        if (PlaySE) PlaySE(e.Sound);
        break;
    default:
        break;
    }
    const std::string line = EffectLine(texts);
    AddReportLine(line);
    DebugLog(line);
    if (e.Destroyed && e.Butai) e.Butai->Wrecked = 1;
    EffectQueue.Pop();
    Screen->DrawPanels(*this);
}

void TCombatDlgMode::AddReportLine(const std::string& line) {
    std::vector<std::string> wrapped;
    // Lines already wrapped pass through unchanged, being at most 40 bytes. The whole list is kept
    // and its last 20 lines are drawn: with 23 lines, first is 3.
    for (const std::string& l : MessageLines)
        WrapInto(wrapped, l);
    WrapInto(wrapped, line);
    MessageLines = std::move(wrapped);
    const std::size_t first =
        MessageLines.size() > kReportRows ? MessageLines.size() - kReportRows : 0;
    Screen->DrawReport(std::vector<std::string>(
        MessageLines.begin() + static_cast<std::ptrdiff_t>(first), MessageLines.end()));
}
