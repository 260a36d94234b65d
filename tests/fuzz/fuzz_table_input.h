#pragma once
// The world-table fuzz input: the small valid world's five tables, one of them (picked by the
// first byte) replaced by the rest of the input, a line per newline.
#include "support/table_lines_world.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fuzz {

inline TableSources TablesFromInput(const uint8_t* data, size_t size) {
    TableSources sources = fixture::Sources();
    if (size == 0) return sources;
    TableLines* tables[] = {&sources.Area, &sources.Camp, &sources.Inst, &sources.Arms,
                            &sources.Butai};
    std::vector<std::string> lines(1);
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == '\n')
            lines.emplace_back();
        else
            lines.back() += static_cast<char>(data[i]);
    }
    *tables[data[0] % 5] = std::move(lines);
    return sources;
}

} // namespace fuzz
