/*
 * Pins down the string helpers that cut up script and table text, mostly through tables of input
 * and expected output. The text is Shift-JIS, where the second byte of a character can equal a
 * separator such as a backslash or underscore, so the helpers must step over whole characters.
 * Splitting also has rules of its own for blanks, quotes and trailing separators, and callers
 * depend on what comes back for empty text or an index out of range.
 */
#include "engine/general_routines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

// Blanks and control bytes end a field as the separator does, but they make no empty fields:
// "a,,b," gives four fields, while "1\t2\t\t3" split at tabs gives three. A separator at the very
// end adds an empty field unless blanks follow it.
TEST(SplitDelimited, FollowsTheRuntimeReading) {
    struct Case {
        const char* name;
        // A std::string, so that one case can carry bytes behind a zero byte. The control byte
        // case is written as two literals because \x01b would be read as a single escape.
        std::string text;
        char sep;
        Fields fields;
    } cases[] = {
        {"empty field and trailing sep", "a,,b,", ',', {"a", "", "b", ""}},
        {"blanks split and vanish", "1, 2 3", ',', {"1", "2", "3"}},
        {"leading and trailing blanks", " \t a , b \r", ',', {"a", "b"}},
        {"leading sep", ",a", ',', {"", "a"}},
        {"only a sep", ",", ',', {"", ""}},
        {"sep then blanks at the end", "a, ", ',', {"a"}},
        {"quotes keep seps and blanks", "\"a, b\",c", ',', {"a, b", "c"}},
        {"doubled quotes stand for one", "\"say \"\"hi\"\"\",x", ',', {"say \"hi\"", "x"}},
        {"empty quoted field", "\"\",x", ',', {"", "x"}},
        {"text after a closing quote is a field", "\"ab\"cd", ',', {"ab", "cd"}},
        {"unterminated quote loses its last byte", "\"abc", ',', {"ab"}},
        {"a quote inside a field is plain", "a\"b,c", ',', {"a\"b", "c"}},
        {"control bytes separate",
         "a\x01"
         "b",
         ',',
         {"a", "b"}},
        {"text ends at a zero byte", std::string("a,b\0,c", 6), ',', {"a", "b"}},
        // ソ is 0x83 0x5C and ダ 0x83 0x5F: their trail bytes must not end a field.
        {"trail byte equal to the sep", "\x83\x5C\\x", '\\', {"\x83\x5C", "x"}},
        {"trail byte equal to an underscore sep",
         "\x83\x5F_\x83\x5F",
         '_',
         {"\x83\x5F", "\x83\x5F"}},
        {"double-byte name with a blank after it",
         "\x83\x5C\x83\x5F \x82\xA0,1",
         ',',
         {"\x83\x5C\x83\x5F", "\x82\xA0", "1"}},
        {"lone lead byte at the end", "a,\x83", ',', {"a", "\x83"}},
        // A lead byte takes only a byte that can trail it: the sep, a blank or a quote after
        // it ends the field.
        {"lone lead byte before the sep", "a\x83,b", ',', {"a\x83", "b"}},
        {"lone lead byte before a blank", "a\x83 b", ',', {"a\x83", "b"}},
        {"lone lead byte before the closing quote", "\"a\x83\",b", ',', {"a\x83", "b"}},
        {"tab separated", "1\t2\t\t3", '\t', {"1", "2", "3"}},
    };
    for (const auto& c : cases) {
        platform::StringList list;
        // An old entry shows that the split replaces the contents of the list instead of adding to
        // them.
        list.Add("stale");
        // The return value is the number of fields now in the list.
        EXPECT_EQ(SplitDelimited(c.text, c.sep, list), static_cast<int32_t>(c.fields.size()))
            << c.name;
        EXPECT_EQ(list.Strings, c.fields) << c.name;
    }
}

TEST(SplitDelimited, EmptyTextOrZeroSepLeavesTheListAlone) {
    // A caller that ignores the 0 would go on with the previous row, as the list is cleared only
    // once there is text and a separator to work with.
    platform::StringList list;
    list.Add("previous row");
    EXPECT_EQ(SplitDelimited("", ',', list), 0);
    EXPECT_EQ(SplitDelimited("a,b", '\0', list), 0);
    EXPECT_EQ(list.Strings, Fields{"previous row"});
    EXPECT_EQ(SplitDelimited("   ", ',', list), 0); // blanks only: cleared, no field
    EXPECT_TRUE(list.Strings.empty());
}

// An index past the end answers the last field, so 5 in "a,b,c" gives "c", and a negative one
// answers an empty string. The outer blanks are trimmed first, yet an empty field between two
// commas still counts.
TEST(GetField, PicksFieldsAfterTrimming) {
    struct Case {
        std::string sep, text;
        int32_t index;
        std::string field;
    } cases[] = {
        {",", "a,b,c", 0, "a"},        {",", "a,b,c", 1, "b"},
        {",", "a,b,c", 5, "c"},        {",", "a,b,c", -1, ""},
        {" ", "  x   y ", 1, "y"},     {" ", "  x   y ", 0, "x"},
        {",", " a,,b\r\n", 1, ""},     {",", "\t,z", 0, ""},
        {"\\", "\x83\x5C\\b", 1, "b"}, // ソ's trail byte is no separator
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetField(c.sep, c.text, c.index), c.field) << c.text << " #" << c.index;
}

TEST(StrBeforeAfter, SplitAtTheFirstSeparator) {
    // Without a separator the two halves differ: StrBefore gives nothing and StrAfter the whole
    // text.
    EXPECT_EQ(StrBefore(":", "abcd"), "");
    EXPECT_EQ(StrAfter(":", "abcd"), "abcd");
    EXPECT_EQ(StrBefore(":", "ab:cd:e"), "ab");
    EXPECT_EQ(StrAfter(":", "ab:cd:e"), "cd:e");
    EXPECT_EQ(StrAfter("::", "ab::cd"), ":cd"); // from after the separator's first byte
    // The first backslash byte belongs to the double-byte character, so the cut is made at the
    // second.
    EXPECT_EQ(StrBefore("\\", "\x83\x5Cx\\y"), "\x83\x5Cx");
    EXPECT_EQ(StrAfter("", "ab"), "ab");
}

// An underscore becomes a blank and a percent sign a slash, except where the byte is the second
// half of a character.
TEST(UnescapeText, ReplacesSingleByteSignsOnly) {
    EXPECT_EQ(UnescapeText("a_b%c"), "a b/c");
    EXPECT_EQ(UnescapeText("\x83\x5F_%"), "\x83\x5F /"); // ダ keeps its trail byte
    EXPECT_EQ(UnescapeText("__"), "  ");
}

// The text is unescaped, gets ten blanks appended and is then cut every ten bytes. "ABC" becomes
// 13 bytes, so piece 0 has ten bytes and piece 1 the last three blanks; twelve double-byte
// characters become 34 bytes, so piece 3 holds four blanks.
TEST(WrappedLine, CutsTheBlankPaddedTextIntoTenBytePieces) {
    std::string twelve; // 日 twelve times: its trail byte lies in the lead-byte range
    for (int i = 0; i < 12; ++i)
        twelve += "\x93\xFA";
    struct Case {
        std::string text;
        int32_t k;
        std::string line;
    } cases[] = {
        {"ABC", 0, "ABC       "},
        {"ABC", 1, "   "},
        {"a_b%c", 0, "a b/c     "},
        {twelve, 0, twelve.substr(0, 10)},
        {twelve, 2, twelve.substr(20, 4) + "      "},
        {twelve, 3, "    "},
        {"", 0, "          "},
        {"", 1, ""}, // not there: empty instead of the list's index error
        {"ABC", -1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WrappedLine(c.text, c.k), c.line) << c.text.size() << " #" << c.k;
}

TEST(IntMinMax, AnswerTheLargerAndTheSmaller) {
    EXPECT_EQ(IntMax(-3, 2), 2);
    EXPECT_EQ(IntMin(-3, 2), -3);
    int a = 1, b = 2;
    int *pa = &a, *pb = &b;
    // Exchanges the two pointers, not the numbers behind them: pa now points at b.
    SwapPointers(pa, pb);
    EXPECT_EQ(*pa, 2);
}

} // namespace
