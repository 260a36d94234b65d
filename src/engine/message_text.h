#pragma once
// The message window's typewriter: one character or inline code of a message per call, drawn at
// a moving pen onto the window's picture in the picture's own canvas font. Inline codes start
// with "&": font changes, numbers from the progress record, new lines, ruby over words, pauses.
// A full line ends by the Japanese rules: closing punctuation and small kana hang past the limit.
#include "engine/bitmap.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The renderer's state, one set for the whole run. A message start sets the cursor to 0 and the
// pen to (38, 18); the font, line height, ruby and parenthesis state carry over.
extern int32_t MessageCursor; // bytes of the message consumed
extern int32_t MessagePenX;
extern int32_t MessagePenY;
extern int32_t MessageLineHeight; // the tallest font height of the current line
extern std::string RubyText;      // at most 64 bytes
extern int32_t RubyStartX;
extern bool RubyPending;
extern bool InParentheses;
extern bool BacklogActive; // text is redrawn from the backlog, in dark red

constexpr int32_t kMessageLineStartX = 38;
constexpr int32_t kMessageTopY = 18;
constexpr std::size_t kRubyTextMax = 64;

// Consumes and handles one token of Text at MessageCursor; nothing once the text is used up.
void DrawMessageToken(TABitmap& Dest, const std::string& Text);
// Outlined text (black edge) in the canvas font at FontHeight; dark red while BacklogActive.
void DrawMessageText(TABitmap& Dest, int32_t X, int32_t Y, const std::string& Text,
                     int32_t FontHeight);
// Reads a ruby text from Start (1-based) up to the next "}" at an even distance from Start;
// answers the 1-based index just after that "}" (just after the end when there is none).
int32_t ReadRubyText(const std::string& Text, int32_t Start);
// Room only: the "$" code reserves its space, nothing is drawn.
void DrawMessageIcon(TABitmap& Dest, int32_t X, int32_t Y, int32_t IconNumber);

// Rewraps every line at N bytes without splitting a double-byte character; a piece never starts
// with the "、" or "。" that the cut would put there, and empty lines disappear. N below 2 is
// taken as 2, where the wrap could never end.
void WrapLines(std::vector<std::string>& Lines, int32_t N);

// How the "&W" code waits (milliseconds). The game sleeps the main thread; tests record it.
using MessageWaitFn = std::function<void(int32_t)>;
MessageWaitFn SetMessageWait(MessageWaitFn wait);
