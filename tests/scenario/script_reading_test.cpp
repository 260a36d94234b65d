// Reading script text into statements: the line filter, the fields, the IF links, loading
// and appending files.
#include "script_fixture.h"

#include "platform/cp932.h"
#include "scenario/added_scripts.h"
#include "scenario/script_text.h"

#include <gtest/gtest.h>

namespace {
using platform::operator""_sj;

TEST_F(ScriptTest, FilterKeepsOnlyLinesThatCanBeStatements) {
    struct Case {
        std::string line;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"//IF (#1=1)", false},           // a comment, keyword or not
        {"// mark this", false},          // even with a command name in it
        {"SET #1 = 5 // note", true},     // "//" later in the line does not matter
        {"", false},                      // blank
        {"彼は静かに笑った。"_sj, false}, // narrative without a colon or a keyword
        {"時刻は12:00だった"_sj, true},   // a half-width colon keeps it
        {"START:", true},                 // a label
        {"tHe endif", true},              // keywords match inside words, upper-cased
        {"call mark here", true},         // a registered command, any case
        {"unknown words", false},
    };
    std::vector<std::string> lines;
    for (const auto& c : cases)
        lines.push_back(c.line);
    Script(lines);

    std::vector<std::string> expected;
    for (const auto& c : cases)
        if (c.kept) expected.push_back(c.line);
    EXPECT_EQ(x->Lines->Strings, expected);
    EXPECT_EQ(At(1).Name, UpperAscii("時刻は12:00だった"_sj)); // named by its first word
    EXPECT_EQ(At(3).Name, "THE");
    EXPECT_NE(log_.find("PrepareHighSearch is 5\n"), std::string::npos);
}

TEST(ScriptStatement, FieldsAreCutAtSingleSpaces) {
    const std::string long70(70, 'a');
    const std::string kana = "ア"_sj; // two bytes
    std::string cutInChar = std::string(63, 'b') + kana;
    struct Case {
        std::string line;
        std::vector<std::string> fields; // name first
    } cases[] = {
        {"set #3 = -2", {"set", "#3", "=", "-2"}},
        {"GOTO  LABEL", {"GOTO", "", "LABEL"}}, // two spaces: an empty field
        {"MARK\ta b\t", {"MARK\ta", "b"}},      // a tab separates nothing, is trimmed
        {"ALONE", {"ALONE"}},
        {"X " + long70, {"X", std::string(64, 'a')}},       // cut at 64 bytes
        {"X " + cutInChar, {"X", cutInChar.substr(0, 64)}}, // even inside a character
        {"A 1 2 3 4 5 6 7 8 9 10 11 12 13",
         {"A", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}}, // past 12 dropped
        {"A 1 ", {"A", "1", ""}},
    };
    for (const auto& c : cases) {
        TXcriptStatement s;
        s.Args[5] = "stale";
        TXcript::ParseStatement(c.line, s);
        XcriptFields expected{};
        for (size_t i = 0; i < c.fields.size(); ++i)
            expected[i] = c.fields[i];
        EXPECT_EQ(s.Fields(), expected) << c.line;
    }
}

TEST(ScriptText, UpperCasingTouchesOnlyAsciiLettersButAlsoTrailBytes) {
    // The trail byte of this kana is "b" and becomes "B", which turns it into another kana.
    EXPECT_EQ(UpperAscii("ッa1:"_sj), "ィA1:"_sj);
    EXPECT_EQ(UpperAscii("ｱ{}"_sj), "ｱ{}"_sj);
}

TEST_F(ScriptTest, StatementNamesAreUpperCasedWithLabelsKeepingTheirColon) {
    Script({"start: words after", "gosub Start", "set #1 = Abc"});
    EXPECT_EQ(At(0).Name, "START:");
    EXPECT_EQ(At(0).Args[0], "words");
    EXPECT_EQ(At(1).Name, "GOSUB");
    EXPECT_EQ(At(1).Args[0], "Start");
    EXPECT_EQ(At(2).Args[2], "Abc");
}

TEST_F(ScriptTest, IfBlocksAreLinkedByDepth) {
    Script({"IF (#1=1)", // 0
            "THEN",      // 1
            "IF (#2=1)", // 2
            "THEN",      // 3
            "MARK a",    // 4
            "ELSE",      // 5
            "ENDIF",     // 6
            "ELSE",      // 7
            "ENDIF",     // 8
            "ENDIF",     // 9: none open
            "THEN"});    // 10: outside any block
    const int depth[] = {1, 1, 2, 2, 2, 2, 1, 1, 0, 0, 0};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(At(i).IfDepth, depth[i]) << i;
    EXPECT_EQ(At(1).IfOwner, 0);
    EXPECT_EQ(At(3).IfOwner, 2);
    EXPECT_EQ(At(5).IfOwner, 2);
    EXPECT_EQ(At(7).IfOwner, 0);
    EXPECT_EQ(At(10).IfOwner, -1);
}

TEST_F(ScriptTest, DeepNestingBeyondEightBlocksLeavesInnerThensWithoutOwner) {
    std::vector<std::string> lines;
    for (int i = 0; i < 9; ++i)
        lines.push_back("IF");
    lines.push_back("THEN");
    Script(lines);
    EXPECT_EQ(At(9).IfDepth, 9);
    EXPECT_EQ(At(9).IfOwner, -1);
}

TEST_F(ScriptTest, LoadFileReadsLooseTextAndKeepsTheOldTextWhenMissing) {
    Write("text/Story.txt", "  \tMARK one\r\n\r\nnarrative\r\n MARK two\r\n");
    *x->PC = 7;
    x->LoadFile("story.txt"); // letter case of the name does not matter
    EXPECT_EQ(x->Lines->Strings, (std::vector<std::string>{"MARK one", "MARK two"}));
    EXPECT_EQ(*x->PC, 0);

    *x->PC = 1;
    x->LoadFile("absent.txt");
    EXPECT_EQ(x->Lines->Count(), 2);
    EXPECT_EQ(*x->PC, 0);
    EXPECT_EQ(Marks(2), "MARK one,MARK two");
}

TEST_F(ScriptTest, FileNamesFromScriptsStayInTheTextFolder) {
    Write("secret.txt", "MARK leaked\r\n");
    Write("text/sub/inner.txt", "MARK inner\r\n");
    for (const std::string name : {"..\\secret.txt", "../secret.txt", "sub\\inner.txt",
                                   "sub/inner.txt", "c:secret.txt", ".."}) {
        Script({"MARK base"});
        x->LoadFile(name);
        EXPECT_EQ(x->Lines->Strings, (std::vector<std::string>{"MARK base"})) << name;
    }
}

class AddTest : public ScriptTest {
  protected:
    void SetUp() override {
        ScriptTest::SetUp();
        x->OnAdd = [](const std::string& name) { return AddScriptSlot(GameState, name); };
    }
};

TEST_F(AddTest, AppendedFilesJoinTheEndAndKeptLinesKeepTheirIndexes) {
    Write("text/more.txt", "MORE:\r\n  MARK added\r\nnarrative\r\n");
    Script({"MARK first", "ADD more.txt", "ADD more.txt", "GOTO more", "MARK skipped"});
    EXPECT_EQ(Marks(2), "MARK first,MARK added");
    EXPECT_EQ(x->Lines->Strings,
              (std::vector<std::string>{"MARK first", "ADD more.txt", "ADD more.txt", "GOTO more",
                                        "MARK skipped", "MORE:", "MARK added"}));
    EXPECT_EQ(GameState.AddedScripts[0].Get(), "more.txt");
    EXPECT_TRUE(GameState.AddedScripts[1].Empty()); // the second ADD was refused
    EXPECT_NE(log_.find("3 is Add\n"), std::string::npos);
}

TEST_F(AddTest, SlotsRefuseTheNinthFileAndCutLongNames) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 7; ++i)
        lines.push_back("ADD f" + std::to_string(i) + ".txt");
    lines.push_back("ADD a_very_long_file_name.txt"); // eighth slot, stored cut
    lines.push_back("ADD f9.txt");                    // refused: all slots used
    lines.push_back("MARK end");
    Script(lines);
    EXPECT_EQ(Marks(1), "MARK end");
    EXPECT_EQ(GameState.AddedScripts[7].Get(), "a_very_long_file");
    // Missing files still took their slots and logged an empty append; the ninth logged nothing.
    size_t appends = 0;
    for (size_t at = log_.find("0 is Add\n"); at != std::string::npos;
         at = log_.find("0 is Add\n", at + 1))
        ++appends;
    EXPECT_EQ(appends, 8u);

    // The full name no longer matches the cut one, so it would be appended again.
    ClearAddedScripts(GameState);
    EXPECT_TRUE(AddScriptSlot(GameState, "a_very_long_file_name.txt"));
    EXPECT_TRUE(AddScriptSlot(GameState, "a_very_long_file_name.txt"));
    EXPECT_FALSE(AddScriptSlot(GameState, "a_very_long_file"));
    EXPECT_TRUE(AddScriptSlot(GameState, "A_VERY_LONG_FILE")); // names compare exactly
}

TEST_F(AddTest, RefusedNamesTakeNoSlotAndRestoreAppendsTheSlotsInOrder) {
    Script({"ADD ..\\x.txt", "MARK end"});
    EXPECT_EQ(Marks(1), "MARK end");
    EXPECT_TRUE(GameState.AddedScripts[0].Empty());

    Write("text/b.txt", "MARK b\r\n");
    Write("text/a.txt", "MARK a\r\n");
    GameState.AddedScripts[0].Set("b.txt");
    GameState.AddedScripts[2].Set("a.txt");
    platform::StringList lines;
    lines.Add("MARK main");
    AppendAddedScripts(GameState, lines);
    EXPECT_EQ(lines.Strings, (std::vector<std::string>{"MARK main", "MARK b", "MARK a"}));
    EXPECT_NE(log_.find("b.txt is Loaded !\n"), std::string::npos);
}

TEST_F(ScriptTest, SavedIfArraysReplaceTheLinksWithBadOwnersDropped) {
    Script({"IF (#1=1)", "THEN", "MARK yes", "ENDIF"});
    auto results = std::make_unique<SavedIfResultsRecord>();
    auto links = std::make_unique<SavedIfLinksRecord>();
    (*links)[1] = 0;
    (*results)[0] = 1;
    (*links)[5] = 99999;
    (*links)[6] = -3;
    x->ApplySavedIfArrays(*results, *links);
    EXPECT_EQ(At(5).IfOwner, -1);
    EXPECT_EQ(At(6).IfOwner, -1);
    EXPECT_EQ(At(0).IfResult, 1);
}

} // namespace
