#pragma once
// The script's commands on the message window's frame and on the whole screen: hiding,
// placing, fading out and showing the window; shaking and flashing the frame.
class TAdvMode;

void RegisterFrameEffectCommands(TAdvMode& Adv);
// What a shake or flash cut short leaves behind: the frame back in place, not frozen, on black.
void ResetScreenEffects(TAdvMode& Adv);
