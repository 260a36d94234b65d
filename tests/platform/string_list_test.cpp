/*
 * Checks a list of strings that is filled line by line or from one text, read back as text or by
 * index, and searched by content.
 */
#include "platform/string_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

TEST(StringList, LinesEndAtCrLfLfOrCr) {
    struct Case {
        std::string text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}}, // a final line end adds no line
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\n\r\nb\r\n\r\n", {"a", "", "b", ""}},
        {"\n\r", {"", ""}}, // LF then a lone CR: two empty lines
        {std::string("a\0b", 3), {"a"}},
    };
    // The last row holds a NUL inside its three bytes: the text ends there, so "b" never becomes
    // part of a line.
    for (const auto& c : cases) {
        platform::StringList list;
        // An entry from before shows that SetText replaces the list instead of appending to it.
        list.Add("old");
        list.SetText(c.text);
        EXPECT_EQ(list.Strings, c.lines) << c.text;
    }
}

TEST(StringList, TextEndsEveryLineWithCrLf) {
    platform::StringList list;
    EXPECT_EQ(list.Text(), "");
    list.Add("A");
    list.Add("");
    list.Add("B");
    // The empty entry adds a bare CR LF, and the last line gets its line end too.
    EXPECT_EQ(list.Text(), "A\r\n\r\nB\r\n");
}

TEST(StringList, IndexOutsideTheListIsAnError) {
    platform::StringList list;
    list.Add("x");
    EXPECT_EQ(list[0], "x");
    EXPECT_THROW(list[1], platform::ListIndexError);
    EXPECT_THROW(list.Get(-1), platform::ListIndexError);
    try {
        list.Get(5);
    } catch (const platform::ListIndexError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (5)");
    }
}

TEST(StringList, IndexOfIgnoresAsciiCaseOnly) {
    platform::StringList list;
    list.Add("*Start");
    list.Add("\x82\x60"); // full-width A
    EXPECT_EQ(list.IndexOf("*START"), 0);
    EXPECT_EQ(list.IndexOf("\x82\x60"), 1);
    EXPECT_EQ(list.IndexOf("\x82\x81"), -1); // full-width a is another text
    // A prefix is no match; the whole string must agree.
    EXPECT_EQ(list.IndexOf("*Star"), -1);
}

} // namespace
