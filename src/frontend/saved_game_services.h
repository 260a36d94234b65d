#pragma once
// The strategy mode's services with the save reader of the front end in place of the null one:
// every other service is the one it wraps (the story's hand-over, the combat step, ...).
#include "world/slg_services.h"

#include <memory>

class TSLGMode;

class TSavedGameServices : public TSLGServices {
  public:
    TSavedGameServices(TSLGMode& mode, std::unique_ptr<TSLGServices> inner);

    bool ReadSaveFile(const std::string& fileName) override;

    void CreateAdventure() override { inner_->CreateAdventure(); }
    void ActivateAdventure() override { inner_->ActivateAdventure(); }
    void DeactivateAdventure() override { inner_->DeactivateAdventure(); }
    void ReloadScript() override { inner_->ReloadScript(); }
    void CombatStep() override { inner_->CombatStep(); }
    void EconomyAI() override { inner_->EconomyAI(); }
    void MilitaryAI() override { inner_->MilitaryAI(); }
    int32_t RouteAirDefence(const TButai& unit) override { return inner_->RouteAirDefence(unit); }
    void Post(uint32_t message) override { inner_->Post(message); }
    void PlayBGM(int32_t number) override { inner_->PlayBGM(number); }
    void ShowError(const std::string& text, const std::string& logLine) override {
        inner_->ShowError(text, logLine);
    }

  private:
    TSLGMode& mode_;
    std::unique_ptr<TSLGServices> inner_;
};
