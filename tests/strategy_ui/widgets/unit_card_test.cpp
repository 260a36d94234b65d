// The unit card's damage words and bars, the date line and the names composed from data.
#include "platform/cp932.h"
#include "strategy_ui/screen/strategy_screen.h"
#include "strategy_ui/widgets/unit_card.h"

#include "engine/records.h"

#include <gtest/gtest.h>

namespace {

using platform::operator""_sj;

TEST(UnitCard, DamageWordsByStrengthWithoutDividingByZeroOrLeavingTheTable) {
    struct Case {
        int32_t count, full;
        const char* word;
    };
    const Case cases[] = {
        {100, 100, " "},     {91, 100, " "},    {90, 100, "小破"}, {61, 100, "小破"},
        {60, 100, "中破"},   {31, 100, "中破"}, {30, 100, "大破"}, {0, 100, "大破"},
        {150, 100, " "}, // above full strength: still the blank
        {5, 0, "大破"},  // no full strength: as an empty unit
        {-200, 100, "撃沈"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PanelDamageNames[static_cast<std::size_t>(DamageWordIndex(c.count, c.full))],
                  platform::Utf8ToSjis(c.word))
            << c.count << "/" << c.full;
}

TEST(UnitCard, StrengthBarStaysInsideItsFrame) {
    EXPECT_EQ(StrengthBarWidth(10, 10), 32);
    EXPECT_EQ(StrengthBarWidth(5, 10), 16);
    EXPECT_EQ(StrengthBarWidth(30, 10), 32);
    EXPECT_EQ(StrengthBarWidth(3, 0), 0);
    EXPECT_EQ(StrengthBarWidth(-3, 10), 0);
}

TEST(DatePanel, TheCalendarStartsInTheSecondHalfOfOctober1942) {
    CalendarStart = kCalendarStartValue;
    const std::string gap = "　　　　　　　　　　"_sj;
    EXPECT_EQ(DateText(0), "1942"_sj + "年"_sj + gap + "10月下旬　　"_sj);
    EXPECT_EQ(DateText(1), "1942"_sj + "年"_sj + gap + "11月上旬　　"_sj);
    EXPECT_EQ(DateText(5), "1943"_sj + "年"_sj + gap + " 1月上旬　　"_sj);
    EXPECT_EQ(DateText(6), "1943"_sj + "年"_sj + gap + " 1月下旬　　"_sj);
}

TEST(DataPictures, NamesThatWouldLeaveThePictureFolderLoadNothing) {
    EXPECT_EQ(DataPictureName("Ic_A", "Tank", ".png"), "Ic_ATank.png");
    // "ソ" ends in the byte of a backslash: a whole character, not a separator.
    EXPECT_EQ(DataPictureName("Ic_B", "ソ連"_sj, ".png"), "Ic_B"_sj + "ソ連"_sj + ".png");
    for (const char* bad : {"..\\..\\x", "../x", "a/b", "c:x", "a\\b", "a\x01"})
        EXPECT_EQ(DataPictureName("Ic_A", bad, ".png"), "") << bad;
}

} // namespace
