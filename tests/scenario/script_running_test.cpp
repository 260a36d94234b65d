// Running statements across frames: the step model, flow keywords, variables, operands and
// conditions, the skip-read record and untrusted input.
#include "script_fixture.h"

#include "platform/cp932.h"
#include "scenario/script_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace {
using platform::operator""_sj;

TEST_F(ScriptTest, KeywordsRunInTheFrameOfTheNextCommand) {
    std::vector<std::string> lines;
    for (int i = 0; i < 10; ++i)
        lines.push_back("INC #5");
    lines.push_back("MARK a");
    lines.push_back("HERE:");   // a label costs a frame
    lines.push_back("NO_IF x"); // so does a name without a command
    lines.push_back("ENDSWITCH");
    lines.push_back("HOLD 3 h"); // pending for three frames, same fields each time
    lines.push_back("MARK b");
    Script(lines);
    const auto frames = Frames(9);
    EXPECT_EQ(frames, (std::vector<std::string>{"MARK a", "", "", "", "HOLD h", "HOLD h", "HOLD h",
                                                "MARK b", "<end>"}));
    EXPECT_EQ(At(12).Name, "NO_IF");
    EXPECT_EQ(GameProgress[5], 10);
}

TEST_F(ScriptTest, ACommandThatFinishesAtOnceStillEndsItsFrame) {
    Script({"MARK a", "SET #1 = 1", "MARK b"});
    EXPECT_TRUE(x->Step());
    EXPECT_EQ(trace, (std::vector<std::string>{"MARK a"}));
    EXPECT_FALSE(x->Step()); // SET
    EXPECT_EQ(GameProgress[1], 1);
    EXPECT_TRUE(x->Step());
    EXPECT_TRUE(x->Step()); // passes the end
    EXPECT_EQ(trace.back(), "<end>");
}

TEST_F(ScriptTest, IfBlocksChooseTheirBranch) {
    const std::vector<std::string> script = {
        "IF (#1=1) (#2>0)", "THEN",  "MARK t1", "IF (#3=1)", "THEN",  "MARK inner", "ELSE",
        "MARK inner-else",  "ENDIF", "ELSE",    "MARK e1",   "ENDIF", "MARK after"};
    struct Case {
        int v1, v2, v3;
        std::string marks;
    } cases[] = {
        {1, 1, 1, "MARK t1,MARK inner,MARK after"},
        {1, 1, 0, "MARK t1,MARK inner-else,MARK after"},
        {1, 0, 1, "MARK e1,MARK after"}, // every condition must hold
        {0, 1, 1, "MARK e1,MARK after"},
    };
    for (const auto& c : cases) {
        Script(script);
        GameProgress[1] = c.v1;
        GameProgress[2] = c.v2;
        GameProgress[3] = c.v3;
        std::string marks = Marks(5);
        marks = marks.substr(0, marks.find(",<end>"));
        EXPECT_EQ(marks, c.marks) << c.v1 << c.v2 << c.v3;
    }
    Script({"IF", "THEN", "MARK empty-is-true", "ENDIF"});
    EXPECT_EQ(Marks(1), "MARK empty-is-true");
    Script({"IF (#1=9)", "THEN", "MARK no"}); // no ENDIF: the rest of the script is skipped
    EXPECT_EQ(Marks(1), "<end>");
}

TEST_F(ScriptTest, ConditionsAndOperands) {
    GameProgress[12] = 7;
    GameProgress[13] = 7;
    GameProgress[20] = 5; // bits 4 and 1
    GameProgress[21] = -3;
    x->OnAtOperand = [](const std::string& q) { return q == "@A012?Pwr" ? 40 : -1; };
    struct Case {
        const char* text;
        bool result;
    } conditions[] = {
        {"", true},
        {"(#12=#13)", true},
        {"[#12=7]", true}, // any bracket characters
        {"x#12<>7x", false},
        {"(#12<8)", true},
        {"(#12>#13)", false},
        {"(#20&4)", true},
        {"(#20&6)", false},
        {"(#20^&2)", true},
        {"(#20^&4)", false},
        {"(#21<0)", true}, // signed
        {"(#12+3=10)", true},
        {"(#12-1=6)", true},
        {"(0-5=#21-2)", true},
        {"(@A012?Pwr]=40)", true},
        // Malformed: no operator, two operators, a missing operand.
        {"(#12)", false},
        {"(#12<=7)", false},
        {"(#12>=0)", false},
        {"(=7)", false},
        {"x", false},
    };
    for (const auto& c : conditions)
        EXPECT_EQ(x->EvalCondition(c.text), c.result) << c.text;

    EXPECT_EQ(x->EvalOperand("#12+3"), 10);
    EXPECT_EQ(x->EvalOperand("0-5"), -5);
    EXPECT_EQ(x->EvalOperand("junk"), 0);
    EXPECT_EQ(x->EvalOperand("#99999"), 0);
    EXPECT_EQ(x->EvalOperand("#-1+2"), 2);
    EXPECT_EQ(x->EvalOperand("2147483647+1"), std::numeric_limits<int32_t>::min());
    x->OnAtOperand = nullptr;
    EXPECT_EQ(x->EvalOperand("@A012?Pwr]+1"), 1); // no world: the query counts as 0
    EXPECT_NE(log_.find("\"junk\" is not a number"), std::string::npos);
    EXPECT_NE(log_.find("outside the variables"), std::string::npos);
}

TEST_F(ScriptTest, VariableKeywords) {
    struct Case {
        std::string line;
        int32_t before, after;
    } cases[] = {
        {"SET #1 = 42", 0, 42},
        {"set_v #1 x -7", 0, -7},
        {"SET #1 = #2", 0, 9},   // #2 holds 9
        {"SET 1 = 5", 3, 3},     // no # in the destination: nothing
        {"SET #1 = #2+1", 3, 0}, // SET takes no suffix: a bad index reads 0
        {"INC #1", 5, 6},
        {"INC #1 #2", 5, 14},
        {"DEC #1", 5, 4},
        {"DEC #1 0-3", 5, 8},
        {"MUL #1 #2", 5, 45},
        {"MUL #1 65536", 65536, 0}, // wraps at 32 bits
        {"DIV #1 2", -7, -3},       // truncates toward zero
        {"DIV #1 0", 5, 5},
        {"DIV #1 0-1", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()},
        {"MOD #1 3", -7, -1}, // the sign of the dividend
        {"MOD #1 0", 5, 5},
        {"MOD #1 0-1", std::numeric_limits<int32_t>::min(), 0},
        {"INC 1", 5, 5},
        {"INC #70000", 5, 5}, // outside the variables: ignored
    };
    for (const auto& c : cases) {
        Script({c.line, "MARK end"});
        GameProgress[1] = c.before;
        GameProgress[2] = 9;
        Frames(1);
        EXPECT_EQ(GameProgress[1], c.after) << c.line;
    }
}

TEST_F(ScriptTest, GotoGosubAndReturn) {
    // The label holds a kana whose trail byte is upper-cased; the GOTO is written the same way.
    const std::string kana = "スッ"_sj;
    Script({"GOTO " + kana, "MARK skipped", "SUB:", "MARK in-sub", "RETURN", kana + ":",
            "GOSUB sub", "MARK after-gosub", "GOTO nowhere", "GOSUB nowhere", "MARK next",
            "RETURN"});
    EXPECT_EQ(Marks(5), "MARK in-sub,MARK after-gosub,MARK next,MARK next,MARK next");
    EXPECT_EQ(ReadLabels.Strings, (std::vector<std::string>{UpperAscii(kana + ":")}));
    // A GOSUB that found no label still took the return slot: RETURN comes back after it.
    EXPECT_EQ(x->GosubReturn, 9);
}

TEST_F(ScriptTest, ReturnWithoutGosubResumesAfterTheFirstStatement) {
    Script({"MARK zero", "MARK one", "RETURN"});
    EXPECT_EQ(Marks(3), "MARK zero,MARK one,MARK one");
}

TEST_F(ScriptTest, VisitedLabelsWithSkipReadMarkTheSceneAsRead) {
    Script({"GOTO a", "A:", "MARK a", "GOTO b", "B:", "MARK b", "GOTO a"});
    Settings.SkipRead() = 1;
    Frames(2);
    EXPECT_EQ(ReadLabels.Strings, (std::vector<std::string>{"A:", "B:"}));
    EXPECT_EQ(SceneAlreadyRead, 0);
    Frames(1); // GOTO a again: visited
    EXPECT_EQ(SceneAlreadyRead, 1);
    Script({"GOTO missing", "GOTO c", "C:", "MARK c"});
    Frames(1);
    EXPECT_EQ(SceneAlreadyRead, 0); // only a jump that finds its label clears it

    Settings.SkipRead() = 0;
    Script({"GOTO a", "MARK a"});
    Frames(1);
    EXPECT_EQ(SceneAlreadyRead, 0);
}

TEST_F(ScriptTest, SwitchBlocks) {
    const std::vector<std::string> script = {"SWITCH #1", "CASE 1",    "MARK one",
                                             "ENDCASE",   "CASE 2",    "MARK two",
                                             "ENDCASE",   "ENDSWITCH", "MARK after"};
    struct Case {
        int value;
        std::string marks;
    } cases[] = {{1, "MARK one,MARK after"}, {2, "MARK two,MARK after"}, {3, "MARK after"}};
    for (const auto& c : cases) {
        Script(script);
        GameProgress[1] = c.value;
        std::string marks = Marks(4);
        marks = marks.substr(0, marks.find(",<end>"));
        EXPECT_EQ(marks, c.marks) << c.value;
        EXPECT_EQ(GameState.SwitchValue, c.value);
    }
    // A non-matching CASE reached in sequence skips to after the next ENDCASE.
    Script({"SET #9 = 5", "CASE 4", "MARK no", "ENDCASE", "MARK yes"});
    GameState.SwitchValue = 3;
    EXPECT_EQ(Marks(1), "MARK yes");
    // No CASE and no ENDSWITCH: the script ends.
    Script({"SWITCH 1", "MARK no"});
    EXPECT_EQ(Marks(1), "<end>");
}

TEST_F(ScriptTest, EndAndThePassEndEachCallOnEnd) {
    Script({"MARK a", "END", "MARK b"});
    EXPECT_EQ(Frames(3), (std::vector<std::string>{"MARK a", "<end>", "MARK a"}));
}

TEST_F(ScriptTest, Registry) {
    auto* first = x->FindOperation("mark");
    ASSERT_NE(first, nullptr);
    x->RegisterOperation("Mark", [this](TXcriptOperation& op, const XcriptFields&) {
        trace.push_back("second");
        op.Done();
    });
    EXPECT_EQ(x->FindOperation("MARK"), first); // the first registered wins
    EXPECT_EQ(x->FindOperation("nothing"), nullptr);

    IsRestoring = 3;
    first->Phase = TXcriptOperation::kFinished;
    first->Step2 = 4;
    first->Execute(XcriptFields{"MARK", "x"});
    EXPECT_EQ(first->Phase, -1); // its handler finished it after it started at 0
    EXPECT_EQ(first->Step2, 0);
    EXPECT_EQ(IsRestoring, 0);
    EXPECT_EQ(first->Fields[1], "x");

    auto* hold = x->FindOperation("HOLD");
    hold->Phase = TXcriptOperation::kFinished;
    hold->Execute(XcriptFields{"HOLD", "5", "h"});
    EXPECT_EQ(hold->Phase, 1); // -1 became 0, then the handler's first step
}

TEST_F(ScriptTest, EscapeStyleDoneOnAPendingCommandResumesNextFrame) {
    Script({"HOLD 100 h", "MARK b"});
    Frames(2);
    x->Pending->Done();
    EXPECT_EQ(Frames(1), (std::vector<std::string>{"MARK b"}));
}

TEST_F(ScriptTest, BadPositionsAndEndlessKeywordLoopsStaySafe) {
    Script({"MARK a", "MARK b"});
    *x->PC = -1; // a damaged save
    EXPECT_EQ(Frames(1), (std::vector<std::string>{"MARK a"}));
    *x->PC = 1000000;
    EXPECT_EQ(Frames(1), (std::vector<std::string>{"<end>"}));

    Script({"L:", "GOTO l"});
    Frames(1);                                            // the label
    EXPECT_EQ(Frames(1), (std::vector<std::string>{""})); // gives up the frame, no hang
    EXPECT_NE(log_.find("no command reached"), std::string::npos);
}

TEST_F(ScriptTest, RunModeFollowsTheScriptName) {
    EXPECT_EQ(TXcript::RunModeForScript("mainscr.txt"), 0);
    EXPECT_EQ(TXcript::RunModeForScript("opening.txt"), 3);
    EXPECT_EQ(TXcript::RunModeForScript("MAINSCR.TXT"), 1);
    EXPECT_EQ(TXcript::RunModeForScript("replay.txt"), 1);
}

} // namespace
