#pragma once
// The screens the title opens over itself. The adventure mode of the opening story is made
// elsewhere; until it exists, a stand-in that reports back at once takes its place. A later
// screen swaps its factory in here.
#include "engine/mode.h"

#include <cstdint>
#include <functional>
#include <string>

// Set by the opener of the save/load screen: 1 the save screen, 0 the load screen.
extern uint8_t SaveScreenIsSave;

struct TFrontEndScreens {
    std::function<TMode*(TMode* owner)> SaveLoad;
    std::function<TMode*(TMode* owner)> Gallery;
    // Runs ScriptFileName with SerifFileName; hands back with a result of the adventure class.
    std::function<TMode*(TMode* owner)> Adventure;
};

// The factories in use; starts with the defaults.
TFrontEndScreens& FrontEndScreens();
TFrontEndScreens DefaultFrontEndScreens();

// A screen that writes its result into its parent on its first Tick and closes.
class TReportingMode : public TMode {
  public:
    TReportingMode(TMode* Owner, std::string Name, int32_t Report);
    void Tick(TObject* Sender, int32_t Lag) override;

  private:
    int32_t report_;
};
