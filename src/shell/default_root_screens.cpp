/*
 * Supplies the game's own screens to the root flow as three factories; each call builds a new mode
 * with the given owner and returns it.
 */
#include "shell/main_form.h"

#include "frontend/sel_head_tutor_mode.h"
#include "frontend/title_mode.h"
#include "shell/strategy_parts.h"
#include "world/strategy_mode.h"

TRootScreens DefaultRootScreens() {
    TRootScreens screens;
    screens.Title = [](TMode* owner) -> TMode* { return new TTitleMode(owner); };
    screens.Selection = [](TMode* owner) -> TMode* { return new TSelHeadTutorMode(owner); };
    screens.Strategy = [](TMode* owner) -> TStrategyMode* { return NewStrategyMode(owner); };
    return screens;
}
