#pragma once
// The script's background commands: the picture recorded only, changed by a rule transition,
// a blend or a fade, a saved screenshot shown again, the copy into the capture sprite and the
// crossfade through a rule picture.
class TAdvMode;

void RegisterBackgroundCommands(TAdvMode& Adv);

// From now on a rule transition keeps each rule picture it made ready and gives the same name
// that picture again instead of reading, decoding and converting it once more: for the fuzz
// targets that play the same game's rules with every input. The game never turns it on.
void KeepRulePictures();
