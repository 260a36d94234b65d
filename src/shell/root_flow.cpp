// The root flow: title, side selection, the strategy game and back, one step per frame while no
// screen is open.
#include "engine/app_state.h"
#include "shell/main_form.h"

void TMainForm::RootFlowStep() {
    TMode* root = RootMode.get();
    switch (root->State) {
    case -1:
        switch (root->Result) {
        case ResultNewGame:
            root->State = 4;
            break;
        case ResultLoadGame:
            root->State = 5;
            break;
        case ResultQuit:
            root->State = 8;
            break;
        case ResultGameEnded:
        case ResultClosed:
            root->State = 3;
            break;
        default:
            break;
        }
        break;
    case 1:
        root->State = 3;
        break;
    case 3:
        root->State = 99;
        screens_.Title(root); // its creation sets the root's state and result to -1
        break;
    case 4:
        screens_.Selection(root);
        root->State = 9;
        break;
    case 5:
        StartStrategyGame();
        break;
    case 8:
        Close();
        break;
    case 9:
        if (SelectedCamp != -1)
            StartStrategyGame();
        else
            root->State = 3;
        break;
    default:
        break;
    }
}

void TMainForm::StartStrategyGame() {
    RootMode->State = 99;
    ScriptFileName = "mainscr.txt";
    SerifFileName = "mainsrf.txt";
    // A pending restore (IsRestoring) makes the strategy mode load the chosen save.
    SLGMode = screens_.Strategy(RootMode.get());
}
