#pragma once
// The strategy mode's story hand-over: its one resident adventure mode, created at the start of a
// game, activated over the captured strategy screen for every script event and reloaded for a
// loaded game. The other services stay those of the null parts.
#include "world/slg_services.h"

class TAdvMode;

class TAdventureServices : public TNullSLGServices {
  public:
    explicit TAdventureServices(TSLGMode& mode) : TNullSLGServices(mode) {}
    ~TAdventureServices() override;
    TAdventureServices(const TAdventureServices&) = delete;
    TAdventureServices& operator=(const TAdventureServices&) = delete;

    void CreateAdventure() override;
    void ActivateAdventure() override;
    void DeactivateAdventure() override;
    void ReloadScript() override;

    // The resident adventure mode; null before it is created and after it has closed itself.
    TAdvMode* Adventure() const { return adventure_; }

  private:
    void CaptureStrategyScreen();

    // Owned by the strategy mode as its child mode; cleared when it is freed.
    TAdvMode* adventure_ = nullptr;
};

void InstallAdventureServices(TSLGMode& mode);
