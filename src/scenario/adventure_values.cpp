/*
 * Gives the adventure side's shared flags and click counter their storage, starting at zero.
 */
#include "scenario/adventure_values.h"

uint8_t CtrlSkip = 0;
int32_t ClickCount = 0;
uint8_t SceneAlreadyRead = 0;
