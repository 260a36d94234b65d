#pragma once
// The pictures a mode owns, by index; grid pictures (button strips) are cut into cells.
#include "engine/stg_bitmap.h"

#include <memory>
#include <string>
#include <vector>

class TSprImageList {
  public:
    // Picture i; an index outside the list throws platform::ListIndexError.
    TStgBitmap& Items(int i) const;
    int Count() const { return static_cast<int>(pictures_.size()); }

    // Appends a picture made elsewhere; returns its index.
    int Append(std::unique_ptr<TStgBitmap> Picture);
    // Appends the picture (empty when found nowhere); returns its index.
    int Add(const std::string& Name);
    // Appends one picture per cell, row by row (Cols x Rows of them, empty cells when the picture
    // is found nowhere); returns the index of the first.
    int AddGrid(const std::string& Name, int Cols, int Rows);
    // Picture Index becomes cell k of the named picture; returns Count().
    int LoadCell(int Index, const std::string& Name, int Cols, int Rows, int k);
    // Cell k of the named picture goes into picture Start + k; returns Count().
    int LoadGridInto(int Start, const std::string& Name, int Cols, int Rows);
    int LoadGridFromBitmap(int Start, const TStgBitmap& Bitmap, int Cols, int Rows);
    // Draws the named picture by its alpha bytes at (0, 0) onto pictures Start .. Start + 3.
    void DrawOnFourSlots(int Start, const std::string& Name);

  private:
    std::vector<std::unique_ptr<TStgBitmap>> pictures_;
};

// Loads the named picture and draws it by its alpha bytes at (X, Y) onto Dest.
void DrawImageFile(TABitmap& Dest, int X, int Y, const std::string& Name);
// Dest becomes the cell-sized copy of cell k of the named picture; its flags are kept.
void LoadImageCell(const std::string& Name, TABitmap& Dest, int Cols, int Rows, int k);

// Dest becomes the cell-sized 32-bit copy of cell k of Source cut into Cols x Rows (a count
// below 1 counts as 1). A cell number outside the grid gives an empty picture.
void CopyCell(const TABitmap& Source, int Cols, int Rows, int k, TABitmap& Dest);
