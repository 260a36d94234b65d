/*
 * Draws the small card of a unit into the picture of a label: toned icon, camp mark, strength and
 * morale bars, count or damage word, cargo marks and name. DrawButaiList runs the whole sequence
 * and draws straight over what the card already holds. The scaling of counts to bar widths and
 * damage words, the cutting of one cell from a picture strip and the checking of picture names
 * from the data are functions of their own that other code can call.
 */
#include "strategy_ui/widgets/unit_card.h"

#include "engine/canvas.h"
#include "engine/draw_helpers.h"
#include "engine/filters.h"
#include "engine/general_routines.h"
#include "engine/image_list.h"
#include "engine/sprite.h"
#include "engine/stg_bitmap.h"
#include "engine/text_draw.h"
#include "platform/cp932.h"
#include "platform/log.h"
#include "world/slg_world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cmath>
#include <set>

using platform::operator""_sj;

// DamageWordIndex picks the entry, so the order here must follow its bands; the last one is blank
// for a unit at or near full strength.
const std::array<std::string, 5> PanelDamageNames = {"撃沈"_sj, "大破"_sj, "中破"_sj, "小破"_sj,
                                                     " "};

namespace {
constexpr int32_t kIconSize = 40;
constexpr int32_t kCampMarkRows = 32;
constexpr int32_t kCarrierKind = 18;
constexpr int32_t kSeaDomain = 1;
constexpr TColor kBarBack = RGBColor(255, 0, 0);
constexpr TColor kStrengthBar = RGBColor(0, 128, 0);
constexpr TColor kMoraleBar = RGBColor(0, 0, 255);

TFont CardFont(int32_t height) {
    TFont font;
    font.Height = height;
    font.Color = clBlack;
    return font;
}

// The icon of the unit's weapon type, toned for the factions that are not the player's.
TABitmap UnitIcon(TSLGWorld& world, const TButai& unit) {
    TABitmap icon;
    const std::string name = DataPictureName("Ic_A", unit.Arms->Icon.Str(), ".png");
    TStgBitmap picture;
    // A refused name comes back empty, and the icon then stays see-through.
    if (!name.empty()) picture.LoadImage(name);
    icon.SetSize(kIconSize, kIconSize);
    icon.Fill(0, 0, 0, 0); // see-through where the picture is missing
    if (picture.HasPixels()) {
        TABitmap whole = picture;
        whole.Force32();
        CanvasCopyRect(icon, 0, 0, kIconSize, kIconSize, whole, 0, 0);
    }
    // The player's own units keep their colours. Others are toned by the lowest bit of their
    // camp's relation to the player: 64, 128, 64 when it is set, an even 128 when it is not.
    if (unit.Camp != world.PlayerCamp) {
        if (CampRelation(world, unit.Camp, world.PlayerCamp) & 1)
            ToneMap(icon, 64, 128, 64);
        else
            ToneMap(icon, 128, 128, 128);
    }
    return icon;
}

const char* StateLabel(int32_t state) {
    switch (state) {
    case 1:
        return "Lb_Custom.png";
    case 3:
        return "Lb_Product.png";
    case 4:
    case 7:
        return "Lb_end.png";
    default:
        // Null means that the state has no label, and the caller draws none.
        return nullptr;
    }
}

void DrawBars(TABitmap& card, const TButai& unit) {
    // The full 32 pixels are painted first and the value is laid over them from the left, so the
    // part still missing shows in the back colour.
    CanvasRectangle(card, 45, 13, 77, 15, kBarBack);
    const int32_t strength = StrengthBarWidth(unit.Rec.Count, unit.Arms->FullCount);
    if (strength > 0) CanvasRectangle(card, 45, 13, 45 + strength, 15, kStrengthBar);
    CanvasRectangle(card, 45, 16, 77, 18, kBarBack);
    // A morale of 50 gives 16 pixels, and anything below 4 gives 0, which leaves only the back.
    const int32_t morale = std::clamp(unit.Rec.Morale, 0, 100) * 32 / 100;
    if (morale > 0) CanvasRectangle(card, 45, 16, 45 + morale, 18, kMoraleBar);
}

void DrawCargoMarks(TABitmap& card, const TButai& unit) {
    // At most four marks are drawn, 8 pixels apart from 44 on. With a capacity of 3 and one unit
    // carried, the mark at 44 is full and those at 52 and 60 are empty.
    const int32_t capacity = std::clamp(unit.Arms->CarryCapacity, 0, 4);
    if (capacity <= 0) return;
    const int32_t carried = unit.CarriedCount();
    const char* full = unit.Arms->Kind == kCarrierKind ? "mk_plane.png" : "mk_inf.png";
    for (int32_t k = 0; k < capacity; ++k)
        DrawImageFile(card, 44 + 8 * k, 30, k < carried ? full : "mk_nil.png");
}
} // namespace

int32_t DamageWordIndex(int32_t count, int32_t fullCount) {
    // Without a full count there is no percentage to take, so the index is fixed at 1.
    if (fullCount <= 0) return 1;
    const long double percent = static_cast<long double>(count) * 100 / fullCount;
    // At 100 percent, 99 / 30 truncates to 3 and gives 4. From 61 to below 91 the index is 3, from
    // 31 to below 61 it is 2, and from 0 to below 31 it is 1.
    const long double index = std::trunc((percent - 1) / 30) + 1;
    return static_cast<int32_t>(std::clamp<long double>(index, 0, 4));
}

int32_t StrengthBarWidth(int32_t count, int32_t fullCount) {
    if (fullCount <= 0) return 0;
    // The product is taken in 64 bits so that a large count cannot overflow. 5 of 10 gives 16
    // pixels, while 1 of 100 gives 0.
    const int64_t width = static_cast<int64_t>(count) * 32 / fullCount;
    return static_cast<int32_t>(std::clamp<int64_t>(width, 0, 32));
}

int32_t CampRelation(const TSLGWorld& world, const TCamp* a, const TCamp* b) {
    return world.GetRelation(a, b);
}

void DrawButaiList(TSLGWorld& world, TModeSprite& label, TButai& unit, int32_t flags) {
    // The label keeps a pointer to the unit, not a copy, and gets it even when nothing can be
    // drawn, so the unit has to outlive that use.
    label.Data = &unit;
    if (!label.Image || !unit.Arms) return;
    // Nothing here clears the card, so a caller that draws into the same label again has to
    // restore its background first.
    TABitmap& card = *label.Image;
    TABitmap icon = UnitIcon(world, unit);
    const bool player = unit.Camp == world.PlayerCamp;
    if (flags & kCardMarks) {
        // The outline and the state label go onto the icon after it has been toned, so they keep
        // their own colours.
        if (unit.Marked && player) DrawRectOutline(icon, 0, 0, 39, 39, clWhite);
        if (const char* state = StateLabel(unit.Rec.State)) DrawImageFile(icon, 0, 0, state);
    }
    icon.DrawAlpha(3, 1, kIconSize, kIconSize, 0, 0, card);
    if (unit.Camp) DrawImageCell(card, 44, 2, unit.Camp->Index, 1, kCampMarkRows, "Campname_s.jpg");
    DrawBars(card, unit);
    if (flags & kCardCount) {
        if (unit.Arms->Domain == kSeaDomain) {
            const std::string& word = PanelDamageNames[static_cast<std::size_t>(
                DamageWordIndex(unit.Rec.Count, unit.Arms->FullCount))];
            DrawTextAAAlpha(card, 56, 18, CardFont(11), word);
        } else {
            DrawTextAAAlpha(card, 56, 18, CardFont(11), "x" + std::to_string(unit.Rec.Count));
        }
    }
    if (unit.Carrier) {
        card.Font = CardFont(11);
        CanvasTextOut(card, 44, 30, "搭載中"_sj);
    }
    DrawCargoMarks(card, unit);
    // A unit whose Proto is 1 is named after its kind, and the weapon type's short name is not
    // used.
    const std::string name = unit.Rec.Proto == 1 ? "試作"_sj + KindNames(unit.Arms->Kind)
                                                 : UnescapeText(unit.Arms->ShortName.Str());
    DrawTextAAAlpha(card, 4, 41, CardFont(11), name);
}

void DrawImageCell(TABitmap& dest, int32_t x, int32_t y, int32_t k, int32_t cols, int32_t rows,
                   const std::string& fileName) {
    // Both numbers divide below, so neither may be 0.
    cols = cols < 1 ? 1 : cols;
    rows = rows < 1 ? 1 : rows;
    // This is k >= cols * rows without a product that could overflow.
    if (k < 0 || k / rows >= cols) return; // beyond the strip: nothing to draw
    TStgBitmap picture;
    picture.LoadImage(fileName);
    if (!picture.HasPixels()) return;
    const int32_t w = picture.Width() / cols;
    const int32_t h = picture.Height() / rows;
    // Cells are counted down each column before the next one: with 32 rows, k of 35 is column 1,
    // row 3.
    const int32_t col = k / rows;
    const int32_t row = k % rows;
    TABitmap whole = picture;
    whole.Force32();
    if (picture.HasAlpha)
        whole.DrawAlpha(x, y, w, h, col * w, row * h, dest);
    else
        CanvasCopyRect(dest, x, y, w, h, whole, col * w, row * h);
}

std::string DataPictureName(const std::string& prefix, const std::string& value,
                            const std::string& suffix) {
    bool safe = value.find("..") == std::string::npos;
    for (std::size_t i = 0; safe && i < value.size(); ++i) {
        const auto b = static_cast<unsigned char>(value[i]);
        // In Shift-JIS a trail byte can have the value of a backslash, so the pair is skipped as a
        // whole. A lead byte at the very end has no trail byte and is tested like any other.
        if (platform::IsSjisLeadByte(b) && i + 1 < value.size()) {
            ++i; // a trail byte may be any sign
            continue;
        }
        if (b < 0x20 || b == 0x7F || b == '/' || b == '\\' || b == ':') safe = false;
    }
    if (safe) return prefix + value + suffix;
    // The set lasts for the whole run, so a refused value is logged once and not again at each
    // redraw.
    static std::set<std::string> logged;
    if (logged.insert(value).second)
        platform::Log("picture name from the data refused: " + platform::SjisToUtf8(value));
    return {};
}
