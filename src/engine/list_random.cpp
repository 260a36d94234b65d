/*
 * Picks a value by weight, using running sums and one bounded random number.
 */
#include "engine/list_random.h"

#include "platform/arith.h"
#include "platform/random.h"

void TListRandom::Add(int32_t value, int32_t weight) {
    Values.push_back(value);
    Weights.push_back(platform::WrapAdd(Weights.back(), weight));
}

int32_t TListRandom::Pick() const {
    const int32_t r = platform::Random(Weights.back());
    if (Values.size() == 1) return 0;
    // Weights 3 and 5 give sums 0, 3, 8: a draw of 3 picks the second value.
    for (std::size_t k = 0; k + 1 < Values.size(); ++k)
        if (Weights[k] <= r && r < Weights[k + 1]) return Values[k + 1];
    return -1;
}
