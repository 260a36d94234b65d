#pragma once
// The script's standing-picture commands: a picture faded into a sprite, and the three
// standing pictures hidden at once or faded out.
class TAdvMode;

void RegisterStandingCommands(TAdvMode& Adv);
