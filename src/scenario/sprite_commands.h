#pragma once
// The script's commands on any scene sprite: text written into its picture, hiding, fading,
// sliding and placing it.
class TAdvMode;

void RegisterSpriteCommands(TAdvMode& Adv);
