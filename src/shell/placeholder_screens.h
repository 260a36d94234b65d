#pragma once
// Stand-in for the strategy mode until it exists; the real one replaces it in
// DefaultRootScreens.
#include "engine/main_form_base.h"

class TWaitingStrategyMode : public TStrategyMode {
  public:
    explicit TWaitingStrategyMode(TMode* Owner);
    ~TWaitingStrategyMode() override;
    void Tick(TObject* Sender, int32_t Lag) override;
    void StepPhase() override {}
    void CombatStep() override {}
    void ResetButtonImages() override {}
};
