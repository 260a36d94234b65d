/*
 * Finds the font file for a family name and opens it once for the life of the process. FaceFor
 * asks fontconfig for a match, turns to the fallback family when that match lacks Japanese, and
 * has the file opened with FreeType and its metrics read into a Face. Results are kept twice: by
 * family name, and by file and index, so names that lead to the same file share one Face. All of
 * this state is built on first use without any locking here, which is why FaceFor needs its caller
 * to hold FontMutex.
 */
#include "platform/font_face.h"

#include "platform/cp932.h"
#include "platform/log.h"

#include <fontconfig/fontconfig.h>
#include FT_TRUETYPE_TABLES_H

#include <map>
#include <memory>
#include <optional>

namespace platform::font_detail {
namespace {

// A character every face the game may use must have; a face without it draws empty boxes.
constexpr FcChar32 kJapaneseProbe = 0x3042; // HIRAGANA LETTER A
constexpr const char* kFallbackFamily = "IPAGothic";

// The process's fontconfig set-up, FreeType library and opened faces, released at exit.
struct State {
    // Stays null when the system's configuration cannot be loaded either; MatchFamily then finds
    // nothing.
    FcConfig* config = nullptr;
    FT_Library library = nullptr;
    // Entries are not removed before exit, so the raw Face pointers kept by FaceFor and by the
    // glyph cache stay valid.
    std::map<std::pair<std::string, int>, std::unique_ptr<Face>> opened;

    State() {
        config = FcConfigCreate();
        if (!config ||
            !FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(GAME_FONTCONFIG_FILE),
                                  FcTrue) ||
            !FcConfigBuildFonts(config)) {
            Log(std::string("Font: cannot load ") + GAME_FONTCONFIG_FILE +
                "; using the system's font configuration");
            if (config) FcConfigDestroy(config);
            config = FcInitLoadConfigAndFonts();
        }
        if (FT_Init_FreeType(&library) != 0) {
            Log("Font: FreeType could not be initialised");
            library = nullptr;
        }
    }
    // The order matters: faces belong to the library and must be closed before it, and the
    // configuration is released before fontconfig itself shuts down.
    ~State() {
        for (auto& entry : opened)
            FT_Done_Face(entry.second->face);
        opened.clear();
        if (library) FT_Done_FreeType(library);
        if (config) FcConfigDestroy(config);
        FcFini();
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
};

State& TheState() {
    static State state;
    return state;
}

FcConfig* Config() {
    return TheState().config;
}

struct Match {
    std::string file;
    int index = 0;
    bool japanese = false;
};

// fontconfig returns its nearest font even for an unknown family, so a result does not mean the
// name was found. The japanese flag lets FaceFor judge whether the font is usable.
std::optional<Match> MatchFamily(const std::string& family) {
    FcConfig* cfg = Config();
    if (!cfg) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Both substitutions must run before FcFontMatch: the first applies the configuration's rules,
    // such as aliases, and the second fills in what the pattern leaves open.
    FcConfigSubstitute(cfg, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(cfg, pattern, &result);
    FcPatternDestroy(pattern);
    if (!found) return std::nullopt;
    Match match;
    FcChar8* file = nullptr;
    if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file)
        match.file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(found, FC_INDEX, 0, &match.index);
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(found, FC_CHARSET, 0, &charset) == FcResultMatch && charset)
        match.japanese = FcCharSetHasChar(charset, kJapaneseProbe);
    // The file name and character set belong to this pattern, so they are copied or tested before
    // it is destroyed.
    FcPatternDestroy(found);
    if (match.file.empty()) return std::nullopt;
    return match;
}

// Fills the Face in font units, with descent stored as a positive number so that ascent plus
// descent is the cell. Underline and strikeout positions keep their sign, positive being above the
// baseline.
void ReadMetrics(Face& f) {
    f.unitsPerEm = f.face->units_per_EM > 0 ? f.face->units_per_EM : 2048;
    // The cell is ascent plus descent without line gap; for the gothic this is exactly the em,
    // which the game's text layouts are measured in.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f.face, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version 0xFFFF. The sign tests reject tables whose
    // values could not make a cell.
    if (os2 && os2->version != 0xFFFF && os2->sTypoAscender > 0 && os2->sTypoDescender <= 0) {
        f.ascent = os2->sTypoAscender;
        f.descent = -os2->sTypoDescender;
        f.strikeoutPosition = os2->yStrikeoutPosition;
        f.strikeoutSize = os2->yStrikeoutSize;
    } else {
        // Without usable header values the em is split 7 to 1: 2048 units give 1792 above and 256
        // below the baseline.
        f.ascent = f.face->ascender > 0 ? f.face->ascender : f.unitsPerEm * 7 / 8;
        f.descent = f.face->descender < 0 ? -f.face->descender : f.unitsPerEm / 8;
        f.strikeoutPosition = f.unitsPerEm * 3 / 10;
        f.strikeoutSize = f.unitsPerEm / 16;
    }
    if (f.face->underline_thickness > 0) {
        f.underlinePosition = f.face->underline_position;
        f.underlineThickness = f.face->underline_thickness;
    } else {
        f.underlinePosition = -f.descent;
        f.underlineThickness = f.unitsPerEm / 20;
    }
    // The OS/2 table may give no strikeout thickness; a sixteenth of the em stands in, 128 units
    // of 2048.
    if (f.strikeoutSize <= 0) f.strikeoutSize = f.unitsPerEm / 16;
}

const Face* Open(const Match& match) {
    auto& opened = TheState().opened;
    const auto key = std::make_pair(match.file, match.index);
    if (auto it = opened.find(key); it != opened.end()) return it->second.get();
    FT_Library lib = TheState().library;
    if (!lib) return nullptr;
    auto face = std::make_unique<Face>();
    if (FT_New_Face(lib, match.file.c_str(), match.index, &face->face) != 0) {
        Log("Font: cannot open " + match.file);
        return nullptr;
    }
    // Makes FT_Get_Char_Index take Unicode code points, which is what the text drawing passes.
    FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
    face->file = match.file;
    ReadMetrics(*face);
    // The Face enters the map only once it is open and its metrics are read, so a failed open
    // leaves no entry behind.
    return (opened[key] = std::move(face)).get();
}

} // namespace

std::mutex& FontMutex() {
    static std::mutex m;
    return m;
}

const Face* FaceFor(const std::string& family) {
    static std::map<std::string, const Face*> byFamily;
    if (auto it = byFamily.find(family); it != byFamily.end()) return it->second;
    std::optional<Match> match = MatchFamily(family);
    // A fallback with Japanese wins over a match without it. If the fallback has none either, the
    // first match is kept, and with no first match whatever the fallback gave is used.
    if (!match || !match->japanese) {
        // A face without Japanese would draw the game's texts as boxes.
        if (auto fallback = MatchFamily(kFallbackFamily); fallback && fallback->japanese)
            match = fallback;
        else if (!match)
            match = fallback;
    }
    const Face* face = match ? Open(*match) : nullptr;
    if (!face) Log("Font: no face found for \"" + Utf8ToSjis(family) + "\"; text is not drawn");
    // A null result is remembered too, so a missing font is searched for and logged once per name,
    // not at every text call.
    byFamily[family] = face;
    return face;
}

} // namespace platform::font_detail
