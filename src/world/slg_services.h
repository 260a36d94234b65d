#pragma once
// What the strategy mode asks of the game around it: the story's hand-over, the combat driver,
// the computer players, the save reader, the main window's message queue and the music.
// TNullSLGServices carries the game on without the upper parts: a script event returns at once,
// a battle ends at once and a save cannot be read; the computer players still plan.
#include <cstdint>
#include <string>

class TButai;
class TSLGMode;

class TSLGServices {
  public:
    virtual ~TSLGServices() = default;

    // The resident adventure mode: created once (it then runs the opening event), activated
    // over the captured strategy screen for every script event, deactivated when a save is
    // restored, and its script reloaded for a load in a running game.
    virtual void CreateAdventure() = 0;
    virtual void ActivateAdventure() = 0;
    virtual void DeactivateAdventure() = 0;
    virtual void ReloadScript() = 0;
    // One step of the combat driver (the handler of 0x40B).
    virtual void CombatStep() = 0;
    // The computer factions' preparation and command steps.
    virtual void EconomyAI() = 0;
    virtual void MilitaryAI() = 0;
    // The air defence a computer unit meets along its route.
    virtual int32_t RouteAirDefence(const TButai& unit) = 0;
    // Reads a save file over the world: the whole file is checked first, and only an accepted
    // one deletes the world's units (RemoveAllButai) and replaces its rows, units and the
    // scenario records. False, with the world unchanged, when it was refused.
    virtual bool ReadSaveFile(const std::string& fileName) = 0;
    // Posts 0x40A or 0x40B to the main window.
    virtual void Post(uint32_t message) = 0;
    virtual void PlayBGM(int32_t number) = 0;
    // Tells the player why the game cannot go on (CP932 text, in the game's language), as an
    // error of the start-up is told: the application's error message box; the log keeps the
    // technical line.
    virtual void ShowError(const std::string& text, const std::string& logLine) = 0;
};

class TNullSLGServices : public TSLGServices {
  public:
    explicit TNullSLGServices(TSLGMode& mode) : mode_(mode) {}

    void CreateAdventure() override {}
    // The event returns at once: the next Tick dispatches the adventure's hand-back.
    void ActivateAdventure() override;
    void DeactivateAdventure() override {}
    void ReloadScript() override {}
    // Every battle ends at once: the queue is dropped and the move phase follows.
    void CombatStep() override;
    // The world's computer players, showing each area on the screen's minimap.
    void EconomyAI() override;
    void MilitaryAI() override;
    int32_t RouteAirDefence(const TButai& unit) override;
    // No reader: every restore is refused.
    bool ReadSaveFile(const std::string& fileName) override;
    // The application's message queue and the main form's music.
    void Post(uint32_t message) override;
    void PlayBGM(int32_t number) override;
    void ShowError(const std::string& text, const std::string& logLine) override;

  protected:
    TSLGMode& mode_;
};
