#pragma once
// The script's message commands: dialogue entries typed out in the message window.
class TAdvMode;

void RegisterMessageCommands(TAdvMode& Adv);
