/*
 * Types dialogue and short script texts into the message window, one small step per call, with
 * op.Phase holding the place between calls. LOADSERIF fills SerifLines and SerifIds, which
 * DISPLAYMSGG then searches for its entry. A dialogue page goes from an optional picture change
 * through typing to a wait for the reader, and from there to its end or through the backlog and
 * back to waiting. MessageCursor, the pen and ClickCount are shared by both kinds of text, so each
 * page resets them before it draws.
 */
#include "scenario/message_commands.h"

#include "engine/app_state.h"
#include "engine/compositor.h"
#include "engine/debug_log.h"
#include "engine/main_form_base.h"
#include "engine/message_text.h"
#include "engine/ogg_data.h"
#include "engine/ov_player.h"
#include "engine/records.h"
#include "engine/settings_file.h"
#include "engine/sprite.h"
#include "platform/cp932.h"
#include "platform/log.h"
#include "scenario/adv_mode.h"
#include "scenario/adventure_values.h"
#include "scenario/screenshot_commands.h"

#include <cstdio>

using platform::operator""_sj;

namespace {

// Type drops the oldest text at this size before adding one, so the list stops growing at 251.
constexpr std::size_t kBacklogCapacity = 251;
constexpr int32_t kNoPicture = AdvScreenStateRecord::kNoPicture;

// Phases of a dialogue page.
constexpr int32_t kBacklogView = 997;
// The typing phases count up from 1 and must stay below these reserved values.
constexpr int32_t kReaderWait = 998;
constexpr int32_t kPageEnd = 999;
// Run sends every phase from 1000 up to StandingPhase, so new picture phases belong in this range.
constexpr int32_t kFadeOut = 1000, kFadeOutWait = 1001, kFadeIn = 1002, kFadeInWait = 1003;
constexpr int32_t kSameCharacter = 1006;

void MarkDirty(TAdvMode& adv) {
    if (adv.Compositor) adv.Compositor->Dirty = 1;
}

TABitmap* WindowPicture(TAdvMode& adv) {
    TModeSprite* w = adv.SceneSprite(TAdvMode::kWindow);
    return w ? w->Image : nullptr;
}

// A fresh window picture and the pen back at the start of the page.
void ResetWindow(TAdvMode& adv, const std::string& picture, bool colorKeyed) {
    if (TModeSprite* w = adv.SceneSprite(TAdvMode::kWindow)) {
        adv.ReplaceSpriteImage(w, picture, -1, -1, -1, 255, colorKeyed, true);
        if (colorKeyed) w->KeyColor = clBlack;
    }
}

// MessageCursor is an index into the text being drawn, so it must go back to 0 whenever another
// text starts.
void StartPen() {
    MessageCursor = 0;
    MessagePenX = kMessageLineStartX;
    MessagePenY = kMessageTopY;
}

// The font belongs to the window's picture, so this comes after ResetWindow, which replaces that
// picture. With white false the text colour is left as it is.
void SetWindowFont(TAdvMode& adv, bool white) {
    if (TABitmap* p = WindowPicture(adv)) {
        if (white) p->Font.Color = clWhite;
        p->Font.Height = 20;
        p->Font.Name = MessageFontName;
    }
}

bool VoicePlayingOnce() {
    // Without a form, sound or player there is no voice to wait for, so skipping goes on.
    if (!MainForm || !MainForm->Sound || !MainForm->Sound->OVPlayer()) return false;
    const TOggData* voice = MainForm->Sound->OVPlayer()->Channels(TSoundFrontEnd::kLoop);
    return voice && voice->GetStatus() == 2;
}

std::string StandingName(int32_t picture) {
    char name[32];
    // Pads to five digits: 42 gives STD00042.jpg. The longest 32-bit number still fits the buffer.
    std::snprintf(name, sizeof name, "STD%05d.jpg", picture);
    return name;
}

// The page's picture change: slot 1..3 and picture number; slot 0 when there is none.
struct PictureChange {
    int32_t Slot = 0, Picture = 0;
};

// "2:1005" gives slot 2 and picture 1005, and "*2:1005" gives the same because the first character
// is dropped when the slot part holds a star. Without a colon the whole field is the slot and the
// picture is 0.
PictureChange ReadPictureField(const std::string& field) {
    PictureChange c;
    if (field.empty()) return c;
    const std::size_t colon = field.find(':');
    std::string slot = field.substr(0, colon);
    if (slot.find('*') != std::string::npos && !slot.empty()) slot.erase(0, 1);
    c.Slot = DecimalOrZero(slot);
    c.Picture = colon == std::string::npos ? 0 : DecimalOrZero(field.substr(colon + 1));
    return c;
}

// Handler for dialogue entries. The line, its fields and the picture change are read again on
// every call, so they carry nothing over; progress lives in op.Phase, and op.Step2 counts the
// pages already finished within the entry.
class DialogueCommand {
  public:
    explicit DialogueCommand(TAdvMode& adv) : adv_(adv) {}

    void operator()(TXcriptOperation& op, const XcriptFields& f) {
        // Tested on every call, so a page already under way also ends as soon as messages are
        // hidden or the scene is skipped.
        if (HideMessages || SceneAlreadyRead) return op.Done();
        const int32_t first = FirstLine(DecimalOrZero(f[1]));
        if (first < 0) {
            platform::Log("DISPLAYMSGG: no dialogue entry " + f[1]);
            return op.Done();
        }
        if (!IsRestoring) {
            GameState.SerifLine = first + op.Step2;
        } else if (first + 1 < GameState.SerifLine) {
            op.Step2 = GameState.SerifLine - first;
        } else {
            GameState.SerifLine = first + 1;
        }
        if (GameState.SerifLine < 0 || GameState.SerifLine >= adv_.SerifLines.Count()) {
            platform::Log("DISPLAYMSGG: dialogue line " + std::to_string(GameState.SerifLine) +
                          " is missing");
            return op.Done();
        }
        line_ = adv_.SerifLines[GameState.SerifLine];
        fields_ = SplitSerifLine(line_);
        change_ = ReadPictureField(fields_.Picture);
        if (change_.Slot == 0 && change_.Picture == 0) change_ = {};
        Run(op);
    }

  private:
    // An id of -1 stops the search too and its index is returned. If that lies past the loaded
    // lines, the range check in operator() ends the command.
    int32_t FirstLine(int32_t id) const {
        for (int32_t i = 0; i < TAdvMode::kSerifIdCapacity; ++i)
            if (adv_.SerifIds[i] == id || adv_.SerifIds[i] == -1) return i;
        return -1;
    }
    TModeSprite* Standing() const {
        return (change_.Slot >= 1 && change_.Slot <= 3) ? adv_.SceneSprite(change_.Slot) : nullptr;
    }

    // The exact and high phases are tested first; what remains, from 1 up, is typing.
    void Run(TXcriptOperation& op) {
        if (op.Phase == 0) return StartPage(op);
        if (op.Phase >= kFadeOut) return StandingPhase(op);
        if (op.Phase == kPageEnd) return EndPage(op);
        if (op.Phase == kBacklogView) return ShowBacklogEntry(op);
        if (op.Phase == kReaderWait) return WaitForReader(op);
        Type(op);
    }

    void StartPage(TXcriptOperation& op) {
        adv_.ShowMessageWindow(true);
        // In parentheses the window keeps its present picture, though the pen still returns to the
        // top.
        if (!InParentheses) ResetWindow(adv_, "MWFRM.jpg", false);
        SetWindowFont(adv_, true);
        op.Phase = 1;
        if (change_.Slot >= 1 && change_.Slot <= 3) {
            int32_t& q = AdvScreenState.Standing[change_.Slot - 1];
            const int32_t p = change_.Picture;
            // An empty slot only fades in, and the picture already shown goes straight to typing.
            // Numbers that agree in their thousands are swapped without a fade: 12003 to 12005
            // share 12, while 12003 to 13001 fades out first.
            if (q == kNoPicture)
                op.Phase = kFadeIn;
            else if (q == p)
                op.Phase = 1;
            else if (q / 1000 == p / 1000)
                op.Phase = kSameCharacter;
            else
                op.Phase = kFadeOut;
            // Recorded before the change is played, so the old number must be compared above this
            // line.
            q = p;
        } else if (change_.Slot != 0) {
            platform::Log("DISPLAYMSGG: no standing-picture slot " + fields_.Picture);
        }
        StartPen();
        ClickCount = 0;
    }

    void StandingPhase(TXcriptOperation& op) {
        MarkDirty(adv_);
        TModeSprite* s = Standing();
        // Without a sprite there is nothing to fade, so typing starts rather than waiting for a
        // fade that never ends.
        if (!s) {
            op.Phase = 1;
            return;
        }
        switch (op.Phase) {
        case kFadeOut:
            s->FadeTo(255, 0, 100);
            op.Phase = kFadeOutWait;
            break;
        case kFadeOutWait:
            if (!s->Fading) op.Phase = kFadeIn;
            break;
        case kFadeIn:
            // The new picture starts at 0 to match the fade that follows. Until here the sprite
            // still shows the old one, which is what kFadeOut needs.
            adv_.ReplaceSpriteImage(s, StandingName(change_.Picture), -1, -1, -1, 0, true, true);
            s->FadeTo(0, 255, 100);
            op.Phase = kFadeInWait;
            break;
        case kFadeInWait:
            if (!s->Fading) op.Phase = 1;
            break;
        case kSameCharacter:
            adv_.ReplaceSpriteImage(s, StandingName(change_.Picture), -1, -1, -1, 255, true, true);
            op.Phase = 1;
            break;
        default:
            op.Phase = 1;
            break;
        }
    }

    // Draws one token per due call, or the whole rest when hurried, then files the line in the
    // backlog and hands over to WaitForReader.
    void Type(TXcriptOperation& op) {
        if (op.Phase == 1 && !fields_.Voice.empty() && MainForm) MainForm->PlayLoop(fields_.Voice);
        ++adv_.TypeCounter;
        MarkDirty(adv_);
        // Speed 0 gives 5, so a token is drawn on every sixth call; speed 1 gives 0 and draws on
        // every call.
        if ((1 - Settings.UsableTextSpeed()) * 5 >= adv_.TypeCounter) return;
        adv_.TypeCounter = 0;
        TABitmap* picture = WindowPicture(adv_);
        const std::string& text = fields_.Rest;
        while (picture && static_cast<int32_t>(text.size()) > MessageCursor) {
            DrawMessageToken(*picture, text);
            // Stops at 995, so a long text cannot count its way into the reserved phases.
            if (op.Phase < kBacklogView - 2) ++op.Phase;
            const bool hurry = Settings.TextAnimation() == 0 || CtrlSkip ||
                               Settings.UsableTextSpeed() == 2 || ClickCount >= 1;
            if (!hurry) break;
        }
        // A missing window picture counts as fully typed, so the script is not held up.
        if (picture && static_cast<int32_t>(text.size()) > MessageCursor) return;
        // Slots whose sprite is gone, hidden or transparent are marked empty, so the next page
        // there fades its picture in even if the number is the same.
        for (int s = 1; s <= 3; ++s) {
            const TModeSprite* sprite = adv_.SceneSprite(s);
            if (!sprite || !sprite->Visible || sprite->Alpha == 0)
                AdvScreenState.Standing[s - 1] = kNoPicture;
        }
        if (adv_.BacklogTexts.size() >= kBacklogCapacity) {
            adv_.BacklogTexts.erase(adv_.BacklogTexts.begin());
            // Removing the first text moves the others down one place, and the position follows
            // them.
            --adv_.BacklogPos;
        }
        adv_.BacklogTexts.push_back(line_);
        // Clicks made while typing only hurry the text. Starting again from 1 means one more click
        // turns the page.
        ClickCount = 1;
        op.Phase = kReaderWait;
    }

    void WaitForReader(TXcriptOperation& op) {
        // Ctrl skipping waits for the voice when VoiceWait is not 0; a click does not.
        const bool read =
            ClickCount > 1 || (CtrlSkip && (Settings.VoiceWait() == 0 || !VoicePlayingOnce()));
        if (read) {
            // In the backlog each read moves one text forward. With 10 texts and position 8, the
            // next read shows text 9, and the one after reaches 10 and ends the page.
            ++adv_.BacklogPos;
            if (!BacklogActive) {
                op.Phase = kPageEnd;
            } else if (adv_.BacklogPos >= static_cast<int32_t>(adv_.BacklogTexts.size())) {
                if (InParentheses) ResetWindow(adv_, "MWFrm.jpg", false);
                BacklogActive = false;
                op.Phase = kPageEnd;
            } else {
                op.Phase = kBacklogView;
            }
        }
        // Tested last, so a backlog request wins over a page turn in the same call.
        if (adv_.BacklogRequest) op.Phase = kBacklogView;
    }

    void ShowBacklogEntry(TXcriptOperation& op) {
        BacklogActive = true;
        const int32_t pos = adv_.BacklogPos;
        const bool inRange = pos >= 0 && pos < static_cast<int32_t>(adv_.BacklogTexts.size());
        // A position outside the list shows an empty window instead of reading past the texts.
        const SerifLineFields entry =
            inRange ? SplitSerifLine(adv_.BacklogTexts[static_cast<std::size_t>(pos)])
                    : SerifLineFields{};
        adv_.ShowMessageWindow(true);
        ResetWindow(adv_, "MWFrm.jpg", false);
        SetWindowFont(adv_, false);
        StartPen();
        if (TABitmap* picture = WindowPicture(adv_))
            while (static_cast<int32_t>(entry.Rest.size()) > MessageCursor)
                DrawMessageToken(*picture, entry.Rest);
        ClickCount = 1;
        // The request must be cleared, or WaitForReader would come straight back here on every
        // call.
        adv_.BacklogRequest = 0;
        op.Phase = kReaderWait;
    }

    void EndPage(TXcriptOperation& op) {
        SaveEventThumbnail(adv_, fields_.Extra);
        const int32_t line = GameState.SerifLine;
        // Following lines with the same id are further pages of one entry. With ids 7, 7, 8 the
        // first page restarts at phase 0 with Step2 1, and the second ends the command. The bounds
        // are checked before SerifIds is read.
        if (line + 1 < TAdvMode::kSerifIdCapacity && line + 1 < adv_.SerifLines.Count() &&
            adv_.SerifIds[line + 1] == adv_.SerifIds[line]) {
            ++op.Step2;
            op.Phase = 0;
            return;
        }
        op.Done();
    }

    TAdvMode& adv_;
    std::string line_;
    SerifLineFields fields_;
    PictureChange change_;
};

// Shows the command's own text with the same phase numbers as a dialogue page, but without voice,
// pictures or a backlog entry.
void ScriptMessage(TAdvMode& adv, TXcriptOperation& op, const XcriptFields& f) {
    if (op.Phase == 0) {
        adv.ShowMessageWindow(true);
        ResetWindow(adv, "MWFrm.jpg", true);
        SetWindowFont(adv, false);
        StartPen();
        ClickCount = 0;
        op.Phase = 1;
        return;
    }
    if (op.Phase < kReaderWait) {
        // Built the same way on every call, so MessageCursor stays a valid position in it between
        // calls.
        const std::string text = "　　　　　"_sj + f[1];
        TABitmap* picture = WindowPicture(adv);
        while (picture && static_cast<int32_t>(text.size()) > MessageCursor) {
            DrawMessageToken(*picture, text);
            // May count up to 997, which is still below kReaderWait and so still typing here.
            if (op.Phase < kBacklogView) ++op.Phase;
            if (!(CtrlSkip || InstantText || ClickCount >= 1)) break;
        }
        if (!picture || static_cast<int32_t>(text.size()) <= MessageCursor) {
            ClickCount = 1;
            op.Phase = kReaderWait;
        }
        return;
    }
    if (op.Phase == kReaderWait) {
        if (ClickCount >= 2) op.Phase = kPageEnd; // two quick clicks may count 3
        return;
    }
    op.Done();
}

void LoadSerif(TAdvMode& adv, TXcriptOperation& op, const XcriptFields& f) {
    GameState.SerifFile.Set(f[1]);
    adv.SerifLines.Clear();
    if (!adv.SerifLines.LoadEntry(f[1])) platform::Log("LOADSERIF: cannot load " + f[1]);
    // Lines past the id table's capacity are loaded but get no id.
    const int n = std::min(adv.SerifLines.Count(), TAdvMode::kSerifIdCapacity);
    for (int i = 0; i < n; ++i) {
        // SplitTab cuts its argument, so it works on a copy and the stored line stays whole.
        std::string rest = adv.SerifLines[i];
        adv.SerifIds[i] = DecimalOrZero(SplitTab(rest));
    }
    GameState.SerifLine = 0;
    op.Done();
}

} // namespace

std::string SplitTab(std::string& Text) {
    const std::size_t tab = Text.find('\t');
    std::string head = Text.substr(0, tab);
    // With no TAB, find gives npos, and npos + 1 wraps to 0, which would return the whole text as
    // its own remainder; hence the separate case.
    Text = tab == std::string::npos ? std::string() : Text.substr(tab + 1);
    return head;
}

// The calls must follow the field order, as each takes the next field off the front. "7",
// "2:1005", two empty fields and "Hello" give id 7, the picture change, no voice or extra, and the
// text. A line with too few TABs leaves the later fields empty.
SerifLineFields SplitSerifLine(const std::string& Line) {
    SerifLineFields f;
    std::string rest = Line;
    f.Id = DecimalOrZero(SplitTab(rest));
    f.Picture = SplitTab(rest);
    f.Voice = SplitTab(rest);
    f.Extra = SplitTab(rest);
    f.Rest = rest;
    return f;
}

int32_t DecimalOrZero(const std::string& Text) {
    // Eleven characters hold a sign and ten digits, enough for "-2147483648", and keep the sum far
    // inside long long.
    if (Text.empty() || Text.size() > 11) return 0;
    std::size_t i = (Text[0] == '-' || Text[0] == '+') ? 1 : 0;
    if (i == Text.size()) return 0;
    long long v = 0;
    for (std::size_t k = i; k < Text.size(); ++k) {
        if (Text[k] < '0' || Text[k] > '9') return 0;
        v = v * 10 + (Text[k] - '0');
    }
    if (Text[0] == '-') v = -v;
    // Ten digits can still be too large: "2147483647" is accepted, "2147483648" gives 0.
    if (v > INT32_MAX || v < INT32_MIN) return 0;
    return static_cast<int32_t>(v);
}

void RegisterMessageCommands(TAdvMode& Adv) {
    TAdvMode* adv = &Adv;
    // The handler keeps a reference to Adv, which must live as long as the registration.
    Adv.Script.RegisterOperation("DISPLAYMSGG", DialogueCommand(Adv));
    Adv.Script.RegisterOperation("DISPLAYMSG", [adv](TXcriptOperation& op, const XcriptFields& f) {
        ScriptMessage(*adv, op, f);
    });
    Adv.Script.RegisterOperation("LOADSERIF", [adv](TXcriptOperation& op, const XcriptFields& f) {
        LoadSerif(*adv, op, f);
    });
}
