#pragma once
// The fixed-capacity strings of the world records, with the comparisons the rules make on them.
#include "engine/records.h"

#include <cstddef>
#include <string>
#include <string_view>

template <std::size_t N> struct TShortString : ShortString<N> {
    // The stored length is not trusted beyond the capacity.
    std::string_view View() const { return {this->bytes, this->length <= N ? this->length : N}; }
    std::string Str() const { return this->Get(); }
    void Clear() { this->Set(std::string_view()); }
    bool operator==(std::string_view text) const { return View() == text; }
};
static_assert(sizeof(TShortString<32>) == 33);
static_assert(sizeof(TShortString<15>) == 16);
static_assert(sizeof(TShortString<40>) == 41);

using TName32 = TShortString<32>;
