// The script's production lists: weapon types added to and taken from a faction's products.
#include "engine/debug_log.h"
#include "world/strategy_mode.h"

namespace {

bool IsFreeEntry(const TName32& entry) {
    return entry.View().empty() || entry == "-1";
}

} // namespace

bool TSLGMode::AddProduct(std::string_view camp, std::string_view arms) {
    TSLGWorld& w = World();
    TCamp* f = w.CampAt(w.CampIndexByName(camp));
    const int32_t type = w.ArmsIndexByName(arms);
    if (!f || type < 0) {
        DebugLog("Err:Not Match Name @ AddProduct");
        return false;
    }
    auto& products = f->Row->Products;
    for (std::size_t i = 0; i < MaxProducts; ++i) {
        if (!IsFreeEntry(products[i])) continue;
        products[i] = w.Tables().ArmsRows[static_cast<std::size_t>(type)].Name;
        // The end mark moves on only where no product follows: a gap left by a deletion is
        // filled without losing the entry after it.
        if (i + 1 < MaxProducts && products[i + 1].View().empty()) products[i + 1].Set("-1");
        return true;
    }
    return false;
}

void TSLGMode::DelProduct(std::string_view camp, std::string_view arms) {
    TSLGWorld& w = World();
    TCamp* f = w.CampAt(w.CampIndexByName(camp));
    const int32_t type = w.ArmsIndexByName(arms);
    if (!f || type < 0) {
        DebugLog("Err:Not Match Name @ DelProduct");
        return;
    }
    for (TName32& entry : f->Row->Products)
        if (entry == arms) {
            entry.Set("-1");
            return;
        }
}
