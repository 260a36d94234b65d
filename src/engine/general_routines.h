#pragma once
// Small text and number routines shared by every subsystem. Texts are CP932 bytes; the
// routines that look for a byte step over double-byte characters, whose second byte may be
// any of "\", "_" or another ASCII sign.
#include "platform/string_list.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

inline int32_t IntMax(int32_t a, int32_t b) {
    return a > b ? a : b;
}
inline int32_t IntMin(int32_t a, int32_t b) {
    return a < b ? a : b;
}
template <typename T> void SwapPointers(T*& a, T*& b) {
    std::swap(a, b);
}

// The text before the first occurrence of sep; empty when sep does not occur.
std::string StrBefore(const std::string& sep, const std::string& text);
// The text after the first byte of the first occurrence of sep; all of text when sep does not
// occur.
std::string StrAfter(const std::string& sep, const std::string& text);
// "_" becomes a blank, then "%" becomes "/", leaving double-byte characters whole.
std::string UnescapeText(const std::string& text);

// "a".."z" become "A".."Z", byte by byte, the trail bytes of double-byte characters
// included: both sides of every comparison the game makes are folded so, and match; nothing
// else changes.
std::string UpperAscii(std::string_view text);

// Line k (0-based) of the unescaped text plus ten blanks, wrapped into pieces of 10 bytes;
// empty for a line that is not there.
std::string WrappedLine(const std::string& text, int32_t k);

// Field index (0-based) of text split at sep, after trimming blanks and control bytes (and,
// for a blank sep, reducing blank runs to one); an index past the last separator gives the
// last field, a negative index an empty text.
std::string GetField(const std::string& sep, const std::string& text, int32_t index);

// Splits text into list with the runtime's delimited-text reading (sep, double quotes;
// blanks and control bytes separate fields too) and returns the number of fields. With an empty
// text or a sep of code 0 it returns 0 and leaves list as it was.
int32_t SplitDelimited(const std::string& text, char sep, platform::StringList& list);
