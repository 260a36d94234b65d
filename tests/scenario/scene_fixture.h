#pragma once
// An adventure mode over a scratch game folder on a hand-driven clock, for the picture, sprite
// and screen commands: pictures are written as loose files, the script ends with a marker so a
// test sees when the commands before it have finished.
#include "engine/app_state.h"
#include "engine/bitmap.h"
#include "engine/compositor.h"
#include "engine/gallery_list.h"
#include "engine/message_text.h"
#include "engine/mode_form.h"
#include "engine/picture_io.h"
#include "engine/records.h"
#include "engine/settings_file.h"
#include "engine/sprite.h"
#include "platform/clock.h"
#include "platform/headless_window.h"
#include "scenario/adv_mode.h"
#include "scenario/adventure_values.h"
#include "support/temp_game_folder.h"

#include <string>

class SceneTest : public TempGameFolder {
  protected:
    void SetUp() override {
        TempGameFolder::SetUp();
        platform::InstallClock(&clock);
        GameProgress = {};
        GameState = {};
        Settings = {};
        Settings.TextAnimation() = 1;
        Settings.TextSpeed() = 2;
        AdvScreenState = {};
        CGSeenFlags = {};
        CGCount = 0;
        SceneAlreadyRead = 0;
        IsRestoring = 0;
        InstantText = 0;
        CtrlSkip = 0;
        ClickCount = 0;
        BacklogActive = false;
        SystemMessages.Clear();
        ScriptFileName = "mainscr.txt";
        SerifFileName = "mainsrf.txt";
        EnsureSaveFolder();
        parent = new TMode(form.RootMode.get());
    }
    void TearDown() override {
        platform::InstallClock(nullptr);
        TempGameFolder::TearDown();
    }

    static TABitmap Plain(int w, int h, TColor c) {
        TABitmap p;
        p.SetSize(w, h);
        p.Fill(ColorRed(c), ColorGreen(c), ColorBlue(c), 255);
        return p;
    }
    void Picture(const std::string& name, int w, int h, TColor c) {
        const auto bytes = EncodeBitmapJpeg(Plain(w, h, c), 95);
        Write("graph/" + name, std::string(bytes.begin(), bytes.end()));
    }
    // The script, then "SYSTEMMESSAGE done" and a long wait; the scene is built and loaded.
    void Start(const std::string& script, const std::string& serif = "") {
        Write("text/mainscr.txt", script + "SYSTEMMESSAGE done\r\nWAIT 10000000\r\n");
        Write("text/mainsrf.txt", serif);
        adv = new TAdvMode(parent);
        Frames(2);
    }
    void Frames(int n, uint32_t msEach = 0) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(msEach);
            form.DoFrame(nullptr, 0);
        }
    }
    bool Finished() const { return SystemMessages.Count() > 0; }
    // Frames of msEach until the condition holds, at most limit of them; whether it held.
    template <typename Condition>
    bool Until(Condition condition, uint32_t msEach = 50, int limit = 400) {
        for (int i = 0; i < limit && !condition(); ++i)
            Frames(1, msEach);
        return condition();
    }
    bool RunToEnd(uint32_t msEach = 50) {
        return Until([this] { return Finished(); }, msEach);
    }
    TModeSprite& Sprite(int n) const { return *adv->SceneSprite(n); }
    TABmpSprite& Screen() const { return *form.Compositor; }
    TXcriptOperation& Op(const char* name) const { return *adv->Script.FindOperation(name); }
    // The colour at a point of a picture, each channel within a JPEG's error of the expected.
    static bool Near(const TABitmap& p, int x, int y, TColor c, int tolerance = 24) {
        const TColor got = p.GetColor(x, y);
        auto close = [&](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) <= tolerance; };
        return close(ColorRed(got), ColorRed(c)) && close(ColorGreen(got), ColorGreen(c)) &&
               close(ColorBlue(got), ColorBlue(c));
    }

    platform::ManualClock clock;
    platform::HeadlessWindow window;
    TModeForm form{window};
    TMode* parent = nullptr;
    TAdvMode* adv = nullptr;
};
