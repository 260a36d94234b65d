#pragma once
// Stand-ins for the screens that do not exist yet. Each draws nothing and waits; the real
// screens replace them in DefaultRootScreens.
#include "engine/main_form_base.h"

#include <string>

class TTitleMode : public TMode {
  public:
    explicit TTitleMode(TMode* Owner);
    void Tick(TObject* Sender, int32_t Lag) override;
};

// A screen that is named like the real one and waits.
class TWaitingMode : public TMode {
  public:
    TWaitingMode(TMode* Owner, std::string name);
    void Tick(TObject* Sender, int32_t Lag) override;
};

class TWaitingStrategyMode : public TStrategyMode {
  public:
    explicit TWaitingStrategyMode(TMode* Owner);
    ~TWaitingStrategyMode() override;
    void Tick(TObject* Sender, int32_t Lag) override;
    void StepPhase() override {}
    void CombatStep() override {}
    void ResetButtonImages() override {}
};
