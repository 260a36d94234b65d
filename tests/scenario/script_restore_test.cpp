// Rebuilding the script of a restored game from the main script and the saved slots.
#include "script_fixture.h"

#include "scenario/script_restore.h"

#include <gtest/gtest.h>

namespace {

class RestoreTest : public ScriptTest {
  protected:
    void SetUp() override {
        ScriptTest::SetUp();
        x->RegisterOperation("RETURN2TITLE",
                             [](TXcriptOperation& op, const XcriptFields&) { op.Done(); });
        // The main script gives five statements, indexes 0 to 4, so the two lines of event.txt
        // land at 5 and 6.
        Write("text/mainscr.txt", "MARK main\r\nIF (#1=1)\r\nTHEN\r\nRETURN2TITLE\r\nENDIF\r\n");
        Write("text/event.txt", "  MARK event\r\nRETURN2TITLE\r\n");
        GameState.AddedScripts[1].Set("event.txt");
        SavedIfResults = {};
        SavedIfLinks = {};
        IsRestoring = 1;
    }
    void TearDown() override {
        // The saved IF arrays live outside the fixture, so links and results set by one test would
        // still be there for the next if they were not emptied.
        SavedIfResults = {};
        SavedIfLinks = {};
        ScriptTest::TearDown();
    }
};

TEST_F(RestoreTest, AHandBackInAnAppendedFileRunsAgain) {
    GameState.ScriptPC = 6; // the appended file's RETURN2TITLE
    SavedIfLinks[2] = 1;    // the saved IF state comes back
    SavedIfResults[1] = 1;
    EXPECT_TRUE(RebuildRestoredScript(*x, "mainscr.txt"));
    EXPECT_EQ(x->Lines->Count(), 7);
    EXPECT_EQ(At(5).Name, "MARK");
    EXPECT_EQ(At(2).IfOwner, 1);
    EXPECT_EQ(At(1).IfResult, 1);
    EXPECT_EQ(IsRestoring, 1);
    Frames(1);
    EXPECT_EQ(IsRestoring, 0); // its Done ends the restore
}

TEST_F(RestoreTest, APositionThatIsNoHandBackGivesUpTheRestore) {
    // With seven statements, 0 is a MARK, -1 and 7 lie just outside the valid indexes 0 to 6, and
    // 1000000 lies far outside. IsRestoring is set again on each pass because the failed rebuild
    // before it cleared it.
    for (int32_t pc : {0, -1, 7, 1000000}) {
        IsRestoring = 1;
        GameState.ScriptPC = pc;
        EXPECT_FALSE(RebuildRestoredScript(*x, "mainscr.txt")) << pc;
        EXPECT_EQ(IsRestoring, 0);
        EXPECT_EQ(GameState.ScriptPC, 0);
    }
    EXPECT_NE(log_.find("is not RETURN2TITLE"), std::string::npos);
}

} // namespace
