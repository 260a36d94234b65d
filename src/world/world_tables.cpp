/*
 * Empties the world tables, turns names into row indexes and supplies the letters and labels that
 * number domains and kinds. Each look-up has its own cache and searches only up to its table's
 * count, so a row past the count is not found.
 */
#include "world/world_tables.h"

#include "platform/arith.h"
#include "platform/cp932.h"

#include <cstring>

using platform::operator""_sj;

void WorldTables::Clear() {
    AreaRows.fill(TAreaRec{});
    CampRows.fill(TCampRec{});
    InstTypeRows.fill(TInstRec{});
    ArmsRows.fill(TArmsRec{});
    std::memset(AreaDist, 0, sizeof AreaDist);
    std::memset(AreaMaskPosX, 0, sizeof AreaMaskPosX);
    std::memset(AreaMaskPosY, 0, sizeof AreaMaskPosY);
    AreaCount = CampCount = InstTypeCount = ArmsCount = 0;
    TransportShipArms = 0;
    InitialUnits.clear();
    // An index kept over a reload could point to a later row of the same name, and the first would
    // no longer win.
    ForgetNames();
}

int32_t WorldTables::AreaIndexByName(std::string_view name) const {
    return areaNames_.Find(AreaRows, AreaCount, name);
}
int32_t WorldTables::CampIndexByName(std::string_view name) const {
    return campNames_.Find(CampRows, CampCount, name);
}
int32_t WorldTables::InstTypeIndexByName(std::string_view name) const {
    return instTypeNames_.Find(InstTypeRows, InstTypeCount, name);
}
int32_t WorldTables::ArmsIndexByName(std::string_view name) const {
    return armsNames_.Find(ArmsRows, ArmsCount, name);
}
void WorldTables::ForgetNames() {
    areaNames_.Forget();
    campNames_.Forget();
    instTypeNames_.Forget();
    armsNames_.Forget();
}

const std::string& DomainLetters() {
    return "陸海空ミ艇"_sj;
}
const std::string& KindLetters() {
    return "戦呂攻爆載艇送ミ装突対砲臼ロ兵歩駆艦母潜輸"_sj;
}
const std::string& IndirectLetters() {
    return "爆ミ砲臼駆艦母ロ"_sj;
}

int32_t OfferPrice(const TArmsRec& type, int64_t turn) {
    // The 1 keeps the divisor above 0 in turn 0. DevCost 1000 and ProdFunds 50 give 545 in turn 1
    // and 99 in turn 10.
    const long double share =
        static_cast<long double>(type.DevCost) / static_cast<long double>(turn * 100 + 1);
    return platform::Trunc((share + 1.0L) * type.ProdFunds);
}

const std::string& KindNames(int32_t kind) {
    static const std::string* const names[] = {
        &"戦闘機　"_sj, &"ﾛｹｯﾄ機　"_sj, &"攻撃機　"_sj, &"爆撃機　"_sj, &"艦載機　"_sj,
        &"飛行艇　"_sj, &"輸送機　"_sj, &"ミサイル"_sj, &"戦車　　"_sj, &"駆逐戦車"_sj,
        &"対空砲　"_sj, &"砲　　　"_sj, &"臼砲　　"_sj, &"連装ﾛｹｯﾄ"_sj, &"歩兵　　"_sj,
        &"装甲歩兵"_sj, &"駆逐艦　"_sj, &"戦闘艦　"_sj, &"航空母艦"_sj, &"潜水艦　"_sj,
        &"輸送艦　"_sj};
    // Static because the caller gets a reference, which must outlive the call.
    static const std::string empty;
    if (kind < 0 || kind >= KindCount) return empty;
    return *names[kind];
}
