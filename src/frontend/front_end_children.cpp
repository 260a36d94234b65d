/*
 * Makes the default factories for the title's child screens and keeps one shared set of them,
 * built at the first call of FrontEndScreens.
 */
#include "frontend/front_end_children.h"

#include "frontend/gallery_mode.h"
#include "frontend/save_load_mode.h"
#include "scenario/adv_mode.h"

uint8_t SaveScreenIsSave = 0;

TFrontEndScreens DefaultFrontEndScreens() {
    TFrontEndScreens s;
    s.SaveLoad = [](TMode* owner) -> TMode* {
        return new TSaveLoadMode(owner, SaveScreenIsSave != 0);
    };
    s.Gallery = [](TMode* owner) -> TMode* {
        auto* gallery = new TGalleryMode(owner);
        // Looks the adventure factory up when a replay starts, so one swapped in after the gallery
        // opened is used.
        gallery->Replay = [](TMode* over) -> TMode* {
            return FrontEndScreens().Adventure ? FrontEndScreens().Adventure(over) : nullptr;
        };
        return gallery;
    };
    s.Adventure = [](TMode* owner) -> TMode* { return new TAdvMode(owner); };
    return s;
}

TFrontEndScreens& FrontEndScreens() {
    static TFrontEndScreens screens = DefaultFrontEndScreens();
    return screens;
}
