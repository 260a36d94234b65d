// The generated sample world: it loads, its indexes and names are those the rules hard-code,
// and its map pictures agree with its tables.
#include "engine/general_routines.h"
#include "engine/records.h"
#include "engine/storage.h"
#include "makedata/name_lines.h"
#include "platform/cp932.h"
#include "platform/picture.h"
#include "support/sample_game_folder.h"
#include "support/sample_world.h"
#include "world/slg_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace {

using platform::operator""_sj;

class SampleWorld : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { world_ = LoadSampleWorld().release(); }
    static void TearDownTestSuite() {
        delete world_;
        world_ = nullptr;
    }
    static const WorldTables& T() { return world_->Tables(); }
    static TSLGWorld* world_;
};
TSLGWorld* SampleWorld::world_ = nullptr;

TEST_F(SampleWorld, HoldsTheIndexesAndNamesTheRulesUse) {
    const WorldTables& t = T();
    ASSERT_EQ(t.AreaCount, 106);
    for (int a = 0; a < t.AreaCount; ++a)
        EXPECT_EQ(world_->Areas[a]->IsSea(), a < 28) << a;
    for (const char* name : {"アメリカ", "ヌナブト", "グリーンランド", "アイスランド", "ケベック",
                             "ラブラドル", "ワシントン", "ニューヨーク"})
        EXPECT_GE(t.AreaIndexByName(platform::Utf8ToSjis(name)), 0) << name;

    ASSERT_GE(t.CampCount, 32);
    EXPECT_TRUE(t.CampRows[1].Name == "無所属"_sj);
    EXPECT_GE(t.CampIndexByName("独立勢力"_sj), 0);
    EXPECT_TRUE(t.CampRows[3].Name == "ドイツ"_sj && t.CampRows[3].Doumei == 1);
    EXPECT_TRUE(t.CampRows[4].Name == "イギリス"_sj && t.CampRows[4].Doumei == 2);
    EXPECT_TRUE(t.CampRows[5].Name == "ソ連"_sj && t.CampRows[5].Doumei == 4);
    // A faction with a capital owns it when the war starts; only governments in exile have none.
    for (int c = 3; c < t.CampCount; ++c) {
        if (t.CampRows[c].Capital == "-1") continue;
        const int32_t capital = t.AreaIndexByName(t.CampRows[c].Capital.View());
        EXPECT_GE(capital, 28) << c;
        if (capital >= 0) {
            EXPECT_EQ(world_->Areas[capital]->Owner, world_->CampAt(c)) << c;
        }
    }

    EXPECT_TRUE(t.InstTypeRows[0].Name == "空き地"_sj);
    EXPECT_EQ(t.InstTypeRows[0].BuildTurns, 1);
    EXPECT_TRUE(t.InstTypeRows[1].Name == "-1");
    for (const char* name : {"海", "島", "航空工場", "建設中"})
        EXPECT_GE(t.InstTypeIndexByName(platform::Utf8ToSjis(name)), 0) << name;
    bool port = false, shared = false, airfield = false, lab = false;
    for (int i = 0; i < t.InstTypeCount; ++i) {
        const TInstRec& r = t.InstTypeRows[i];
        port |= r.Flags == 2;
        shared |= r.Flags == 3;
        airfield |= (r.Flags & 4) != 0;
        lab |= (r.Features & 2) != 0;
        for (const auto& up : r.UpgradeTo)
            EXPECT_FALSE(up == "-1") << "the empty type is never built";
    }
    EXPECT_TRUE(port && shared && airfield && lab);

    EXPECT_EQ(t.ArmsRows[t.TransportShipArms].Kind, 20);
    for (int i : {51, 52, 53, 62, 63})
        EXPECT_EQ(t.ArmsRows[i].FactoryNeed, 8) << i;
    EXPECT_GE(t.ArmsIndexByName("M4A1_ｼｬｰﾏﾝ中戦車"_sj), 0);
    EXPECT_GE(t.ArmsIndexByName("シャーマンMk.2"_sj), 0);
    for (int i = 0; i < t.ArmsCount; ++i)
        EXPECT_LE(t.ArmsRows[i].CarryCapacity, 4);
}

// The battle report puts the faction before a weapon's name and short name ("%s%sの攻撃"), so
// neither names a faction again.
TEST_F(SampleWorld, NoWeaponNameCarriesAFactionsName) {
    for (int32_t a = 0; a < T().ArmsCount; ++a) {
        const TArmsRec& arms = T().ArmsRows[static_cast<std::size_t>(a)];
        for (int32_t c = 0; c < T().CampCount; ++c) {
            const std::string camp = T().CampRows[static_cast<std::size_t>(c)].Name.Str();
            for (const std::string& name : {arms.Name.Str(), arms.ShortName.Str()})
                EXPECT_EQ(name.find(camp), std::string::npos)
                    << platform::SjisToUtf8(name) << " names " << platform::SjisToUtf8(camp);
        }
    }
}

TEST_F(SampleWorld, NeighboursAndDistancesAgree) {
    const WorldTables& t = T();
    const int n = t.AreaCount;
    std::vector<std::vector<bool>> linked(n, std::vector<bool>(n, false));
    for (int a = 0; a < n; ++a) {
        const TAreaRec& r = t.AreaRows[a];
        for (int k = 0; k < MaxConnections; ++k) {
            if (k >= r.SeaLink) {
                EXPECT_TRUE(r.ConnName[k] == "-1");
                continue;
            }
            ASSERT_GE(r.ConnIndex[k], 0) << a;
            linked[a][r.ConnIndex[k]] = true;
            EXPECT_GE(r.Arrow[k].Dir, 1);
        }
    }
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b) {
            EXPECT_EQ(linked[a][b], linked[b][a]) << a << " " << b;
            EXPECT_EQ(t.AreaDist[a][b], t.AreaDist[b][a]);
            EXPECT_EQ(t.AreaDist[a][b] == 0, a == b);
            EXPECT_EQ(t.AreaDist[a][b] == 1, linked[a][b]) << a << " " << b;
        }
    // Distances are hop counts: every area is reached, each step by one.
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b) {
            if (a == b) continue;
            bool step = false;
            for (int c = 0; c < n && !step; ++c)
                step = linked[a][c] && t.AreaDist[c][b] + 1 == t.AreaDist[a][b];
            EXPECT_TRUE(step) << a << " -> " << b;
        }
    // A coast's last entry is its sea, with a port to reach it by.
    for (int a = 28; a < n; ++a) {
        const TArea* area = world_->Areas[a];
        TArea* sea = area->LastNeighbour();
        if (sea && sea->IsSea()) {
            EXPECT_TRUE(area->HasPortOrSea()) << a;
            EXPECT_TRUE(area->IsSeaRoute(sea)) << a;
            EXPECT_TRUE(sea->IsSeaRoute(area)) << a;
        }
    }
}

TEST_F(SampleWorld, BuildsEverySlotAndPlacesEveryUnit) {
    for (int a = 0; a < T().AreaCount; ++a)
        for (int k = 0; k < SlotCount; ++k)
            EXPECT_NE(world_->Areas[a]->Slots[k], nullptr) << a << " " << k;
    const int units = world_->ButaiList.Count();
    ASSERT_GT(units, 50);
    for (TButai* u : world_->ButaiList.Items()) {
        EXPECT_NE(u->Area, nullptr);
        EXPECT_NE(u->Inst, nullptr);
        EXPECT_NE(u->Camp, nullptr);
    }
    // The initial units fit the ports and airfields they stand at.
    for (int a = 0; a < T().AreaCount; ++a)
        world_->Areas[a]->EnforceCapacity();
    EXPECT_EQ(world_->ButaiList.Count(), units);
    // Land units put to sea at the start travel as transport ships.
    bool embarked = false;
    for (TButai* u : world_->ButaiList.Items())
        embarked |= u->Area->IsSea() && u->Arms->Kind == 20 && u->Rec.SavedCount > 0;
    EXPECT_TRUE(embarked);
    EXPECT_NE(world_->Areas[T().AreaIndexByName("ベルリン"_sj)]->Slots[0]->Data.Category, 0);
}

struct MapPictures {
    platform::Picture Region, Pick, Mini, Map;
};

platform::Picture Decode(TStorage& archive, const std::string& name) {
    platform::Picture p;
    std::string error;
    EXPECT_TRUE(archive.Load(name)) << name;
    const std::span<const uint8_t> bytes(archive.Memory(),
                                         static_cast<std::size_t>(archive.Size()));
    EXPECT_TRUE(platform::DecodePicture(platform::PictureKindOfName(name), bytes, p, error))
        << name << ": " << error;
    return p;
}

int PickAt(const platform::Picture& p, int x, int y) {
    const uint8_t* px = p.Row(y) + static_cast<std::size_t>(x) * 4;
    return (px[2] + 256 * px[1] + 65536 * px[0]) / 16 - 1;
}
bool IsRegion(const platform::Picture& p, int x, int y) {
    const uint8_t* px = p.Row(y) + static_cast<std::size_t>(x) * 4;
    return px[0] == 1 && px[1] == 1 && px[2] == 1;
}

// The pixels a surface fill from (x, y) reaches, as the screen floods the region colour.
std::vector<uint8_t> FillFrom(const platform::Picture& region, int x0, int y0) {
    std::vector<uint8_t> seen(static_cast<std::size_t>(region.Width) * region.Height, 0);
    if (!IsRegion(region, x0, y0)) return seen;
    std::deque<std::pair<int, int>> queue{{x0, y0}};
    seen[static_cast<std::size_t>(y0) * region.Width + x0] = 1;
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
        for (const auto& q : next) {
            if (q[0] < 0 || q[1] < 0 || q[0] >= region.Width || q[1] >= region.Height) continue;
            uint8_t& s = seen[static_cast<std::size_t>(q[1]) * region.Width + q[0]];
            if (!s && IsRegion(region, q[0], q[1])) {
                s = 1;
                queue.push_back({q[0], q[1]});
            }
        }
    }
    return seen;
}

MapPictures SampleMapPictures(TStorage& archive) {
    return {Decode(archive, "EuropeMap_I.bmp"), Decode(archive, "EuropeMap_C.png"),
            Decode(archive, "EuropeMapMini_o.bmp"), Decode(archive, "EuropeMap.bmp")};
}

// The sample's picture archive with its map pictures, read once for the tests that look at them.
struct SampleMap {
    TStorage Archive;
    MapPictures Pictures;
};
SampleMap& OpenedSampleMap() {
    static const std::unique_ptr<SampleMap> map = [] {
        auto opened = std::make_unique<SampleMap>();
        EXPECT_TRUE(opened->Archive.OpenPath(SampleGameData() / "Graph.nsr"));
        opened->Pictures = SampleMapPictures(opened->Archive);
        return opened;
    }();
    return *map;
}

TEST_F(SampleWorld, MapPicturesAgreeWithTheTables) {
    auto& [archive, m] = OpenedSampleMap();
    ASSERT_GE(m.Region.Width, 1469);
    ASSERT_GE(m.Region.Height, 988);
    ASSERT_EQ(m.Pick.Width, m.Region.Width);
    ASSERT_EQ(m.Map.Height, m.Region.Height);
    // The minimap stands in for the map window above the bottom bar, where the line written at
    // its foot stays in view.
    ASSERT_EQ(m.Mini.Width, 544);
    ASSERT_EQ(m.Mini.Height, 535);
    const WorldTables& t = T();
    for (int a = 0; a < t.AreaCount; ++a) {
        SCOPED_TRACE(a);
        const TAreaRec& r = t.AreaRows[a];
        ASSERT_TRUE(IsRegion(m.Region, r.Anchor.X, r.Anchor.Y));
        EXPECT_EQ(PickAt(m.Pick, r.Anchor.X, r.Anchor.Y), a);
        if (a >= 28) {
            EXPECT_TRUE(IsRegion(m.Mini, r.MiniAnchor.X, r.MiniAnchor.Y));
        }
        EXPECT_TRUE(archive.Exists(platform::Utf8ToSjis("mask" +
                                                        std::string(a < 10    ? "00"
                                                                    : a < 100 ? "0"
                                                                              : "") +
                                                        std::to_string(a) + ".jpg")));
        // The region a fill reaches from the anchor is exactly the area's own.
        const std::vector<uint8_t> seen = FillFrom(m.Region, r.Anchor.X, r.Anchor.Y);
        int wrong = 0;
        for (int y = 0; y < m.Region.Height; ++y)
            for (int x = 0; x < m.Region.Width; ++x)
                wrong += seen[static_cast<std::size_t>(y) * m.Region.Width + x] &&
                         PickAt(m.Pick, x, y) != a;
        EXPECT_EQ(wrong, 0);
    }
    // The fixed second regions and hatching seeds of the strategy screen.
    const struct {
        int area, x, y;
    } seeds[] = {{61, 1024, 924}, {76, 1468, 987}, {99, 232, 452}, {61, 1024, 923},
                 {76, 1467, 986}, {99, 230, 449},  {53, 648, 832}, {68, 1088, 896}};
    for (const auto& s : seeds) {
        EXPECT_TRUE(IsRegion(m.Region, s.x, s.y)) << s.area;
        EXPECT_EQ(PickAt(m.Pick, s.x, s.y), s.area);
    }
    // The minimap's fixed seeds of a highlighted area's second region never flood another
    // area's land.
    for (const auto& s : {std::tuple{61, 297, 267}, {76, 425, 286}, {99, 67, 131}}) {
        const auto [area, x, y] = s;
        const std::vector<uint8_t> flooded = FillFrom(m.Mini, x, y);
        for (int b = 28; b < t.AreaCount; ++b) {
            const TPoint32 p = t.AreaRows[b].MiniAnchor;
            EXPECT_TRUE(b == area || !flooded[static_cast<std::size_t>(p.Y) * m.Mini.Width + p.X])
                << area << " floods " << b;
        }
    }
    // No map pixel is the colour key.
    for (int y = 0; y < m.Map.Height; ++y)
        for (int x = 0; x < m.Map.Width; ++x) {
            const uint8_t* px = m.Map.Row(y) + static_cast<std::size_t>(x) * 4;
            ASSERT_FALSE(px[0] == 0 && px[1] == 255 && px[2] == 0);
        }
}

// The names on the map leave each anchor to its fill: around the anchor, where the screen
// floods the owner's colour and writes the range figures, every pixel of the area that is not
// one of its border lines is reached by the fill from the anchor, and a sea shows its water.
TEST_F(SampleWorld, AreaNamesStayClearOfTheAnchors) {
    auto& [archive, m] = OpenedSampleMap();
    const WorldTables& t = T();
    for (int a = 0; a < t.AreaCount; ++a) {
        SCOPED_TRACE(a);
        const TPoint32 anchor = t.AreaRows[a].Anchor;
        const std::vector<uint8_t> seen = FillFrom(m.Region, anchor.X, anchor.Y);
        int covered = 0;
        for (int y = anchor.Y - 3; y <= anchor.Y + 15; ++y)
            for (int x = anchor.X - 3; x <= anchor.X + 17; ++x) {
                if (x < 0 || y < 0 || x >= m.Map.Width || y >= m.Map.Height) continue;
                if (PickAt(m.Pick, x, y) != a) continue;
                const uint8_t* px = m.Map.Row(y) + static_cast<std::size_t>(x) * 4;
                const bool borderLine = a < 28 ? px[1] == 56 && px[0] == 108 : px[2] == 8;
                if (borderLine) continue;
                const bool water = px[1] == 68 && px[0] == 128;
                covered +=
                    !seen[static_cast<std::size_t>(y) * m.Map.Width + x] || (a < 28 && !water);
            }
        EXPECT_EQ(covered, 0);
    }
}

// A place name the map sets on two lines is cut between its words, never inside one: every
// sample name of several words is cut where the table says, every other name stays whole (and
// shrinks where it is crowded).
TEST_F(SampleWorld, AMapNameGoesOntoTwoLinesOnlyBetweenItsWords) {
    const std::map<std::string, std::pair<std::string, std::string>> words = {
        {"北大西洋北部", {"北大西洋", "北部"}},
        {"北大西洋中部", {"北大西洋", "中部"}},
        {"北大西洋西部", {"北大西洋", "西部"}},
        {"サルガッソー海", {"サルガッソー", "海"}},
        {"アゾレス海域", {"アゾレス", "海域"}},
        {"大西洋東部", {"大西洋", "東部"}},
        {"ビスケー湾", {"ビスケー", "湾"}},
        {"ポルトガル沖", {"ポルトガル", "沖"}},
        {"ティレニア海", {"ティレニア", "海"}},
        {"アドリア海", {"アドリア", "海"}},
        {"イオニア海", {"イオニア", "海"}},
        {"エーゲ海", {"エーゲ", "海"}},
        {"イギリス海峡", {"イギリス", "海峡"}},
        {"アイリッシュ海", {"アイリッシュ", "海"}},
        {"北海南部", {"北海", "南部"}},
        {"北海北部", {"北海", "北部"}},
        {"スカゲラク海峡", {"スカゲラク", "海峡"}},
        {"バルト海西部", {"バルト海", "西部"}},
        {"バルト海東部", {"バルト海", "東部"}},
        {"ボスニア湾", {"ボスニア", "湾"}},
        {"ラブラドル海", {"ラブラドル", "海"}},
        {"デンマーク海峡", {"デンマーク", "海峡"}},
        {"ノルウェー海", {"ノルウェー", "海"}},
        {"バレンツ海", {"バレンツ", "海"}},
        {"バフィン湾", {"バフィン", "湾"}},
        {"カナリア諸島", {"カナリア", "諸島"}}};
    const WorldTables& t = T();
    std::set<std::string> met;
    for (int a = 0; a < t.AreaCount; ++a) {
        const std::string name = platform::SjisToUtf8(t.AreaRows[a].Name.Str());
        SCOPED_TRACE(name);
        std::vector<std::string> lines = makedata::NameOnTwoLines(t.AreaRows[a].Name.Str());
        for (std::string& line : lines)
            line = platform::SjisToUtf8(line);
        const auto cut = words.find(name);
        if (cut == words.end()) {
            EXPECT_TRUE(lines.empty()) << lines.front() << " / " << lines.back();
            continue;
        }
        met.insert(name);
        EXPECT_EQ(lines, (std::vector<std::string>{cut->second.first, cut->second.second}));
    }
    // Every word break of the table belongs to a name the sample still has.
    EXPECT_EQ(met.size(), words.size());
}

// The development dialog's chart writes a weapon's name under its small icon in pieces of ten
// bytes, two lines. Every name the chart can show to a side the player leads breaks there between
// words: not inside a run of katakana or of letters and digits, and no single character is left
// alone on the second line.
TEST_F(SampleWorld, TheEvolutionChartBreaksEveryNameItShowsBetweenWords) {
    const WorldTables& t = T();
    const auto katakana = [](const std::string& c) {
        const auto b0 = static_cast<unsigned char>(c[0]);
        return c.size() == 2
                   ? (b0 == 0x83 && static_cast<unsigned char>(c[1]) <= 0x96) || c == "ー"_sj
                   : b0 >= 0xA6 && b0 <= 0xDF;
    };
    const auto alnum = [](const std::string& c) {
        return c.size() == 1 && std::isalnum(static_cast<unsigned char>(c[0]));
    };
    const auto chars = [](const std::string& sjis) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < sjis.size(); ++i) {
            const bool lead = platform::IsSjisLeadByte(static_cast<unsigned char>(sjis[i]));
            out.push_back(sjis.substr(i, lead ? 2 : 1));
            if (lead) ++i;
        }
        return out;
    };
    const auto trimmed = [](std::string s) {
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        while (!s.empty() && s.front() == ' ')
            s.erase(s.begin());
        return s;
    };
    std::set<int32_t> shown;
    for (const char* side : {"ドイツ", "アメリカ"}) {
        const TCampRec& camp = t.CampRows[t.CampIndexByName(platform::Utf8ToSjis(side))];
        for (const TName32& product : camp.Products) {
            const int32_t a = t.ArmsIndexByName(product.View());
            if (a < 0 || t.ArmsRows[a].OwnerCamp.View() != camp.Name.View()) continue;
            const TArmsRec& row = t.ArmsRows[a];
            for (int32_t i = 0; i < t.ArmsCount; ++i)
                if (t.ArmsRows[i].Parent.View() == row.Name.View()) shown.insert(i);
            for (const TName32& refit : row.RefitName)
                if (const int32_t r = t.ArmsIndexByName(refit.View()); r >= 0) shown.insert(r);
            if (const int32_t p = t.ArmsIndexByName(row.Parent.View()); p >= 0) shown.insert(p);
        }
    }
    ASSERT_FALSE(shown.empty());
    for (const int32_t a : shown) {
        const std::string name = t.ArmsRows[a].Name.Str();
        SCOPED_TRACE(platform::SjisToUtf8(name));
        const std::vector<std::string> first = chars(trimmed(WrappedLine(name, 0)));
        const std::vector<std::string> second = chars(trimmed(WrappedLine(name, 1)));
        if (second.empty()) continue;
        ASSERT_FALSE(first.empty());
        EXPECT_GE(second.size(), 2u) << platform::SjisToUtf8(second.front());
        const std::string& before = first.back();
        const std::string& after = second.front();
        EXPECT_FALSE(katakana(before) && katakana(after));
        EXPECT_FALSE(alnum(before) && alnum(after));
    }
}

// The overview the computer turn shows leaves black the land that only the area being thought
// over fills (the far north and a few areas' detached pieces): its key shows that black, a
// swatch of the fill colour in a frame of another.
TEST_F(SampleWorld, TheOverviewsKeyExplainsTheLandLeftBlack) {
    auto& [archive, m] = OpenedSampleMap();
    const WorldTables& t = T();
    const platform::Picture& mini = m.Mini;
    std::vector<uint8_t> reached(static_cast<std::size_t>(mini.Width) * mini.Height, 0);
    for (int a = 28; a < t.AreaCount; ++a) {
        if (a == 98) continue; // filled only when it is the area thought over
        const std::vector<uint8_t> seen =
            FillFrom(mini, t.AreaRows[a].MiniAnchor.X, t.AreaRows[a].MiniAnchor.Y);
        for (std::size_t i = 0; i < seen.size(); ++i)
            reached[i] |= seen[i];
    }
    int black = 0;
    for (int y = 0; y < mini.Height; ++y)
        for (int x = 0; x < mini.Width; ++x)
            black += IsRegion(mini, x, y) && !reached[static_cast<std::size_t>(y) * mini.Width + x];
    ASSERT_GT(black, 0);
    constexpr int W = 20, H = 11;
    const auto swatchAt = [&](int x0, int y0) {
        for (int y = y0 - 1; y <= y0 + H; ++y)
            for (int x = x0 - 1; x <= x0 + W; ++x) {
                const bool inside = x >= x0 && y >= y0 && x < x0 + W && y < y0 + H;
                if (IsRegion(mini, x, y) != inside) return false;
            }
        return true;
    };
    bool found = false;
    for (int y = 1; y + H < mini.Height && !found; ++y)
        for (int x = 1; x + W < mini.Width && !found; ++x)
            found = swatchAt(x, y);
    EXPECT_TRUE(found);
}

// WCAG 2's relative luminance of an sRGB colour, and the contrast ratio of two luminances.
double Luminance(double r, double g, double b) {
    const auto linear = [](double v) {
        v /= 255;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}
double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The hover mask of the selected area leaves every name on it legible. A name pixel is one of the
// map picture's bright pixels (only the names are bright there: land is dark under the owner
// colours the screen ORs in, and the sea is deep blue) that lies on the area or that the mask
// covers; it is seen as the mask blends it. The tint around it is seen over whatever the map
// shows there, which the owner colours and the black hatching lines can make anything from black
// to white, so it is taken at the worse of the two. The names are 9 to 11 pixels high, below
// what WCAG counts as large text, so their strokes as a whole (the medians) must reach its 4.5:1
// for normal text, and nearly every pixel of them at least its 3:1 for large text.
TEST_F(SampleWorld, TheSelectedAreasMaskLeavesEveryNameLegible) {
    auto& [archive, m] = OpenedSampleMap();
    const WorldTables& t = T();
    for (int a = 0; a < t.AreaCount; ++a) {
        SCOPED_TRACE(a);
        char name[32];
        std::snprintf(name, sizeof name, "mask%03d", a);
        const platform::Picture tint = Decode(archive, std::string(name) + ".jpg");
        const platform::Picture shape = Decode(archive, std::string(name) + "_m.JPG");
        ASSERT_EQ(tint.Width, shape.Width);
        ASSERT_EQ(tint.Height, shape.Height);
        const int x0 = t.AreaMaskPosX[a], y0 = t.AreaMaskPosY[a];
        std::vector<double> names, overBlack, overWhite;
        for (int y = 0; y < tint.Height; ++y)
            for (int x = 0; x < tint.Width; ++x) {
                const int mx = x0 + x, my = y0 + y;
                if (mx < 0 || my < 0 || mx >= m.Map.Width || my >= m.Map.Height) continue;
                const uint8_t* under = m.Map.Row(my) + static_cast<std::size_t>(mx) * 4;
                const uint8_t* over = tint.Row(y) + static_cast<std::size_t>(x) * 4;
                const double opacity =
                    (255 - shape.Row(y)[static_cast<std::size_t>(x) * 4]) / 255.0;
                const auto blend = [&](int c, double below) {
                    return over[c] * opacity + below * (1 - opacity);
                };
                const bool onArea = PickAt(m.Pick, mx, my) == a;
                if (Luminance(under[2], under[1], under[0]) > 0.3) {
                    if (onArea || opacity > 0.5)
                        names.push_back(
                            Luminance(blend(2, under[2]), blend(1, under[1]), blend(0, under[0])));
                } else if (onArea && opacity > 0.05 && opacity < 0.95) {
                    overBlack.push_back(Luminance(blend(2, 0), blend(1, 0), blend(0, 0)));
                    overWhite.push_back(Luminance(blend(2, 255), blend(1, 255), blend(0, 255)));
                }
            }
        if (names.empty()) continue; // the name lies wholly off the area and off its mask
        ASSERT_FALSE(overBlack.empty());
        const double dark = Median(overBlack), light = Median(overWhite);
        const auto worst = [&](double l) {
            return std::min(Contrast(l, dark), Contrast(l, light));
        };
        EXPECT_GE(worst(Median(names)), 4.5);
        const auto faint =
            std::count_if(names.begin(), names.end(), [&](double l) { return worst(l) < 3; });
        EXPECT_LE(faint * 20, static_cast<long>(names.size())) << faint << " of " << names.size();
    }
}

} // namespace

namespace {

TEST_F(SampleWorld, EveryTableNamedPictureExists) {
    TStorage archive;
    ASSERT_TRUE(archive.OpenPath(SampleGameData() / "Graph.nsr"));
    const WorldTables& t = T();
    for (int i = 0; i < t.ArmsCount; ++i) {
        const std::string icon = t.ArmsRows[i].Icon.Str();
        EXPECT_TRUE(archive.Exists("Ic_A" + icon + ".png")) << i;
        EXPECT_TRUE(archive.Exists("Il_A" + icon + ".jpg")) << i;
    }
    for (int i = 0; i < t.InstTypeCount; ++i)
        EXPECT_TRUE(archive.Exists("Ic_B" + t.InstTypeRows[i].Name.Str() + ".png")) << i;
    for (int c = 0; c < t.CampCount; ++c) {
        EXPECT_TRUE(archive.Exists("IC_N" + t.CampRows[c].Name.Str() + ".png")) << c;
        EXPECT_TRUE(archive.Exists("Ic_NM" + t.CampRows[c].Name.Str() + ".png")) << c;
    }
    EXPECT_TRUE(archive.Exists("Ic_ANull.png"));
}

} // namespace
