#pragma once
// Rebuilding a restored game's script exactly as it stood when the game was saved.
#include "scenario/xcript.h"

#include <string>

// Run after the save has been read: loads MainScript, appends the files named in
// GameState.AddedScripts in slot order, prepares the statements and puts the saved IF arrays
// back. The saved position must name the statement that handed control back (HandBack); when it
// does not, the restore is given up (IsRestoring := 0, PC := 0) with a debug line and the answer
// is false.
bool RebuildRestoredScript(TXcript& Script, const std::string& MainScript,
                           const std::string& HandBack = "RETURN2TITLE");
