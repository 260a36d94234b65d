#include "computer_war.h"

#include "engine/app_state.h"
#include "engine/records.h"
#include "platform/arith.h"
#include "platform/file_resolver.h"
#include "platform/random.h"
#include "strategy_ui/combat/combat_driver.h"
#include "strategy_ui/combat/world_combat_dlg.h"
#include "world/ai_economy.h"
#include "world/ai_military.h"
#include "world/turn_history.h"

#include <ctime>
#include <stdexcept>

namespace {

// The game's victory rule counts this many areas (the land of the map).
constexpr int32_t kVictoryAreas = 78;

// Battles are fought at once, the quick way, while the combat driver waits for their result.
class WarDialogs : public TNullSLGDialogs {
  public:
    WarDialogs(TSLGMode& mode, ComputerWar& war) : TNullSLGDialogs(mode), war_(war) {}
    void OpenCombatDialog(TCombatInfo& combat, bool) override {
        war_.CountBattle();
        auto* dlg = new TWorldCombatDlgMode(mode_, combat, true);
        for (int guard = 0; guard < 100000 && dlg->State != 99; ++guard)
            dlg->Tick(nullptr, 0);
        dlg->Tick(nullptr, 0); // hands the result to the mode and frees the dialog
        mode_.ModeState = mode_state::kWaitChild;
    }

  private:
    ComputerWar& war_;
};

// The processor time of this thread: what the steps cost, whatever else the machine runs.
double ThreadNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// Script events return at once, after the war's story if it has one; posted messages queue up for
// the war's loop; the computer players' steps are timed.
class WarServices : public TNullSLGServices {
  public:
    WarServices(TSLGMode& mode, ComputerWar& war) : TNullSLGServices(mode), war_(war) {}
    void Post(uint32_t message) override { war_.Queue(message); }
    void PlayBGM(int32_t) override {}
    void ActivateAdventure() override {
        if (war_.StoryPart()) war_.StoryPart()();
        TNullSLGServices::ActivateAdventure();
    }
    void ShowError(const std::string&, const std::string& logLine) override {
        war_.Refuse(logLine);
    }
    bool ReadSaveFile(const std::string& fileName) override {
        return war_.ReadSave() ? war_.ReadSave()(mode_.World())
                               : TNullSLGServices::ReadSaveFile(fileName);
    }
    void EconomyAI() override {
        const double start = ThreadNanoseconds();
        ::EconomyAI(mode_.World());
        war_.AddAiTime(ThreadNanoseconds() - start);
    }
    void MilitaryAI() override {
        const double start = ThreadNanoseconds();
        ::MilitaryAI(mode_.World());
        war_.AddAiTime(ThreadNanoseconds() - start);
    }

  private:
    ComputerWar& war_;
};

} // namespace

ComputerWar::ComputerWar(const std::filesystem::path& gameFolder, uint32_t seed, bool autoPlay) {
    Start(gameFolder, seed, autoPlay);
}

ComputerWar::ComputerWar(const std::filesystem::path& gameFolder, uint32_t seed,
                         const SaveReader& readSave, bool autoPlay)
    : readSave_(readSave) {
    IsRestoring = 1;
    try {
        Start(gameFolder, seed, autoPlay);
    } catch (const std::runtime_error&) {
        IsRestoring = 0;
        throw;
    }
    if (mode_->ModeState != mode_state::kRunning) {
        mode_.reset();
        IsRestoring = 0;
        AutoPlay = 0;
        throw std::runtime_error("the save was refused");
    }
}

void ComputerWar::Start(const std::filesystem::path& gameFolder, uint32_t seed, bool autoPlay) {
    platform::SetGameRoot(gameFolder);
    AutoPlay = autoPlay ? 1 : 0;
    if (!TurnHistory) TurnHistory = std::make_unique<platform::MemoryStream>();
    mode_ = std::make_unique<TSLGMode>(nullptr);
    mode_->SetDialogs(std::make_unique<WarDialogs>(*mode_, *this));
    mode_->SetServices(std::make_unique<WarServices>(*mode_, *this));
    InstallCombatDriver(*mode_);
    // The world, the opening event and the screen; a refused table or save leaves the mode about
    // to free itself, which this owner does instead.
    for (int i = 0; i < 3 && mode_->ModeState != mode_state::kRunning &&
                    mode_->ModeState != mode_state::kLeave && refusal_.empty();
         ++i)
        mode_->Tick(nullptr, 0);
    if (!refusal_.empty()) {
        mode_.reset();
        AutoPlay = 0;
        throw std::runtime_error(refusal_);
    }
    platform::SetRandSeed(seed);
}

ComputerWar::~ComputerWar() {
    mode_.reset();
    AutoPlay = 0;
}

int32_t ComputerWar::Turn() const {
    return GameProgress.Turn();
}

int32_t ComputerWar::EndReason() const {
    return GameProgress.GameOverReason();
}

bool ComputerWar::PlayTurn() {
    aiNanoseconds_ = 0;
    const int32_t last = platform::WrapAdd(GameProgress.Turn(), 1);
    // Left queued, so that the next turn starts from it.
    return PlayUntil([&] {
        return !posted_.empty() && posted_.front() == WM_SLGCOMMAND &&
               mode_->Phase == phase::kTurnStart && GameProgress.Turn() == last;
    });
}

bool ComputerWar::PlayToPrepare() {
    return PlayUntil([&] {
        return posted_.empty() && mode_->ModeState == mode_state::kRunning &&
               mode_->Phase == phase::kPrepare;
    });
}

bool ComputerWar::PlayUntil(const std::function<bool()>& stop) {
    if (ended_) return false;
    for (int guard = 0; guard < 100000; ++guard) {
        if (stop()) return true;
        if (!posted_.empty()) {
            const uint32_t m = posted_.front();
            posted_.pop_front();
            if (m == WM_SLGCOMMAND)
                mode_->StepPhase();
            else
                mode_->CombatStep();
            continue;
        }
        const int32_t s = mode_->ModeState;
        if (s == mode_state::kWaitChild && mode_->Result != -1) {
            mode_->Tick(nullptr, 0);
            continue;
        }
        if (s == mode_state::kRunning &&
            (mode_->Phase == phase::kPrepare || mode_->Phase == phase::kCommand)) {
            mode_->PhaseButtonClick();
            continue;
        }
        break; // the game is over, or waits for something no one will do
    }
    ended_ = true;
    return false;
}

std::vector<int32_t> AreaOwners(const TSLGWorld& world) {
    std::vector<int32_t> owners;
    for (int32_t a = 0; a < world.Tables().AreaCount; ++a) {
        const TArea* area = world.AreaAt(a);
        owners.push_back(area && area->Owner ? area->Owner->Index : -1);
    }
    return owners;
}

int32_t WinningBloc(const TSLGWorld& world) {
    const WorldTables& t = world.Tables();
    for (int32_t c = 3; c < t.CampCount; ++c) {
        const TCamp* camp = world.CampAt(c);
        if (!camp || !camp->Row || camp->Row->Doumei == 0) continue;
        int32_t allied = 0, neutral = 0;
        for (int32_t a = 0; a < t.AreaCount; ++a) {
            const TArea* area = world.AreaAt(a);
            if (!area || !area->Owner) continue;
            if (world.GetRelation(area->Owner, camp) & 1) ++allied;
            if (area->Owner->Row->Fusen & 8) ++neutral;
        }
        if (allied == kVictoryAreas - neutral) return camp->Row->Doumei;
    }
    return 0;
}

std::vector<int32_t> SurrenderedFactions() {
    std::vector<int32_t> camps;
    for (int32_t c = 3; c < GameProgressRecord::kCampSlots; ++c)
        if (GameProgress.CapitalLost(c)) camps.push_back(c);
    return camps;
}
