#pragma once
// The world of the generated sample game, loaded from its tables with the units placed as a new
// game places them. The resolver's root is left at the sample game's folder.
#include "world/slg_world.h"

#include <memory>

// Fails the current test (non-fatally) when the tables do not load.
std::unique_ptr<TSLGWorld> LoadSampleWorld();
