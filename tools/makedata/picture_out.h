#pragma once
// Writing drawn pictures into "Graph.nsr": JPEG or PNG by the name's extension, and a mask under
// the name the loaders look for (the picture's name, "_m", its extension in upper case).
#include "data_sink.h"
#include "engine/bitmap.h"

#include <string>

namespace makedata {

// sjisName is the stored CP932 name; the encoder follows its extension.
void PutPicture(DataSink& sink, const std::string& sjisName, const TABitmap& picture);
// The picture and its mask (black opaque, white transparent, greys in between).
void PutMasked(DataSink& sink, const std::string& sjisName, const TABitmap& picture,
               const TABitmap& mask);
std::string MaskName(const std::string& sjisName);

} // namespace makedata
