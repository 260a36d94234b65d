#include "platform/bare_file_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::IsBareFileName;
using platform::NamePlace;

// What could take a name out of its folder, or make it no name, is refused; every other byte,
// and every double-byte character, is a name's own.
TEST(BareFileNames, OnlyWhatCouldLeaveTheFolderOrBeNoNameIsRefused) {
    const struct {
        std::string name;
        bool whole, joined; // bare as a whole name, as a part joined to a prefix or extension
    } cases[] = {
        {"ev01.txt", true, true},
        {"A_b-9", true, true},
        {"ev 1.2", true, true},       // blanks and dots inside
        {"~$#!()[]{}'", true, true},  // other printable bytes
        {"", false, true},            // "Thm.jpg"
        {".", false, true},           // "Thm..jpg"
        {"..", false, true},          // "SSS...jpg": still a name inside "Save"
        {"...", true, true},          // no folder of its own
        {"\x83\x5C", true, true},     // a double-byte character whose trail is "\"
        {"a\x83\\b.txt", true, true}, // ... inside a name
        {"\x83", true, true},         // a lone lead byte, as a name cut at its last byte
        {"\xA0\xFF\x80", true, true}, // bytes no character has: no separator either
        {"a/b", false, false},        // separators
        {"a\\b", false, false},
        {"../x", false, false},
        {"..\\x", false, false},
        {"c:", false, false},                   // a drive
        {"a:stream", false, false},             // ... or another stream of the file
        {std::string("a\0b", 3), false, false}, // control bytes: 0 would end the name early
        {"\x01", false, false},
        {"a\tb", false, false},
        {"a\x1F", false, false},
        {"a\x7F", false, false},    // DEL, a control byte too
        {"\x81/x", false, false},   // "/" is no trail byte: it stays a separator
        {"\x81:", false, false},    // ... and ":" a drive mark
        {"\x81\x1F", false, false}, // ... and a control byte a control byte
        {"\x81\x7F", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsBareFileName(c.name, 64), c.whole) << c.name;
        EXPECT_EQ(IsBareFileName(c.name, 64, NamePlace::Joined), c.joined) << c.name;
    }
    // The field's length bounds the name.
    for (const NamePlace place : {NamePlace::Whole, NamePlace::Joined}) {
        EXPECT_TRUE(IsBareFileName(std::string(32, 'a'), 32, place));
        EXPECT_FALSE(IsBareFileName(std::string(33, 'a'), 32, place));
    }
}

} // namespace
