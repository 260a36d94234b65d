#pragma once
// The platform list's quicksort: middle element as pivot, not stable. The computer players'
// choices depend on the order it leaves equal keys in, so std::sort must not stand in for it.
#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

// compare(a, b) < 0 when a sorts before b, as the game's list compare functions return.
template <typename T, typename Compare>
void ListQuickSort(std::vector<T>& items, Compare compare, std::ptrdiff_t left,
                   std::ptrdiff_t right) {
    std::ptrdiff_t i;
    do {
        i = left;
        std::ptrdiff_t j = right;
        const T pivot = items[static_cast<std::size_t>((left + right) >> 1)];
        do {
            while (compare(items[static_cast<std::size_t>(i)], pivot) < 0)
                ++i;
            while (compare(items[static_cast<std::size_t>(j)], pivot) > 0)
                --j;
            if (i <= j) {
                if (i != j)
                    std::swap(items[static_cast<std::size_t>(i)],
                              items[static_cast<std::size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (left < j) ListQuickSort(items, compare, left, j);
        left = i;
    } while (i < right);
}

template <typename T, typename Compare> void ListQuickSort(std::vector<T>& items, Compare compare) {
    if (items.size() > 1)
        ListQuickSort(items, compare, 0, static_cast<std::ptrdiff_t>(items.size()) - 1);
}

} // namespace platform
