#pragma once
// Screenshots kept for the gallery: the script's command that saves the frame on screen, and
// the event thumbnail a dialogue page asks for with "@SS".
#include <string>

class TAdvMode;

inline constexpr int kScreenshotJpegQuality = 75;
inline constexpr int kEventThumbnailWidth = 200;
inline constexpr int kEventThumbnailHeight = 150;

void RegisterScreenshotCommands(TAdvMode& Adv);
// "Save\SSS" + Name + ".jpg": the frame on screen. False, with a log line, when the name could
// leave "Save\" or the file cannot be written.
bool SaveScreenshot(const TAdvMode& Adv, const std::string& Name);
// A dialogue page's extra field with "@SS" names the thumbnail, from its fifth character on:
// the frame on screen shrunk to 200 x 150, "Save\SSS" + name + "s.jpg".
void SaveEventThumbnail(const TAdvMode& Adv, const std::string& Extra);
