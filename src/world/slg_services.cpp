/*
 * Pushes the strategy mode's turn forward without a story or a battle: a step either writes a
 * Result for the mode to dispatch, or changes its Phase and posts the next command. Planning goes
 * to the free AI functions, with the mode's screen showing progress.
 */
#include "world/slg_services.h"

#include "world/ai_economy.h"
#include "world/ai_military.h"
#include "world/strategy_mode.h"

#include "engine/app_state.h"
#include "engine/main_form_base.h"
#include "platform/event_loop.h"
#include "platform/log.h"
#include "platform/message_box.h"

void TNullSLGServices::ActivateAdventure() {
    // As the saved hand-back statement of a restored game does, returning ends the restore.
    IsRestoring = 0;
    mode_.Result = ResultAdvReturn;
}

void TNullSLGServices::CombatStep() {
    // The queue is emptied before the command is posted, so no battle is left over when the move
    // phase starts.
    mode_.CombatQueue.Clear();
    mode_.Phase = phase::kMove;
    Post(WM_SLGCOMMAND);
}

void TNullSLGServices::EconomyAI() {
    // The call below needs its leading ::, since the plain name would find this member.
    TSLGScreen& screen = mode_.Screen();
    ::EconomyAI(mode_.World(), [&screen](TArea& area) { screen.ShowPlanningArea(area.Index); });
    screen.HideMinimap();
}

void TNullSLGServices::MilitaryAI() {
    TSLGScreen& screen = mode_.Screen();
    ::MilitaryAI(mode_.World(), [&screen](TArea& area) { screen.ShowPlanningArea(area.Index); });
    screen.HideMinimap();
}

int32_t TNullSLGServices::RouteAirDefence(const TButai& unit) {
    return ::RouteAirDefence(mode_.World(), unit);
}

bool TNullSLGServices::ReadSaveFile(const std::string& /*fileName*/) {
    platform::Log("strategy: no save reader; the restore is refused");
    return false;
}

void TNullSLGServices::Post(uint32_t message) {
    platform::PostAppMessage(message);
}

void TNullSLGServices::PlayBGM(int32_t number) {
    if (MainForm) MainForm->PlayBGM(number);
}

void TNullSLGServices::ShowError(const std::string& text, const std::string& logLine) {
    platform::Log(logLine);
    platform::ShowErrorMessage(text);
}
