#include "scenario/message_commands.h"

#include "scenario/adv_mode.h"

void RegisterMessageCommands(TAdvMode&) {}
