#pragma once
// A picture loaded by its bare name: from the loose folder "graph\" when the file is there,
// else from "Graph2.nsr", else from "Graph.nsr"; transparency comes from a mask picture.
#include "engine/bitmap.h"
#include "engine/storage.h"

#include <string>

struct TMadePicture;

class TStgBitmap : public TABitmap {
  public:
    TStgBitmap();

    TStorage* GraphArchive_ = nullptr;
    TStorage* Graph2Archive_ = nullptr;
    // Set once a mask has been combined into the picture; a later load never clears it.
    bool HasAlpha = false;
    std::string Folder = "graph\\";

    // Loads the picture with its mask. A name found nowhere, an extension other than ".BMP",
    // ".PNG" or ".JPG", a file that does not decode or a mask of another size leaves the picture
    // as it was (the last three with a log line). Answers whether a picture was loaded.
    bool LoadImage(const std::string& Name);
    // A ".BMP" or ".PNG" picture from the loose file or "Graph.nsr" only, without any mask and
    // without touching HasAlpha.
    bool LoadImageNoMask(const std::string& Name);

  private:
    bool LoadImageAnew(const std::string& Name, TMadePicture& out) const;
};

// "name_m.EXT": the mask name of a picture name, with its extension in upper case.
std::string MaskNameOf(const std::string& Name);
