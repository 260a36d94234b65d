#include "scenario/adventure_services.h"

#include "engine/compositor.h"
#include "engine/mode_form.h"
#include "engine/sprite.h"
#include "platform/log.h"
#include "scenario/adv_mode.h"
#include "world/strategy_mode.h"

#include <memory>

TAdventureServices::~TAdventureServices() {
    // A strategy mode deleted without Free frees its children after its services are gone.
    if (adventure_) adventure_->OnFreed = nullptr;
}

void TAdventureServices::CreateAdventure() {
    if (adventure_) return;
    adventure_ = new TAdvMode(&mode_);
    // "EXITADV" and "ENDING" free the mode themselves; the strategy mode must not keep it.
    adventure_->OnFreed = [this] { adventure_ = nullptr; };
}

void TAdventureServices::CaptureStrategyScreen() {
    TABmpSprite* compositor = mode_.Compositor;
    if (!compositor) return;
    compositor->Dirty = 1;
    // On the background colour, as a frame has it: what a hidden map leaves is not the last
    // frame's picture.
    TPendingBackground background{compositor->BackColor};
    mode_.DrawSprites(compositor->BackBuffer, &background);
    if (adventure_ && adventure_->CaptureSprite)
        *adventure_->CaptureSprite->Image = compositor->BackBuffer;
}

void TAdventureServices::ActivateAdventure() {
    if (adventure_ && mode_.Form && mode_.Form->CurrentMode == adventure_) return;
    CaptureStrategyScreen();
    if (!adventure_) {
        // It closed itself earlier: a fresh one builds its scene over the captured screen.
        platform::Log("strategy: the adventure mode is created again");
        CreateAdventure();
        return;
    }
    adventure_->Activate();
}

void TAdventureServices::DeactivateAdventure() {
    if (adventure_) adventure_->Deactivate();
}

void TAdventureServices::ReloadScript() {
    if (adventure_) {
        adventure_->ReloadScriptLines();
        return;
    }
    CreateAdventure();
    DeactivateAdventure();
}

void InstallAdventureServices(TSLGMode& mode) {
    mode.SetServices(std::make_unique<TAdventureServices>(mode));
}
