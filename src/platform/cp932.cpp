/*
 * Converts text one character at a time through iconv, copying ASCII bytes directly and putting a
 * replacement mark where iconv refuses, so a bad byte never costs the rest of the string. Each
 * direction keeps one converter for the life of the program, and both share a mutex, because an
 * iconv descriptor carries state between calls. Literals take the same path once and then come
 * from a cache.
 */
#include "platform/cp932.h"

#include <cerrno>
#include <iconv.h>
#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts one unit; returns false when iconv refuses it.
    bool Convert(const char* in, std::size_t len, std::string& out) {
        // Without a descriptor each unit is refused, so non-ASCII text turns into replacement
        // marks.
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return false;
        // Returns the descriptor to its initial state, so a refused unit leaves nothing behind for
        // the next one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buffer[16];
        char* src = const_cast<char*>(in);
        std::size_t left = len;
        char* dst = buffer;
        std::size_t room = sizeof buffer;
        if (iconv(cd_, &src, &left, &dst, &room) == static_cast<std::size_t>(-1) || left != 0)
            return false;
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        return true;
    }

  private:
    iconv_t cd_;
};

std::mutex& ConvMutex() {
    static std::mutex m;
    return m;
}

// Length in bytes of the UTF-8 sequence starting with b (1 for a stray byte).
std::size_t Utf8Length(unsigned char b) {
    if (b >= 0xF0 && b <= 0xF4) return 4;
    if (b >= 0xE0) return b <= 0xEF ? 3 : 1;
    if (b >= 0xC2 && b <= 0xDF) return 2;
    return 1;
}

} // namespace

std::string SjisToUtf8(const std::string& sjis) {
    static Converter conv("UTF-8", "CP932");
    std::lock_guard<std::mutex> lock(ConvMutex());
    std::string out;
    out.reserve(sjis.size() * 3 / 2);
    for (std::size_t i = 0; i < sjis.size();) {
        const auto b = static_cast<unsigned char>(sjis[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        const std::size_t len = (IsSjisLeadByte(b) && i + 1 < sjis.size()) ? 2 : 1;
        if (conv.Convert(sjis.data() + i, len, out)) {
            i += len;
        } else {
            out += "\xEF\xBF\xBD";
            // Only the first byte is given up, even of a pair: 0x81 0x2F gives U+FFFD and then a
            // plain "/".
            ++i;
        }
    }
    return out;
}

std::string Utf8ToSjis(const std::string& utf8) {
    static Converter conv("CP932", "UTF-8");
    std::lock_guard<std::mutex> lock(ConvMutex());
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        std::size_t len = Utf8Length(b);
        if (i + len > utf8.size()) len = 1;
        std::string unit = utf8.substr(i, len);
        if (unit == "\xE3\x80\x9C") unit = "\xEF\xBD\x9E"; // wave dash -> full-width tilde
        if (unit == "\xE2\x88\x92") unit = "\xEF\xBC\x8D"; // minus sign -> full-width minus
        if (!conv.Convert(unit.data(), unit.size(), out)) out.push_back('?');
        i += len;
    }
    return out;
}

const std::string& SjisLiteral(const char* utf8, std::size_t length) {
    static std::mutex cacheMutex;
    static std::unordered_map<const char*, std::string> cache;
    std::lock_guard<std::mutex> lock(cacheMutex);
    auto it = cache.find(utf8);
    // The key is the address, not the text, so the pointer must be to storage that stays put and
    // unchanged, as a literal does. References to map elements survive a rehash, so the returned
    // one stays valid after later insertions.
    if (it == cache.end()) it = cache.emplace(utf8, Utf8ToSjis(std::string(utf8, length))).first;
    return it->second;
}

} // namespace platform
