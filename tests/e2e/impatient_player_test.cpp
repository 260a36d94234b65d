// An impatient player through ten turns, in five parts of two that run side by side (the first
// alone under the sanitizers): clicks, right clicks and every key the game takes, sent between the
// frames around each change of screen and of the story's state. The story's events still run one by
// one, each from its own activation to its own hand-back, in the order of the turn, and only
// "GALLERYEND" unlocks a gallery event.
#include "strategy_screen_fixture.h"

#include "engine/gallery_list.h"
#include "scenario/adv_mode.h"

#include <vector>

namespace {

// Whether an event may follow the previous one within the turn's order: 0, 1, 1, 3, 3, 4, then a
// pair 14, 13 for each battle, then 6 and the next turn's 0. Repeats counts the previous code's
// runs in a row (1 and 3 come once before the player's phase and once from its phase button).
bool FollowsInTurn(int32_t previous, int32_t next, int& repeats) {
    bool follows = false;
    if ((previous == 1 || previous == 3) && repeats == 1) {
        follows = next == previous;
    } else {
        switch (previous) {
        case 0:
            follows = next == 1;
            break;
        case 1:
            follows = next == 3;
            break;
        case 3:
            follows = next == 4;
            break;
        case 4:
        case 13:
            follows = next == 14 || next == 6;
            break;
        case 14:
            follows = next == 13;
            break;
        case 6:
            follows = next == 0;
            break;
        default:
            break;
        }
    }
    repeats = next == previous ? repeats + 1 : 1;
    return follows;
}

constexpr int32_t kTurns = 2;

// The first part from a new game, each later one from the war the computer players fought on their
// own up to its first turn, loaded from the title.
struct ImpatientPlayer : ::testing::WithParamInterface<int32_t>, WarFromTurn, StrategyScreen {
    ImpatientPlayer() : WarFromTurn(GetParam()) {}
    void SetUp() override { StartAt(*this); }

    TAdvMode* Adventure() {
        for (TMode* m : Mode().OwnedModes())
            if (m->ModeName == "AdvMode") return static_cast<TAdvMode*>(m);
        return nullptr;
    }

    // Everything a player may press at once, between two frames.
    void Storm() {
        game.Click(3, 3);
        for (char key : {' ', '\x1B', '\r', 'Y', 'N', 'A', 'R', 'X', 'Z', 'E', 'C', 'S', 'F', 'L'})
            game.Key(static_cast<uint16_t>(key));
        game.Key(17, platform::kShiftCtrl);
        game.Click(3, 3, MouseButton::Right);
    }
};

TEST_P(ImpatientPlayer, InputAroundEverySceneChangeLeavesTheEventsInOrder) {
    TAdvMode* adv = Adventure();
    ASSERT_NE(adv, nullptr);
    game.MoveMouse(3, 3);

    // What the story does, seen from inside: each activation and hand-back with its event code.
    std::vector<std::pair<char, int32_t>> story;
    const auto restart = adv->OnActivate;
    adv->OnActivate = [&](TObject* sender) {
        story.emplace_back('A', GameProgress.EventCode());
        restart(sender);
    };
    bool galleryEnd = false;
    auto wrap = [&](const char* name, std::function<void()> before) {
        TXcriptOperation* op = adv->Script.FindOperation(name);
        ASSERT_NE(op, nullptr) << name;
        op->Handler = [before, inner = op->Handler](TXcriptOperation& o, const XcriptFields& f) {
            if (o.Phase == 0) before();
            inner(o, f);
        };
    };
    wrap("RETURN2TITLE", [&] { story.emplace_back('R', GameProgress.EventCode()); });
    wrap("ENDING", [&] { story.emplace_back('E', GameProgress.EventCode()); });
    wrap("GALLERYEND", [&] { galleryEnd = true; });

    auto flags = EventSeenFlags;
    const TMode* lastMode = game.Current();
    int32_t lastAdvState = adv->State;
    int sinceChange = 0;
    // The turns, up to the hand-back of the next turn's first event.
    auto done = [&] {
        return GameProgress.Turn() >= first + kTurns && !story.empty() && story.back().first != 'A';
    };
    int frame = 0;
    for (; frame < 60000 && !done(); ++frame) {
        TMode* current = game.Current();
        if (current != lastMode || adv->State != lastAdvState) sinceChange = 0;
        lastMode = current;
        lastAdvState = adv->State;
        if (sinceChange++ < 3) {
            Storm();
        } else if (auto* select = dynamic_cast<TSelectButaiDlgMode*>(current)) {
            if (select->State == 2 && select->OkButton && !select->OkButton->Enabled)
                PlaceFirstCandidate(*select);
            if (frame % 2 == 0) game.Key(32);
        } else if (current && frame % 2 == 0) {
            // Reading on: the story's pages and the message boxes; the phase button ends the
            // player's phases; the screens the keys opened close with a right click.
            const std::string& name = current->ModeName;
            if (name == "SlgMode")
                game.Key('E');
            else if (name == "SaveLoadMode" || name == "ConfigMode" || name == "GameMenuMode")
                game.Click(3, 3, MouseButton::Right);
            else if (name == "AdvMode")
                game.Key(frame % 4 ? 32 : 27); // Esc cuts the scene's waits and fades short
            else
                game.Key(32);
        }
        game.Frame();
        if (EventSeenFlags != flags && !galleryEnd) ADD_FAILURE() << "gallery flags changed";
        flags = EventSeenFlags;
        galleryEnd = false;
    }
    EXPECT_TRUE(done()) << "the game stalled after " << frame << " frames";
    EXPECT_EQ(Mode().GameEnded, 0);

    // One hand-back for each activation, with its code, and the codes in the turn's order.
    int repeats = 1; // the Prepare phase's first event has run, in the new game or the saved one
    int32_t previous = 1, turn = first;
    ASSERT_FALSE(story.empty());
    for (std::size_t i = 0; i + 1 < story.size(); i += 2) {
        SCOPED_TRACE(i);
        ASSERT_EQ(story[i].first, 'A');
        ASSERT_EQ(story[i + 1], std::make_pair('R', story[i].second));
        const int32_t code = story[i].second;
        EXPECT_TRUE(FollowsInTurn(previous, code, repeats)) << previous << " then " << code;
        if (code == 0) ++turn;
        previous = code;
    }
    EXPECT_EQ(turn, GameProgress.Turn());
}

const std::vector<int32_t> kFirstTurns =
    kSanitizedBuild ? std::vector<int32_t>{1} : std::vector<int32_t>{1, 3, 5, 7, 9};

INSTANTIATE_TEST_SUITE_P(TenTurns, ImpatientPlayer, ::testing::ValuesIn(kFirstTurns),
                         WarFromTurn::Name);

} // namespace
