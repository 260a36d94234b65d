/*
 * Loads saves straight into the strategy mode's world, and falls back to null services so that
 * forwarded calls have a target.
 */
#include "frontend/saved_game_services.h"

#include "frontend/save_file.h"
#include "world/strategy_mode.h"

TSavedGameServices::TSavedGameServices(TSLGMode& mode, std::unique_ptr<TSLGServices> inner)
    : mode_(mode), inner_(std::move(inner)) {
    if (!inner_) inner_ = std::make_unique<TNullSLGServices>(mode);
}

bool TSavedGameServices::ReadSaveFile(const std::string& fileName) {
    // The leading :: is needed because the member hides the free function.
    return ::ReadSaveFile(fileName, mode_.World());
}
