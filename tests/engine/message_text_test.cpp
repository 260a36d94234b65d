#include "engine/message_text.h"

#include "engine/records.h"
#include "engine/text_draw.h"
#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using platform::operator""_sj;

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// Cursor and pen after one call.
struct Step {
    int32_t cursor, x, y;
    bool operator==(const Step& o) const { return cursor == o.cursor && x == o.x && y == o.y; }
};
std::ostream& operator<<(std::ostream& os, const Step& s) {
    return os << "{" << s.cursor << "," << s.x << "," << s.y << "}";
}

// A message window 800 pixels wide with the game's font at height 20: half-width characters
// advance 10, full-width ones 20, and a line is full once the pen passes 800 - 60 - 40 = 700,
// which the 34th full-width character from x 38 does.
class MessageTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Reset();
        oldWait = SetMessageWait([this](int32_t ms) { waits.push_back(ms); });
    }
    // A blank transparent window and a fresh renderer state.
    void Reset() {
        waits.clear();
        window.SetSize(800, 160);
        window.Fill(30, 60, 90, 0);
        window.Font.Name = "ＭＳ ゴシック"_sj;
        window.Font.Height = 20;
        window.Font.Color = clWhite;
        window.Font.Style = 0;
        MessageLineHeight = 0;
        RubyPending = false;
        InParentheses = false;
        BacklogActive = false;
        StartMessage();
    }
    void TearDown() override {
        SetMessageWait(oldWait);
        BacklogActive = false;
        InParentheses = false;
        RubyPending = false;
    }

    static void StartMessage() {
        MessageCursor = 0;
        MessagePenX = kMessageLineStartX;
        MessagePenY = kMessageTopY;
    }

    // Cursor and pen after each call, until the text is used up.
    std::vector<Step> Type(const std::string& text) {
        std::vector<Step> steps;
        while (MessageCursor < static_cast<int32_t>(text.size()) && steps.size() < 1000) {
            DrawMessageToken(window, text);
            steps.push_back({MessageCursor, MessagePenX, MessagePenY});
        }
        return steps;
    }

    // The box of changed pixels within rows [top, bottom).
    struct Box {
        int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
        bool Empty() const { return right < 0; }
    };
    Box InkIn(int top, int bottom) const {
        Box b;
        for (int y = std::max(top, 0); y < std::min(bottom, window.Height()); ++y)
            for (int x = 0; x < window.Width(); ++x)
                if (window.GetAlpha(x, y) != 255) {
                    b.left = std::min(b.left, x);
                    b.right = std::max(b.right, x);
                    b.top = std::min(b.top, y);
                    b.bottom = std::max(b.bottom, y);
                }
        return b;
    }

    TABitmap window;
    std::vector<int32_t> waits;
    MessageWaitFn oldWait;
};

TEST_F(MessageTextTest, InlineCodesConsumeTheirBytesAndMoveThePen) {
    GameProgress.MessageValue(5) = 1234;
    const struct {
        std::string text;
        std::vector<Step> steps;
    } cases[] = {
        {"&+ab", {{2, 38, 18}, {3, 49, 18}, {4, 60, 18}}}, // height 22: 11 a character
        {"a&", {{1, 48, 18}, {2, 48, 18}}},                // a final "&" draws nothing
        {"&xy", {{1, 38, 18}, {2, 48, 18}, {3, 58, 18}}},  // an unknown code is a character
        {"&#0000FFa", {{8, 38, 18}, {9, 48, 18}}},
        {"&$07a", {{4, 60, 18}, {5, 70, 18}}},
        {"&V05", {{4, 78, 18}}}, // "1234"
        {"&W0120a", {{6, 38, 18}, {7, 48, 18}}},
        {"&B&U&Fa", {{2, 38, 18}, {4, 38, 18}, {6, 38, 18}, {7, 48, 18}}},
        {"&(&)", {{2, 38, 18}, {4, 38, 18}}},
        // The ruby group is consumed through its "}"; the base text follows.
        {"&{" + "かな"_sj + "}" + "漢"_sj + "&]" + "字"_sj,
         {{7, 38, 18}, {9, 58, 18}, {11, 58, 18}, {13, 78, 18}}},
        // Numbers that are not exactly their digits: only the "&" goes, the rest is text.
        {"&W-01", {{1, 38, 18}, {2, 48, 18}, {3, 58, 18}, {4, 68, 18}, {5, 78, 18}}},
        {"&V5", {{1, 38, 18}, {2, 48, 18}, {3, 58, 18}}},
        {"&#12345",
         {{1, 38, 18},
          {2, 48, 18},
          {3, 58, 18},
          {4, 68, 18},
          {5, 78, 18},
          {6, 88, 18},
          {7, 98, 18}}},
        // New lines: the line's tallest height (20) + 8, then 24 + 8.
        {"a&Nb&N", {{1, 48, 18}, {3, 38, 46}, {4, 48, 46}, {6, 38, 78}}},
        // Right at pen x 100 "&N" does nothing.
        {"&$00aaaa&Nb",
         {{4, 60, 18},
          {5, 70, 18},
          {6, 80, 18},
          {7, 90, 18},
          {8, 100, 18},
          {10, 100, 18},
          {11, 110, 18}}},
    };
    for (const auto& c : cases) {
        Reset();
        SCOPED_TRACE(platform::SjisToUtf8(c.text));
        EXPECT_EQ(Type(c.text), c.steps);
    }
    Reset();
    Type("&#0000FFa&+&+&-&Ux");
    EXPECT_EQ(window.Font.Color, RGBColor(255, 0, 0)); // the last two digits are red
    EXPECT_EQ(window.Font.Height, 18);
    EXPECT_EQ(window.Font.Style, fsUnderline);
    Reset();
    Type("&W0120&W9999");
    EXPECT_EQ(waits, (std::vector<int32_t>{120, 9999}));
}

TEST_F(MessageTextTest, ParenthesesAndBacklogFlags) {
    Type("&(");
    EXPECT_TRUE(InParentheses);
    StartMessage();
    Type("&)");
    EXPECT_FALSE(InParentheses);
    BacklogActive = true;
    StartMessage();
    Type("&(" + "資"_sj);
    EXPECT_FALSE(InParentheses);
    // Backlog text is dark red, and the colour stays on the font.
    EXPECT_EQ(window.Font.Color, RGBColor(192, 0, 0));
    bool darkRed = false;
    for (int y = 18; y < 38; ++y)
        for (int x = 38; x < 58; ++x)
            darkRed |= window.GetColor(x, y) == RGBColor(192, 0, 0);
    EXPECT_TRUE(darkRed);
}

TEST_F(MessageTextTest, FullLinesBreakByTheJapaneseRules) {
    const std::string full = Repeat("あ"_sj, 34); // the 34th character fills the line
    const struct {
        const char* what;
        std::string text;
        std::vector<Step> tail; // the steps from the 34th character on
    } cases[] = {
        {"no hanging", full + "い"_sj, {{68, 38, 46}, {70, 58, 46}}},
        {"a stop hangs past the limit", full + "。"_sj + "い"_sj, {{70, 38, 46}, {72, 58, 46}}},
        {"small kana hang", full + "ょ"_sj + "い"_sj, {{70, 38, 46}, {72, 58, 46}}},
        {"a doubled mark hangs whole", full + "……"_sj + "い"_sj, {{72, 38, 46}, {74, 58, 46}}},
        {"a single mark hangs", full + "！"_sj + "い"_sj, {{70, 38, 46}, {72, 58, 46}}},
        {"a mark at the end", full + "？"_sj, {{70, 38, 46}}},
        {"the written new line is taken once", full + "&Nい"_sj, {{70, 38, 46}, {72, 58, 46}}},
        {"after a hung stop too", full + "、&Nい"_sj, {{72, 38, 46}, {74, 58, 46}}},
        // A doubled mark ends the line at once, so a written new line still follows.
        {"doubled mark then new line", full + "……&N"_sj, {{72, 38, 46}, {74, 38, 78}}},
    };
    for (const auto& c : cases) {
        Reset();
        SCOPED_TRACE(c.what);
        const std::vector<Step> steps = Type(c.text);
        ASSERT_GE(steps.size(), 34u);
        EXPECT_EQ(steps[32], (Step{66, 698, 18}));
        EXPECT_EQ(std::vector<Step>(steps.begin() + 33, steps.end()), c.tail);
    }
    // The line-filling character is itself the mark: the pair is complete with one more.
    Reset();
    const std::vector<Step> steps = Type(Repeat("あ"_sj, 33) + "………"_sj + "い"_sj);
    EXPECT_EQ(std::vector<Step>(steps.begin() + 33, steps.end()),
              (std::vector<Step>{{70, 38, 46}, {72, 58, 46}, {74, 78, 46}}));
}

TEST_F(MessageTextTest, TallerFontsRaiseTheLineAndCentreSmallerText) {
    // "&+" twice: height 24 on a line that also holds height 20 text.
    Type("a&+&+b&-c&N");
    EXPECT_EQ(window.Font.Height, 18);
    EXPECT_EQ(MessagePenY, 18 + 24 + 8);
    EXPECT_EQ(MessageLineHeight, 24);
    // The limit follows the font: at height 24 the line is full past 800 - 72 - 40 = 688.
    Reset();
    window.Font.Height = 24;
    const std::vector<Step> steps = Type(Repeat("あ"_sj, 28) + "い"_sj);
    EXPECT_EQ(steps[26], (Step{54, 686, 18}));
    EXPECT_EQ(steps[27], (Step{56, 38, 18 + 24 + 8}));
}

TEST_F(MessageTextTest, RubyIsCentredOverItsBaseText) {
    // Base "漢字" runs from 38 to 78; the ruby font is 20 div 3 = 6 points (8 pixels), so
    // "かな" is 16 wide and starts at 58 - 8 = 50; its top is 18 - 20 + 8 + 1 = 7.
    Type("&{"_sj + "かな}漢字&]x"_sj);
    EXPECT_FALSE(RubyPending);
    const Box ruby = InkIn(0, 17);
    ASSERT_FALSE(ruby.Empty());
    EXPECT_GE(ruby.left, 49);
    EXPECT_LE(ruby.right, 50 + 16);
    EXPECT_GE(ruby.top, 6);
    EXPECT_LE(ruby.bottom, 16);
}

TEST_F(MessageTextTest, RubyOfBaseTextThatWrappedGoesOneLineUpAtItsStart) {
    // The base text starts at 698 on the first line and ends on the second; the ruby is
    // centred on 698 and moved up by the line height (24) + 8. At 8 points the ruby is 11
    // pixels: 24 wide from 686, top 50 - 20 + 11 + 1 - 32 = 10, above the first line's text.
    MessageLineHeight = 24;
    Type(Repeat("あ"_sj, 33) + "&{かな}漢字&]x"_sj);
    EXPECT_EQ(MessagePenY, 50);
    const Box ruby = InkIn(0, 17);
    ASSERT_FALSE(ruby.Empty());
    EXPECT_GE(ruby.left, 685);
    EXPECT_LE(ruby.right, 686 + 24);
    EXPECT_GE(ruby.top, 9);
}

TEST_F(MessageTextTest, RubyStaysPendingIntoTheNextMessageAndIsKeptOnScreen) {
    Type("&{"_sj + Repeat("か"_sj, 12) + "}漢&]"_sj);
    EXPECT_TRUE(RubyPending);
    StartMessage();
    MessagePenY = 80;
    Type("x");
    EXPECT_FALSE(RubyPending);
    // The base started at 38, the new message's pen: the ruby goes one line up (to 41) and,
    // 96 wide, centred on 38: x below 0 becomes 0.
    const Box ruby = InkIn(40, 78);
    ASSERT_FALSE(ruby.Empty());
    EXPECT_LE(ruby.left, 1);
    EXPECT_EQ(window.Font.Height, 20); // the ruby font gave its height back
}

TEST_F(MessageTextTest, BrokenTextAndStateStayInsideTheWindow) {
    const std::string texts[] = {"&",
                                 "&{",
                                 "&{}",
                                 "&V99",
                                 "&W",
                                 "\x81",
                                 "a\x81",
                                 "&#zzzzzz",
                                 "&$-1",
                                 "&N&N&N&N&N&N&N&N&N",
                                 "&{\x81}x&]y",
                                 Repeat("&+", 300) + "a",
                                 Repeat("&-", 300) + "a"};
    const int32_t pens[][2] = {{38, 18}, {INT32_MAX - 3, INT32_MAX - 3}, {INT32_MIN, INT32_MIN}};
    for (const std::string& text : texts)
        for (const auto& pen : pens) {
            Reset();
            MessagePenX = pen[0];
            MessagePenY = pen[1];
            RubyPending = true;
            const std::vector<Step> steps = Type(text);
            EXPECT_LE(steps.size(), text.size());
            EXPECT_GE(MessageCursor, static_cast<int32_t>(text.size())); // a cut character counts 2
        }
}

TEST(ReadRubyText, StopsAtAnEvenDistanceAndKeepsSixtyFourBytes) {
    const struct {
        std::string text;
        int32_t start, after;
        std::string ruby;
    } cases[] = {
        {"&{ab}x", 3, 6, "ab"},
        {"&{" + "よみ"_sj + "}x", 3, 8, "よみ"_sj},
        // A "}" at an odd distance is not seen: the ruby runs to the end.
        {"&{abc}x", 3, 8, "abc}x"},
        {"&{", 3, 3, ""},
        {"&{" + Repeat("a", 70) + "}", 3, 74, Repeat("a", 64)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadRubyText(c.text, c.start), c.after) << c.text;
        EXPECT_EQ(RubyText, c.ruby) << c.text;
    }
}

TEST(WrapLines, CutsByBytesWithoutSplittingCharacters) {
    const std::string twelve = Repeat("資"_sj, 12);
    const struct {
        const char* what;
        std::vector<std::string> in;
        int32_t n;
        std::vector<std::string> out;
    } cases[] = {
        {"twelve characters at 10",
         {twelve},
         10,
         {Repeat("資"_sj, 5), Repeat("資"_sj, 5), Repeat("資"_sj, 2)}},
        {"a lead byte at the cut",
         {"a" + Repeat("資"_sj, 11)},
         10,
         {"a" + Repeat("資"_sj, 4), Repeat("資"_sj, 5), Repeat("資"_sj, 2)}},
        {"a comma joins the piece before",
         {Repeat("資"_sj, 5) + "、"_sj + "資資"_sj},
         10,
         {Repeat("資"_sj, 5) + "、"_sj, "資資"_sj}},
        {"comma then stop",
         {Repeat("資"_sj, 5) + "、。"_sj + "資"_sj},
         10,
         {Repeat("資"_sj, 5) + "、。"_sj, "資"_sj}},
        {"empty lines go", {"", "abc", ""}, 10, {"abc"}},
        {"single bytes",
         {"abcdefghijklmnopqrstuvwxyz"},
         10,
         {"abcdefghij", "klmnopqrst", "uvwxyz"}},
        // "日" is 93 FA: its trail byte lies in the lead-byte range.
        {"a trail byte that looks like a lead byte",
         {Repeat("日"_sj, 5) + "a"},
         10,
         {Repeat("日"_sj, 5), "a"}},
        {"a width below 2 still ends", {"資a"_sj}, 1, {"資"_sj, "a"}},
        {"a width of 0 still ends", {"ab"}, 0, {"ab"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines = c.in;
        WrapLines(lines, c.n);
        EXPECT_EQ(lines, c.out) << c.what;
    }
}

// A message window's worth of text for a person to look at, when asked to.
TEST_F(MessageTextTest, SampleForTheEye) {
    const char* path = std::getenv("TOLVEK_MESSAGE_SAMPLE");
    if (!path) GTEST_SKIP() << "set TOLVEK_MESSAGE_SAMPLE to a file name to write the sample";
    GameProgress.MessageValue(1) = 1942;
    MessageLineHeight = 24;
    Type("「&{ひょうご}兵庫&]の港から、&V01年の春に&#00FFFF出航&#FFFFFFする。&N"
         "&Bこれは太字&F、&+&+大きな字&-&-小さな字&+&+&+&+、そして&U下線&F。"
         "長い行はここで折り返して、句読点は行末にぶら下がる。……そうだ！」"_sj);
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << window.Width() << " " << window.Height() << "\n255\n";
    for (int y = 0; y < window.Height(); ++y)
        for (int x = 0; x < window.Width(); ++x) {
            uint8_t r, g, b;
            window.GetRGB(x, y, r, g, b);
            out.put(static_cast<char>(r)).put(static_cast<char>(g)).put(static_cast<char>(b));
        }
}

} // namespace
