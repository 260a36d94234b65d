#pragma once
// A war of computer players on the sample world, without a screen: the strategy mode runs its
// turn machine with every dialog answered at once, the player's phases passed with no orders
// and every battle fought the quick way. The timing programs, the war test and the war table
// share it.
#include "world/strategy_mode.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ComputerWar {
  public:
    // Loads the game in `gameFolder` and builds its world. With `autoPlay` the player is faction
    // 0, which owns nothing, so every faction of the war is a computer player; without, the
    // player is the first bloc leader and stays idle. Throws std::runtime_error with the game's
    // message when its world tables are refused.
    ComputerWar(const std::filesystem::path& gameFolder, uint32_t seed, bool autoPlay = true);
    // Reads a save over the world as a load from the title does (the world built from the
    // tables, then `readSave` over it) and plays on from the saved phase. Throws
    // std::runtime_error when the tables or the save are refused.
    using SaveReader = std::function<bool(TSLGWorld&)>;
    ComputerWar(const std::filesystem::path& gameFolder, uint32_t seed, const SaveReader& readSave,
                bool autoPlay = true);
    ~ComputerWar();
    ComputerWar(const ComputerWar&) = delete;
    ComputerWar& operator=(const ComputerWar&) = delete;

    // Plays one whole turn; false when the game has ended (or the turn machine stalled).
    bool PlayTurn();
    // Plays on into the player's Prepare phase, where a save of his is made, and stops there
    // with the phase running; false as PlayTurn.
    bool PlayToPrepare();

    TSLGMode& Mode() { return *mode_; }
    TSLGWorld& World() { return mode_->World(); }
    int32_t Turn() const;
    bool Ended() const { return ended_; }
    // The game's end-of-turn reason once it ended, else 0.
    int32_t EndReason() const;

    // The processor time the computer players' two steps took in the last turn.
    double LastAiNanoseconds() const { return aiNanoseconds_; }
    // Battles fought so far.
    int32_t Battles() const { return battles_; }

    // For the services and dialogs.
    void Queue(uint32_t message) { posted_.push_back(message); }
    void AddAiTime(double ns) { aiNanoseconds_ += ns; }
    void CountBattle() { ++battles_; }
    void Refuse(const std::string& why) { refusal_ = why; }

    const SaveReader& ReadSave() const { return readSave_; }

    // The story's part: run at each of the war's script events (GameProgress's event code tells
    // which), before the event hands back.
    using Story = std::function<void()>;
    void TellStory(Story story) { story_ = std::move(story); }
    const Story& StoryPart() const { return story_; }

  private:
    void Start(const std::filesystem::path& gameFolder, uint32_t seed, bool autoPlay);
    // Runs the turn machine until `stop` holds, ending the player's phases unless it stops in
    // one; false when the game ended or the machine stalled first.
    bool PlayUntil(const std::function<bool()>& stop);

    SaveReader readSave_;
    Story story_;
    std::unique_ptr<TSLGMode> mode_;
    std::deque<uint32_t> posted_;
    double aiNanoseconds_ = 0;
    int32_t battles_ = 0;
    bool ended_ = false;
    std::string refusal_;
};

// Who holds what: the owner index of every area.
std::vector<int32_t> AreaOwners(const TSLGWorld& world);

// The bloc that meets the game's victory rule for one of its members (all areas but those of
// neutral factions allied to it), as a bloc bit; 0 when none does.
int32_t WinningBloc(const TSLGWorld& world);

// The factions that have surrendered (lost their capital) so far, in faction order.
std::vector<int32_t> SurrenderedFactions();
