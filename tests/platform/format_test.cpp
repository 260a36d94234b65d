/*
 * Formats typed arguments into text by the rules the expected strings spell out, which differ from
 * printf in places. The first test compares a table of results. The second wants an exception, not
 * text, when a format and its arguments do not fit.
 */
#include "platform/format.h"

#include <gtest/gtest.h>

namespace {

using platform::Format;

TEST(Format, FollowsTheRulesTheGamesTextsUse) {
    // got is filled while the table is built, so a call that throws ends the test before a row is
    // compared. A * takes its width from the arguments, so {5, 42} pads 42 to five places, and an
    // index such as 1: picks an argument out of order.
    struct Case {
        std::string got, want;
    } cases[] = {
        {Format("%f", {62.5}), "62.50"},                    // two decimals by default
        {Format("%fFPS", {1000.0 / 16}), "62.50FPS"},       //
        {Format("%.3f", {2.0}), "2.000"},                   //
        {Format("%2.2f", {3.14159}), "3.14"},               //
        {Format("%0.3d", {7}), "007"},                      // precision = least digits
        {Format("%0.3d", {1234}), "1234"},                  //
        {Format("%.3d", {-7}), "-007"},                     //
        {Format("%03d", {7}), "  7"},                       // "0" is a width, not a flag
        {Format("%-4d|", {7}), "7   |"},                    //
        {Format("%x", {255}), "FF"},                        //
        {Format("%.4x", {255}), "00FF"},                    //
        {Format("%s:%d", {"Title", -1}), "Title:-1"},       //
        {Format("%.2s", {"abc"}), "ab"},                    //
        {Format("%*d", {5, 42}), "   42"},                  //
        {Format("%1:s %0:s", {"a", "b"}), "b a"},           //
        {Format("%n", {1234567.5}), "1,234,567.50"},        //
        {Format("100%%", {}), "100%"},                      //
        {Format("Tolvek%0.3d.sav", {12}), "Tolvek012.sav"}, //
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(Format, AMissingOrMismatchedArgumentIsAnError) {
    EXPECT_THROW(Format("%d", {}), platform::FormatError);
    EXPECT_THROW(Format("%d", {"text"}), platform::FormatError);
    EXPECT_THROW(Format("%s", {3}), platform::FormatError);
    EXPECT_THROW(Format("%f", {3}), platform::FormatError); // an integer is no float here
    EXPECT_THROW(Format("%q", {3}), platform::FormatError);
    // A lone percent at the end has no conversion letter to read.
    EXPECT_THROW(Format("%", {}), platform::FormatError);
}

} // namespace
