// The root flow: title, side selection, the strategy game and back, one step per frame while no
// screen is open.
#include "engine/app_state.h"
#include "shell/main_form.h"

void TMainForm::RootFlowStep() {
    TMode* root = RootMode.get();
    switch (root->State) {
    case root_state::kWaitChild:
        switch (root->Result) {
        case ResultNewGame:
            root->State = root_state::kSelection;
            break;
        case ResultLoadGame:
            root->State = root_state::kLoadGame;
            break;
        case ResultQuit:
            root->State = root_state::kQuit;
            break;
        case ResultGameEnded:
        case ResultClosed:
            root->State = root_state::kTitle;
            break;
        default:
            break;
        }
        break;
    case root_state::kStartUp:
        root->State = root_state::kTitle;
        break;
    case root_state::kTitle:
        root->State = root_state::kScreenOpen;
        screens_.Title(root); // its creation sets the root's state and result to -1
        break;
    case root_state::kSelection:
        screens_.Selection(root);
        root->State = root_state::kSelectionClosed;
        break;
    case root_state::kLoadGame:
        StartStrategyGame();
        break;
    case root_state::kQuit:
        Close();
        break;
    case root_state::kSelectionClosed:
        if (SelectedCamp != -1)
            StartStrategyGame();
        else
            root->State = root_state::kTitle;
        break;
    default:
        break;
    }
}

void TMainForm::StartStrategyGame() {
    RootMode->State = root_state::kScreenOpen;
    ScriptFileName = "mainscr.txt";
    SerifFileName = "mainsrf.txt";
    // A pending restore (IsRestoring) makes the strategy mode load the chosen save.
    SLGMode = screens_.Strategy(RootMode.get());
}
