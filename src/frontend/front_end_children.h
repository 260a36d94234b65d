#pragma once
// The screens the title opens over itself, each made by a factory a test may swap for its own.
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
