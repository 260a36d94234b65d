/*
 * Draws a message one token per call: DrawMessageToken reads at the shared cursor and either draws
 * a character or carries out an "&" code. DrawToken moves the pen and, past the right limit, lets
 * EndFullLine hang closing marks before NewLine. Ruby takes three steps: "&{" stores the reading
 * and the start point, the base characters move the pen, and "&]" makes the next drawn token place
 * the ruby over them. This state is global, so only one message can be in progress at a time.
 * WrapLines stands apart and uses none of it.
 */
#include "engine/message_text.h"

#include "engine/records.h"
#include "engine/text_draw.h"
#include "platform/arith.h"
#include "platform/cp932.h"
#include "platform/log.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

using platform::operator""_sj;

int32_t MessageCursor = 0;
int32_t MessagePenX = kMessageLineStartX;
int32_t MessagePenY = kMessageTopY;
int32_t MessageLineHeight = 0;
std::string RubyText;
int32_t RubyStartX = 0;
bool RubyPending = false;
bool InParentheses = false;
bool BacklogActive = false;

namespace {

constexpr int32_t kNewLineHeight = 24;
constexpr int32_t kLineGap = 8;
constexpr int32_t kIconAdvance = 22;
// "&N" right at this pen position does nothing.
constexpr int32_t kNewLineIgnoredAtX = 100;

// Kept inside a function so that it is built on first use, whatever the order of static
// initialisation.
MessageWaitFn& Wait() {
    static MessageWaitFn wait = [](int32_t ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    };
    return wait;
}

// Marks that may hang past a full line, singly or doubled ("……").
bool IsDoubledMark(const std::string& ch) {
    // Each entry is a single mark; EndFullLine does the pairing.
    static const std::string marks[] = {"―"_sj, "…"_sj, "！"_sj, "？"_sj, "☆"_sj};
    return std::find(std::begin(marks), std::end(marks), ch) != std::end(marks);
}

// Closing punctuation and small kana: a line never starts with them.
bool HangsSingly(const std::string& ch) {
    static const std::string singles[] = {
        "、"_sj, "。"_sj, "，"_sj, "．"_sj, "ー"_sj, "－"_sj, "）"_sj, "」"_sj, "・"_sj,
        "』"_sj, "ぁ"_sj, "ぃ"_sj, "ぅ"_sj, "ぇ"_sj, "ぉ"_sj, "っ"_sj, "ゃ"_sj, "ゅ"_sj,
        "ょ"_sj, "ゎ"_sj, "ヵ"_sj, "ん"_sj, "ァ"_sj, "ィ"_sj, "ゥ"_sj, "ェ"_sj, "ォ"_sj,
        "ッ"_sj, "ャ"_sj, "ュ"_sj, "ョ"_sj, "ヮ"_sj, "ヶ"_sj, "ン"_sj};
    return std::find(std::begin(singles), std::end(singles), ch) != std::end(singles);
}

int32_t Length(const std::string& text) {
    // Capped so that the signed 32-bit cursor can be compared with it.
    return static_cast<int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
}

// Exactly count digits of the base at 0-based position pos. Anything else (a sign, blanks, a
// short text) is refused: a loose reading let "&W-001" wait for ever.
std::optional<int32_t> ReadDigits(const std::string& text, int32_t pos, int32_t count, int base) {
    if (pos < 0 || pos + count > Length(text)) return std::nullopt;
    int32_t value = 0;
    for (int32_t i = 0; i < count; ++i) {
        const char c = text[static_cast<std::size_t>(pos + i)];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        if (digit < 0) return std::nullopt;
        // The longest number asked for is six hex digits, at most 16777215, so this cannot
        // overflow.
        value = value * base + digit;
    }
    return value;
}

void NewLine() {
    MessagePenX = kMessageLineStartX;
    // Uses the tallest font of the finished line, so it must come before the reset below: height
    // 24 plus the gap of 8 moves the pen down by 32.
    MessagePenY = platform::WrapAdd(MessagePenY, platform::WrapAdd(MessageLineHeight, kLineGap));
    MessageLineHeight = kNewLineHeight;
}

void DrawRuby(TABitmap& dest) {
    TFont& font = dest.Font;
    // The ruby borrows the canvas font. Its height is kept here and put back at the end, or the
    // rest of the message would be drawn at ruby size.
    const int32_t h = font.Height;
    font.SetSize(MessageLineHeight / 3);
    const int32_t r = -font.Height;
    int64_t y = static_cast<int64_t>(MessagePenY) - h + r + 1;
    const int32_t width = TextWidth(font, RubyText);
    int64_t x = 0;
    // Base text from 38 to 86 under a ruby 30 wide: (38 + 86) / 2 - 15 puts the ruby at 47.
    if (RubyStartX < MessagePenX) {
        // Centred over the base text, which ends where the current character starts.
        x = (static_cast<int64_t>(RubyStartX) + MessagePenX) / 2 - width / 2;
    } else {
        // The base text began on the line above: centred on its start point there.
        x = static_cast<int64_t>(RubyStartX) - width / 2;
        y -= static_cast<int64_t>(MessageLineHeight) + kLineGap;
    }
    // A ruby wider than its base near the left edge is pushed right instead of being cut off.
    x = std::max<int64_t>(x, 0);
    DrawMessageText(dest, static_cast<int32_t>(std::min<int64_t>(x, INT32_MAX)),
                    static_cast<int32_t>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX)), RubyText,
                    font.Height);
    font.Height = h;
    RubyPending = false;
}

// A character drawn past the limit of a full line, like the character that filled it.
void Hang(TABitmap& dest, const std::string& ch, int32_t yoff) {
    const int32_t height = dest.Font.Height;
    DrawMessageText(dest, MessagePenX, platform::WrapAdd(MessagePenY, yoff), ch, height);
    MessagePenX = platform::WrapAdd(MessagePenX, TextWidth(dest.Font, ch));
    // Both mark tables hold only double-byte characters, so the step is two bytes.
    MessageCursor += 2;
}

void EndFullLine(TABitmap& dest, const std::string& text, const std::string& filled, int32_t yoff) {
    // The two bytes at the cursor, read afresh on each call because Hang moves it. At the end of
    // the text this is empty and matches no mark.
    const auto next = [&] {
        return text.substr(static_cast<std::size_t>(std::min(MessageCursor, Length(text))), 2);
    };
    const std::string n = next();
    if (IsDoubledMark(n)) {
        Hang(dest, n, yoff);
        // The mark that filled the line and the one just hung already form a pair, so a third does
        // not hang.
        if (n == filled || MessageCursor >= Length(text)) return;
        if (next() == n) {
            Hang(dest, n, yoff);
            return;
        }
    } else if (HangsSingly(n)) {
        Hang(dest, n, yoff);
    }
    // The written line end right after the forced one gives no second new line.
    if (next() == "&N") MessageCursor += 2;
}

void DrawToken(TABitmap& dest, const std::string& text, const std::string& token) {
    const int32_t height = dest.Font.Height;
    MessageLineHeight = std::max(MessageLineHeight, height);
    // Smaller text is centred in the line: height 18 in a line of 24 starts 3 pixels down.
    const int32_t yoff =
        static_cast<int32_t>((static_cast<int64_t>(MessageLineHeight) - height) / 2);
    DrawMessageText(dest, MessagePenX, platform::WrapAdd(MessagePenY, yoff), token, height);
    // Must run before the pen moves, because DrawRuby takes MessagePenX as the end of the base
    // text.
    if (RubyPending) DrawRuby(dest);
    MessagePenX = platform::WrapAdd(MessagePenX, TextWidth(dest.Font, token));
    // Keeps three character heights plus 40 pixels free for hanging marks: a picture 640 wide at
    // height 24 has its limit at 640 - 72 - 40 = 528.
    const int64_t limit =
        static_cast<int64_t>(dest.Width()) - 3 * static_cast<int64_t>(height) - 40;
    if (MessagePenX <= limit) return;
    // Hanging marks need the pen still on the full line, so the new line comes after them.
    EndFullLine(dest, text, token, yoff);
    NewLine();
}

// Callers leave the cursor on the code letter with the "&" already consumed, so a text ending in
// "&W1" goes on to draw "W1".
void BadCode(char code) {
    platform::Log(std::string("Message text: the code &") + code +
                  " is not followed by its digits; drawn as text");
}

} // namespace

MessageWaitFn SetMessageWait(MessageWaitFn wait) {
    // The old function is handed back so that the caller can restore it. An empty function may be
    // set; "&W" then does not pause.
    MessageWaitFn old = std::move(Wait());
    Wait() = std::move(wait);
    return old;
}

void DrawMessageText(TABitmap& Dest, int32_t X, int32_t Y, const std::string& Text,
                     int32_t FontHeight) {
    // Stays set on the canvas font after the call, so a caller drawing at another size has to
    // restore its own height.
    Dest.Font.Height = FontHeight;
    if (BacklogActive) Dest.Font.Color = RGBColor(192, 0, 0); // and it stays so
    DrawTextStyled(tsOutline, X, Y, Text, Dest.Font, clBlack, Dest);
}

int32_t ReadRubyText(const std::string& Text, int32_t Start) {
    const int32_t length = Length(Text);
    Start = std::max(Start, 1);
    int32_t i = Start;
    // Read two bytes at a time: only character boundaries of double-byte text are tested.
    while (i <= length && Text[static_cast<std::size_t>(i - 1)] != '}')
        i += 2;
    // Without a "}" the steps of two can overshoot: for length 9 and Start 3, i ends at 11 and is
    // brought back to 10.
    const int32_t end = std::min(i, length + 1);
    RubyText.clear();
    // A longer ruby is cut to kRubyTextMax bytes, yet the returned index still lies behind all of
    // it.
    if (Start <= length)
        RubyText =
            Text.substr(static_cast<std::size_t>(Start - 1),
                        std::min<std::size_t>(static_cast<std::size_t>(end - Start), kRubyTextMax));
    return i <= length ? i + 1 : length + 1;
}

void DrawMessageIcon(TABitmap&, int32_t, int32_t, int32_t) {}

void DrawMessageToken(TABitmap& Dest, const std::string& Text) {
    const int32_t length = Length(Text);
    if (MessageCursor < 0 || MessageCursor >= length) return;
    const auto c = static_cast<unsigned char>(Text[static_cast<std::size_t>(MessageCursor)]);
    if (c != '&') {
        const int32_t size = platform::IsSjisLeadByte(c) ? 2 : 1;
        const std::string token =
            Text.substr(static_cast<std::size_t>(MessageCursor), static_cast<std::size_t>(size));
        // Moved before drawing, because a full line looks ahead from the cursor. A lone lead byte
        // at the end carries it past the length, which the check at the top treats as used up.
        MessageCursor += size;
        DrawToken(Dest, Text, token);
        return;
    }
    MessageCursor += 1;
    if (MessageCursor >= length) return;
    const char code = Text[static_cast<std::size_t>(MessageCursor)];
    const int32_t digits = MessageCursor + 1; // where a code's number starts
    TFont& font = Dest.Font;
    switch (code) {
    case '+':
        font.Height = platform::WrapAdd(font.Height, 2);
        break;
    case '-':
        // The steps differ: three "&+" undo one "&-".
        font.Height = platform::WrapSub(font.Height, 6);
        break;
    case 'B':
        // Assigned, not combined: "&U" after "&B" gives underline without bold.
        font.Style = fsBold;
        break;
    case 'F':
        font.Style = 0;
        break;
    case 'U':
        font.Style = fsUnderline;
        break;
    case '#': {
        const auto value = ReadDigits(Text, digits, 6, 16);
        if (!value) return BadCode(code);
        font.Color = static_cast<TColor>(*value); // "$BBGGRR": the last two digits are red
        // Codes with digits step over the letter and the digits themselves (1 + 6 here) and
        // return, so the single step at the end is not added.
        MessageCursor += 7;
        return;
    }
    case '$': {
        const auto value = ReadDigits(Text, digits, 2, 10);
        if (!value) return BadCode(code);
        DrawMessageIcon(Dest, MessagePenX, MessagePenY, *value);
        MessagePenX = platform::WrapAdd(MessagePenX, kIconAdvance);
        MessageCursor += 3;
        return;
    }
    case 'N':
        if (MessagePenX != kNewLineIgnoredAtX) NewLine();
        break;
    case 'V': {
        const auto value = ReadDigits(Text, digits, 2, 10);
        if (!value) return BadCode(code);
        MessageCursor += 3;
        // The number is one token, so its digits are never split over two lines.
        DrawToken(Dest, Text, std::to_string(GameProgress.MessageValue(*value)));
        return;
    }
    case '(':
        // A backlog redraw does not raise the flag, though ")" clears it in either case.
        if (!BacklogActive) InParentheses = true;
        break;
    case ')':
        InParentheses = false;
        break;
    case '{': {
        // Turns the 0-based cursor into a 1-based start behind the brace: with "{" at 5, the ruby
        // starts at 0-based 6, which is 7 here.
        const int32_t after = ReadRubyText(Text, MessageCursor + 2);
        MessageCursor = after - 1; // the "}" is consumed
        RubyStartX = MessagePenX;
        return;
    }
    case ']':
        RubyPending = true;
        break;
    case 'W': {
        const auto value = ReadDigits(Text, digits, 4, 10);
        if (!value) return BadCode(code);
        MessageCursor += 5;
        // "&W0500" holds this call for 500 ms; the cursor is already past the code.
        if (Wait()) Wait()(*value);
        return;
    }
    default:
        return; // only the "&" is consumed; the letter is read as a character next time
    }
    MessageCursor += 1;
}

void WrapLines(std::vector<std::string>& Lines, int32_t N) {
    const std::size_t n = static_cast<std::size_t>(std::max(N, 2));
    const std::string comma = "、"_sj, stop = "。"_sj;
    // Whether 0-based byte i of s starts a double-byte character, found by stepping from the
    // start: a trail byte can look like a lead byte.
    const auto startsDoubleByte = [](const std::string& s, std::size_t i) {
        std::size_t p = 0;
        while (p < i)
            p += platform::IsSjisLeadByte(static_cast<unsigned char>(s[p])) ? 2 : 1;
        return p == i && i < s.size() && platform::IsSjisLeadByte(static_cast<unsigned char>(s[i]));
    };
    std::vector<std::string> out;
    for (std::string s : Lines) {
        do {
            const std::size_t k = std::min(n, s.size());
            // Cuts one byte earlier when the last byte would be half a character: at n = 5, three
            // double-byte characters are cut after 4 bytes. As n is at least 2, the cut is at
            // least 1 and every pass uses up text.
            const std::size_t cut = (k > 0 && startsDoubleByte(s, k - 1)) ? n - 1 : n;
            std::string head = s.substr(0, std::min(cut, s.size()));
            std::string rest = s.substr(std::min(cut, s.size()));
            // Marks pulled up make the piece longer than N, by up to 4 bytes when "、。" follows the
            // cut.
            for (const std::string* mark : {&comma, &stop})
                if (rest.compare(0, 2, *mark) == 0) {
                    head += *mark;
                    rest.erase(0, 2);
                }
            if (!head.empty()) out.push_back(std::move(head));
            s = std::move(rest);
        } while (s.size() >= n);
        // What remains is shorter than n bytes and needs no cut.
        if (!s.empty()) out.push_back(std::move(s));
    }
    Lines = std::move(out);
}
