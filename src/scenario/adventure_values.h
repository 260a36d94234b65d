#pragma once
// Process-wide values of the adventure side, shared by the interpreter, the adventure mode and
// its commands.
#include <cstdint>

// 1 while the skip mode runs (Ctrl held or the skip button): messages and waits hurry.
extern uint8_t CtrlSkip;
// Clicks counted while a message waits for one.
extern int32_t ClickCount;
// 1 after a jump to a label visited before with the skip-read option on: effect, wait and
// message commands finish at once until the next jump that finds its label.
extern uint8_t SceneAlreadyRead;
