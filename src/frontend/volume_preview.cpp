// The settings screen's live volume preview.
#include "frontend/config_mode.h"

void PreviewVolume(int32_t /*Slider*/, int32_t /*Value*/) {}
