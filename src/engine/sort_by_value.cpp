/*
 * Keeps key and value records in a vector and sorts them in place by value.
 */
#include "engine/sort_by_value.h"

#include <utility>

TSortByValue::Record TSortByValue::Get(int32_t i) const {
    return records_.at(static_cast<std::size_t>(i));
}

void TSortByValue::Swap(int32_t i, int32_t j) {
    std::swap(records_.at(static_cast<std::size_t>(i)), records_.at(static_cast<std::size_t>(j)));
}

void TSortByValue::Sort() {
    const int32_t n = Count();
    // Equal values are not swapped with each other, yet another swap can reorder them: (a,2) (b,2)
    // (c,1) ends as c, b, a.
    for (int32_t i = 0; i + 1 < n; ++i)
        for (int32_t j = i; j < n; ++j)
            if (records_[static_cast<std::size_t>(i)].Value >
                records_[static_cast<std::size_t>(j)].Value)
                Swap(i, j);
}
