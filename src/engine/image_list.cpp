/*
 * Loads named pictures, cuts grid pictures into equal cells and keeps the results in an owning
 * list addressed by index. Each cut ends in CopyCell, which works on 32-bit pixels; the list's
 * methods reach it through a wrapper that also carries over the alpha flag. A picture too small
 * for its grid is logged when loaded by name and gives empty cells instead of an error. The list
 * only appends or changes pictures in place, so an index stays valid once handed out.
 */
#include "engine/image_list.h"

#include "engine/draw_helpers.h"
#include "platform/log.h"
#include "platform/string_list.h"

#include <cstring>

namespace {

int AtLeastOne(int n) {
    return n < 1 ? 1 : n;
}

// The picture a grid is cut from. One narrower or lower than its grid has no pixel for a cell:
// it counts as damaged, and its cells stay empty as those of a picture that could not be read.
TStgBitmap LoadGridPicture(const std::string& name, int cols, int rows) {
    TStgBitmap source;
    source.LoadImage(name);
    cols = AtLeastOne(cols);
    rows = AtLeastOne(rows);
    if (source.Width() * source.Height() == 0) return source; // not read: its loader said so
    if (source.Width() >= cols && source.Height() >= rows) return source;
    platform::Log("Picture " + name + " (" + std::to_string(source.Width()) + "x" +
                  std::to_string(source.Height()) + ") is too small for " + std::to_string(cols) +
                  "x" + std::to_string(rows) + " cells");
    return source;
}

void CopyCellWithFlag(const TStgBitmap& source, int cols, int rows, int k, TStgBitmap& dest) {
    CopyCell(source, cols, rows, k, dest);
    // CopyCell sees only TABitmap references, so the flag is carried over here, for empty cells
    // too.
    dest.HasAlpha = source.HasAlpha;
}

} // namespace

void CopyCell(const TABitmap& Source, int Cols, int Rows, int k, TABitmap& Dest) {
    // Clamped as in the callers' cell counts, so the divisions below never divide by zero.
    Cols = AtLeastOne(Cols);
    Rows = AtLeastOne(Rows);
    // Integer division: a picture 100 wide in 3 columns gives cells 33 wide, and the last pixel
    // column belongs to no cell.
    const int w = Source.Width() / Cols;
    const int h = Source.Height() / Rows;
    if (k < 0 || k >= Cols * Rows) {
        platform::Log("Cell " + std::to_string(k) + " lies outside a grid of " +
                      std::to_string(Cols) + "x" + std::to_string(Rows));
        Dest.SetSize(0, 0);
        return;
    }
    if (w < 1 || h < 1) {
        Dest.SetSize(0, 0);
        return;
    }
    TABitmap source32;
    const TABitmap* src = &Source;
    // The row copy below counts 4 bytes per pixel, so other formats are first converted in a
    // private copy; Source itself stays unchanged.
    if (Source.PixelFormat() != TPixelFormat::pf32bit) {
        source32 = Source;
        source32.Force32();
        src = &source32;
    }
    TABitmap cell;
    cell.SetSize(w, h);
    // Cells count row by row: with 4 columns, k = 6 is column 2 of row 1 and starts at (2w, h).
    const int x0 = (k % Cols) * w;
    const int y0 = (k / Cols) * h;
    for (int y = 0; y < h; ++y)
        std::memcpy(cell.ScanLine(y), src->ScanLine(y0 + y) + static_cast<std::size_t>(x0) * 4,
                    static_cast<std::size_t>(w) * 4);
    // Dest changes only after the last read of Source, so both may be the same bitmap.
    Dest = std::move(cell);
}

TStgBitmap& TSprImageList::Items(int i) const {
    if (i < 0 || i >= Count()) throw platform::ListIndexError(i);
    return *pictures_[static_cast<std::size_t>(i)];
}

int TSprImageList::Append(std::unique_ptr<TStgBitmap> Picture) {
    // Picture must not be null, since Items dereferences the entry unchecked.
    pictures_.push_back(std::move(Picture));
    return Count() - 1;
}

int TSprImageList::Add(const std::string& Name) {
    auto picture = std::make_unique<TStgBitmap>();
    picture->LoadImage(Name);
    pictures_.push_back(std::move(picture));
    return Count() - 1;
}

int TSprImageList::AddGrid(const std::string& Name, int Cols, int Rows) {
    const TStgBitmap source = LoadGridPicture(Name, Cols, Rows);
    // Taken before the loop grows the list: a 4x1 strip added to 10 pictures returns 10 and fills
    // 10 to 13.
    const int first = Count();
    const int cells = AtLeastOne(Cols) * AtLeastOne(Rows);
    for (int k = 0; k < cells; ++k) {
        auto cell = std::make_unique<TStgBitmap>();
        CopyCellWithFlag(source, Cols, Rows, k, *cell);
        pictures_.push_back(std::move(cell));
    }
    return first;
}

int TSprImageList::LoadCell(int Index, const std::string& Name, int Cols, int Rows, int k) {
    // Looked up first, so a bad index throws before the picture is loaded.
    TStgBitmap& dest = Items(Index);
    const TStgBitmap source = LoadGridPicture(Name, Cols, Rows);
    CopyCellWithFlag(source, Cols, Rows, k, dest);
    return Count();
}

int TSprImageList::LoadGridInto(int Start, const std::string& Name, int Cols, int Rows) {
    const TStgBitmap source = LoadGridPicture(Name, Cols, Rows);
    return LoadGridFromBitmap(Start, source, Cols, Rows);
}

int TSprImageList::LoadGridFromBitmap(int Start, const TStgBitmap& Bitmap, int Cols, int Rows) {
    const int cells = AtLeastOne(Cols) * AtLeastOne(Rows);
    // The target pictures must already exist. If Start + k runs past the end, Items throws after
    // the earlier cells have been replaced.
    for (int k = 0; k < cells; ++k)
        CopyCellWithFlag(Bitmap, Cols, Rows, k, Items(Start + k));
    return Count();
}

void TSprImageList::DrawOnFourSlots(int Start, const std::string& Name) {
    TStgBitmap picture;
    picture.LoadImage(Name);
    for (int i = 0; i < 4; ++i)
        DrawBitmapAt(Items(Start + i), 0, 0, picture);
}

void LoadImageCell(const std::string& Name, TABitmap& Dest, int Cols, int Rows, int k) {
    const TStgBitmap source = LoadGridPicture(Name, Cols, Rows);
    CopyCell(source, Cols, Rows, k, Dest);
}

void DrawImageFile(TABitmap& Dest, int X, int Y, const std::string& Name) {
    TStgBitmap picture;
    picture.LoadImage(Name);
    picture.DrawAlpha(X, Y, picture.Width(), picture.Height(), 0, 0, Dest);
}
