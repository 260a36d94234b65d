/*
 * Holds a battle's report records beside their texts and turns a text into a finished line.
 * Records and texts are pushed, popped and cleared together, so the two fronts belong to each
 * other.
 */
#include "strategy_ui/combat/combat_effects.h"

#include <utility>

TEffect& TEffectQueue::Push(int32_t kind, int32_t panel, CombatUnit* butai, TEffectTexts texts) {
    TEffect e{};
    e.Panel = panel;
    e.Kind = kind;
    e.Butai = butai;
    e.TextId = nextId_++;
    e.Domains = kind == EffectAttack ? -1 : 0;
    effects_.push_back(e);
    texts_.push_back(std::move(texts));
    return effects_.back();
}

void TEffectQueue::Pop() {
    if (effects_.empty()) return;
    effects_.pop_front();
    texts_.pop_front();
}

void TEffectQueue::Clear() {
    effects_.clear();
    texts_.clear();
}

std::string EffectLine(const TEffectTexts& texts) {
    const std::string* args[2] = {&texts.Arg1, &texts.Arg2};
    int next = 0;
    std::string out;
    const std::string& t = texts.Text;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '%' && i + 1 < t.size()) {
            if (t[i + 1] == 's') {
                // Arguments are used in order, and a third %s prints nothing. "%s: 5%%" with Arg1
                // "A" gives "A: 5%".
                if (next < 2) out += *args[next++];
                ++i;
                continue;
            }
            if (t[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += t[i];
    }
    return out;
}
