#pragma once
// A string of fixed capacity as the world records store it: one length byte, then the bytes.
// Part of the save format, so the layout is exact and the struct has no padding.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <std::size_t N> struct TShortString {
    static_assert(N <= 255);
    uint8_t Length;
    char Chars[N];

    // Keeps the first N bytes; a double-byte character may be split, as the original did.
    void Set(std::string_view text) {
        const std::size_t n = text.size() < N ? text.size() : N;
        std::memcpy(Chars, text.data(), n);
        Length = static_cast<uint8_t>(n);
    }
    // The length byte of a stored record is not trusted beyond the capacity.
    std::string_view View() const { return {Chars, Length <= N ? Length : N}; }
    std::string Str() const { return std::string(View()); }
    void Clear() { Length = 0; }
    bool Empty() const { return View().empty(); }
    bool operator==(std::string_view text) const { return View() == text; }
};
static_assert(sizeof(TShortString<32>) == 33);
static_assert(sizeof(TShortString<15>) == 16);
static_assert(sizeof(TShortString<40>) == 41);

using TName32 = TShortString<32>;
