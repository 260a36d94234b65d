#pragma once
// The strategy mode as the game runs it: the world's mode with the screen, the dialogs and the
// services of the libraries above it installed.
class TMode;
class TSLGMode;

TSLGMode* NewStrategyMode(TMode* owner);
