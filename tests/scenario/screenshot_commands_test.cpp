/*
 * Runs short scripts in a scene on a hand-driven clock and looks at the JPEG files that
 * SAVESCREENSHOT and dialogue pages leave in the Save folder. A test writes its pictures first,
 * then starts the scene, steps frames until the marker message or a page's click wait, and checks
 * files, pixels or the log. Scenes share global state such as SystemMessages and ClickCount, so a
 * test that starts several must free the scene and clear the messages between rounds.
 */
#include "engine/picture_io.h"
#include "platform/memory_stream.h"
#include "scenario/screenshot_commands.h"
#include "scene_fixture.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

namespace fs = std::filesystem;

class ScreenshotCommands : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        Picture("pic00001.jpg", 800, 600, RGBColor(200, 40, 40));
    }
    // The picture in a written file, or an empty one.
    TABitmap Written(const std::string& rel) const {
        // If the file cannot be loaded, the decode is skipped and p stays as constructed, so a
        // missing screenshot shows up as a wrong width in the caller.
        TABitmap p;
        platform::MemoryStream file;
        std::string error;
        if (file.LoadFromFile(root_ / rel))
            DecodeIntoBitmap(platform::PictureKind::Jpeg, file.Bytes(), p, error);
        return p;
    }
    // The screenshots written in the game folder or beside it.
    std::vector<std::string> Screenshots() const {
        std::vector<std::string> found;
        auto keep = [&](const fs::path& p) {
            const std::string name = p.filename().string();
            // Searching from position 0 makes this a prefix test. The two bare names catch a path
            // that escaped: "SSS../x.jpg" has the file name x.jpg, and "SSSa/b.jpg" has b.jpg.
            if (name.rfind("SSS", 0) == 0 || name == "x.jpg" || name == "b.jpg")
                found.push_back(p.string());
        };
        for (const auto& e : fs::recursive_directory_iterator(root_))
            keep(e.path());
        // One level only, so files inside the game folder are not counted twice.
        for (const auto& e : fs::directory_iterator(root_.parent_path()))
            keep(e.path());
        return found;
    }
};

TEST_F(ScreenshotCommands, SavesTheFrameOnScreenMakingItsFolder) {
    // SetUp has already made this folder, so it must go for the command to have one to create.
    fs::remove_all(root_ / "Save");
    Start("DRAWFADEBG 1 255 255 0\r\nWAIT 10\r\nSAVESCREENSHOT 7\r\n");
    EXPECT_TRUE(RunToEnd());
    const TABitmap shot = Written("Save/SSS7.jpg");
    ASSERT_EQ(shot.Width(), 800);
    EXPECT_EQ(shot.Height(), 600);
    // The colour has been through JPEG twice by now, once as the picture and once as the
    // screenshot, hence a tolerant comparison.
    EXPECT_TRUE(Near(shot, 400, 300, RGBColor(200, 40, 40)));
}

TEST_F(ScreenshotCommands, NamesThatWouldLeaveTheFolderWriteNothing) {
    for (const char* name : {"../x", "..\\x", "a/b", "/tmp/x", "c:x", "\x81/x"}) {
        Start(std::string("SAVESCREENSHOT ") + name + "\r\n");
        // A refused name must not stop the script: the marker after it still has to arrive.
        EXPECT_TRUE(RunToEnd()) << name;
        adv->Free();
        // A marker left over from this round would make the next RunToEnd succeed at once.
        SystemMessages.Clear();
    }
    EXPECT_EQ(Screenshots(), std::vector<std::string>{});
    EXPECT_NE(log_.find("Screenshot: refused the name ../x"), std::string::npos);
}

// Dots stay inside the one name after "SSS"; a name fills a whole script field.
TEST_F(ScreenshotCommands, NamesWithDotsAreWrittenInTheSaveFolder) {
    const std::string longName(64, 'n');
    for (const std::string& name : {std::string(".."), std::string("v1.2"), longName}) {
        Start("SAVESCREENSHOT " + name + "\r\n");
        EXPECT_TRUE(RunToEnd()) << name;
        adv->Free();
        SystemMessages.Clear();
        // The name ".." gives "SSS...jpg", an ordinary file name with no parent step in it.
        EXPECT_EQ(Written("Save/SSS" + name + ".jpg").Width(), 800) << name;
    }
    EXPECT_EQ(Screenshots().size(), 3u);
}

// The fourth tab-separated field names the thumbnail: "@SS_ev01" becomes SSSev01s.jpg, a quarter
// of the 800 by 600 frame each way.
TEST_F(ScreenshotCommands, ADialoguePageLeavesTheEventThumbnail) {
    Start("DRAWFADEBG 1 255 255 0\r\nWAIT 10\r\nDISPLAYMSGG 1\r\nDISPLAYMSGG 2\r\n",
          "1\t\t\t@SS_ev01\tfirst\r\n2\t\t\t@SS_../up\tsecond\r\n");
    ASSERT_TRUE(Until([] { return ClickCount == 1; }));
    EXPECT_FALSE(fs::exists(root_ / "Save/SSSev01s.jpg")) << "taken when the page is read";
    adv->BackgroundClick();
    // ClickCount was already 1 on the first page, so the line number is needed to tell that the
    // second has come up.
    ASSERT_TRUE(Until([] { return GameState.SerifLine == 1 && ClickCount == 1; }));
    const TABitmap thumbnail = Written("Save/SSSev01s.jpg");
    EXPECT_EQ(thumbnail.Width(), 200);
    EXPECT_EQ(thumbnail.Height(), 150);
    adv->BackgroundClick();
    EXPECT_TRUE(RunToEnd());
    EXPECT_FALSE(fs::exists(root_ / "up s.jpg"));
    EXPECT_FALSE(fs::exists(root_ / "ups.jpg"));
    EXPECT_NE(log_.find("refused the name ../up"), std::string::npos);
}

// The thumbnail is the frame shrunk by averaging: against the frame's box-filtered mean it errs
// no more than JPEG itself does on that mean at the thumbnail's quality, give or take the
// rounding of a mean, both at its worst pixel and on average.
TEST_F(ScreenshotCommands, TheEventThumbnailIsTheFrameShrunkByAveraging) {
    // Replaces the flat picture from SetUp, which would look the same however it was shrunk.
    const auto photo = EncodeBitmapJpeg(Photo(800, 600), 95);
    Write("graph/pic00001.jpg", std::string(photo.begin(), photo.end()));
    Start("DRAWFADEBG 1 255 255 0\r\nWAIT 10\r\nDISPLAYMSGG 1\r\n", "1\t\t\t@SS_ev01\tfirst\r\n");
    ASSERT_TRUE(Until([] { return ClickCount == 1; }));
    Frames(1);
    // Copied before the click, since the click is what leads to the thumbnail. Shrinking by 4
    // turns 800 by 600 into 200 by 150.
    const TABitmap want = BoxShrunk(adv->Compositor->BackBuffer, 4);
    adv->BackgroundClick();
    ASSERT_TRUE(Until([this] { return fs::exists(root_ / "Save/SSSev01s.jpg"); }));
    TABitmap jpegOfWant;
    std::string error;
    // Encoding the reference at the screenshot quality measures what JPEG alone costs.
    ASSERT_TRUE(DecodeIntoBitmap(platform::PictureKind::Jpeg,
                                 EncodeBitmapJpeg(want, kScreenshotJpegQuality), jpegOfWant,
                                 error));
    const TABitmap thumbnail = Written("Save/SSSev01s.jpg");
    ASSERT_EQ(thumbnail.Width(), 200);
    ASSERT_EQ(thumbnail.Height(), 150);
    struct Error {
        int largest = 0;
        double mean = 0;
    };
    auto errorOf = [&](const TABitmap& got) {
        Error e;
        for (int y = 0; y < want.Height(); ++y)
            for (int x = 0; x < want.Width(); ++x)
                for (int c = 0; c < 3; ++c) {
                    const int d = std::abs(At(got, x, y)[c] - At(want, x, y)[c]);
                    e.largest = std::max(e.largest, d);
                    e.mean += d;
                }
        // The sum covers three channels, so it is divided by 200 * 150 * 3 = 90000 samples.
        e.mean /= want.Width() * want.Height() * 3.0;
        return e;
    };
    const Error jpeg = errorOf(jpegOfWant), got = errorOf(thumbnail);
    EXPECT_LE(got.largest, jpeg.largest + 1);
    EXPECT_LE(got.mean, jpeg.mean + 0.5) << "JPEG alone errs " << jpeg.mean;
}

// A damaged loose script or dialogue list: every statement runs or ends, nothing crashes.
TEST_F(ScreenshotCommands, DamagedScriptsAndDialogueListsRunOn) {
    const char* commands[] = {"DRAWBG",         "DRAWTRANSBG", "DRAWFADEBG",     "DRAWFADESS",
                              "DRAWFADESTD",    "DRAWTEXT",    "TRANS2OFF",      "ERASESPR",
                              "ERASEMSG",       "FADE",        "MOVESPR",        "SETSPRITEXY",
                              "SETMESFRMXY",    "SCREENSHAKE", "SCREENFLASH",    "CROSSFADEBG",
                              "HIDEFRAME",      "SHOWFRAME",   "ERASESPRSTDALL", "FADEERASESTDALL",
                              "SAVESCREENSHOT", "DISPLAYMSGG"};
    const char* arguments[] = {"",   "-1",  "x",     "#",     "99999999999", "-2147483648",
                               "19", "23",  "4",     "..\\a", "a/b",         "\x81",
                               "0",  "255", "00000", "2000",  "@SS",         "\xff\xfe"};
    // The fixed seed repeats the same draws on every run, so a failure can be reproduced.
    std::mt19937 draws(7);
    auto pick = [&](std::size_t n) { return static_cast<int>(draws() % n); };
    std::string script, serif;
    for (int line = 0; line < 300; ++line) {
        script += commands[pick(std::size(commands))];
        // Between 0 and 6 arguments, so commands get too few as well as too many.
        for (int a = pick(7); a > 0; --a)
            script += std::string(" ") + arguments[pick(std::size(arguments))];
        script += "\r\n";
        // Only the numbers 0 to 3 are drawn for 300 rows, so duplicates are certain.
        serif += std::to_string(pick(4)) + "\t" + arguments[pick(std::size(arguments))] + "\t\t" +
                 arguments[pick(std::size(arguments))] + "\t&N\x82\r\n";
    }
    Start(script, serif);
    // Clicks after every frame because a dialogue page waits for one, which RunToEnd would not
    // give. The limit is 20000 frames of 37, or 740000 on the clock.
    for (int i = 0; i < 20000 && !Finished(); ++i) {
        Frames(1, 37);
        adv->BackgroundClick();
    }
    EXPECT_TRUE(Finished());
}

} // namespace
