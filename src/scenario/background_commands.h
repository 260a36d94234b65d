#pragma once
// The script's background commands: the picture recorded only, changed by a rule transition,
// a blend or a fade, a saved screenshot shown again, the copy into the capture sprite and the
// crossfade through a rule picture.
class TAdvMode;

void RegisterBackgroundCommands(TAdvMode& Adv);
