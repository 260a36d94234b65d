/*
 * Expands the % specifiers of a format string from a list of typed arguments. Run copies plain
 * text and hands each specifier to Spec, which reads index, minus sign, width, precision and type
 * in that order, has Convert make the text and then pads it. The positions in the string and in
 * the argument list are shared by all steps, so the order of reading decides which argument each
 * "*" and each value takes. A missing argument, a wrong kind or an unknown type throws
 * FormatError, and no partial text is returned.
 */
#include "platform/format.h"

#include <cstdio>
#include <vector>

namespace platform {
namespace {

// Good for a single Run, since the positions are not reset. It refers to the format string without
// copying it, so the string must outlive the object.
class Formatter {
  public:
    Formatter(const std::string& format, std::initializer_list<FormatArg> args)
        : format_(format), args_(args) {}

    std::string Run() {
        std::string out;
        while (pos_ < format_.size()) {
            const char c = format_[pos_++];
            if (c != '%') {
                out += c;
                continue;
            }
            if (pos_ < format_.size() && format_[pos_] == '%') {
                out += '%';
                ++pos_;
                continue;
            }
            out += Spec();
        }
        return out;
    }

  private:
    [[noreturn]] void Fail() const {
        throw FormatError("Format '" + format_ + "' invalid or incompatible with argument");
    }

    // The zero returned at the end matches none of the characters looked for, so callers can test
    // it without a bounds check.
    char Peek() const { return pos_ < format_.size() ? format_[pos_] : '\0'; }

    // A number or "*"; -1 when there is none.
    int64_t Number() {
        // The star takes its argument before the value does: "%*d" with 5 and 42 gives 42 padded
        // to five places.
        if (Peek() == '*') {
            ++pos_;
            return Next(FormatArg::Kind::Integer).integer();
        }
        if (Peek() < '0' || Peek() > '9') return -1;
        int64_t n = 0;
        while (Peek() >= '0' && Peek() <= '9') {
            n = n * 10 + (format_[pos_++] - '0');
            // Stops a long run of digits before n can overflow; 100000 itself is still accepted.
            if (n > 100000) Fail();
        }
        return n;
    }

    // Hands out arguments in order and insists on the exact kind: an integer given to "%f" fails
    // and is not converted.
    const FormatArg& Next(FormatArg::Kind kind) {
        if (next_ >= args_.size()) Fail();
        const FormatArg& arg = args_[next_++];
        if (arg.kind() != kind) Fail();
        return arg;
    }

    std::string Spec() {
        // An index first: "%1:d".
        size_t look = pos_;
        // Looks ahead without moving pos_, because the digits are an index only if a colon
        // follows; in "%10d" they are the width.
        while (look < format_.size() && format_[look] >= '0' && format_[look] <= '9')
            ++look;
        if (look > pos_ && look < format_.size() && format_[look] == ':') {
            // Indexes count from 0 and later specifiers carry on from there: "%1:d %d" uses
            // arguments 1 and 2.
            next_ = static_cast<size_t>(Number());
            ++pos_;
        }
        bool left = false;
        if (Peek() == '-') {
            left = true;
            ++pos_;
        }
        int64_t width = Number();
        int64_t precision = -1;
        if (Peek() == '.') {
            ++pos_;
            precision = Number();
            // A point with no number after it means precision 0, which differs from the -1 of no
            // point at all.
            if (precision < 0) precision = 0;
        }
        if (pos_ >= format_.size()) Fail();
        const char type = static_cast<char>(format_[pos_++] | 0x20); // types ignore case
        std::string body = Convert(type, precision);
        // Width is a minimum counted in bytes; longer text is not cut.
        if (width > 0 && body.size() < static_cast<size_t>(width)) {
            const std::string pad(static_cast<size_t>(width) - body.size(), ' ');
            body = left ? body + pad : pad + body;
        }
        return body;
    }

    static std::string Digits(uint64_t magnitude, int base, int64_t precision) {
        std::string digits;
        // The loop runs at least once, so zero gives "0" and not an empty string.
        do {
            digits.insert(digits.begin(), "0123456789ABCDEF"[magnitude % base]);
            magnitude /= base;
        } while (magnitude != 0);
        // Precision is a minimum number of digits: 42 with precision 5 becomes 00042. The sign is
        // added by the caller and not counted.
        if (precision > 0 && digits.size() < static_cast<size_t>(precision))
            digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
        return digits;
    }

    static std::string Printf(const char* pattern, int64_t precision, long double v) {
        char buffer[512];
        const int written =
            std::snprintf(buffer, sizeof buffer, pattern, static_cast<int>(precision), v);
        // snprintf reports the length it needed, so a number too long for the buffer is noticed
        // here and not returned cut short.
        if (written < 0 || static_cast<size_t>(written) >= sizeof buffer) return "INF";
        return buffer;
    }

    static std::string Thousands(const std::string& fixed) {
        size_t digitsStart = fixed[0] == '-' ? 1 : 0;
        size_t point = fixed.find('.');
        if (point == std::string::npos) point = fixed.size();
        std::string out = fixed.substr(point);
        int count = 0;
        // Works leftwards from the point and puts in a comma only when a further digit follows:
        // "-1234567.89" becomes "-1,234,567.89" and "123" stays as it is. The sign is set aside
        // first so that no comma can land behind it.
        for (size_t i = point; i > digitsStart; --i) {
            if (count == 3) {
                out.insert(out.begin(), ',');
                count = 0;
            }
            out.insert(out.begin(), fixed[i - 1]);
            ++count;
        }
        return fixed.substr(0, digitsStart) + out;
    }

    std::string Convert(char type, int64_t precision) {
        switch (type) {
        case 'd': {
            const int64_t v = Next(FormatArg::Kind::Integer).integer();
            // Negating as unsigned keeps the smallest 64-bit value correct, where a signed
            // negation would overflow.
            const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : v;
            return (v < 0 ? "-" : "") + Digits(magnitude, 10, precision);
        }
        case 'u':
            // Only the low 32 bits are used here and for hexadecimal: -1 prints as 4294967295 and
            // as FFFFFFFF.
            return Digits(static_cast<uint32_t>(Next(FormatArg::Kind::Integer).integer()), 10,
                          precision);
        case 'x':
            return Digits(static_cast<uint32_t>(Next(FormatArg::Kind::Integer).integer()), 16,
                          precision);
        case 's': {
            std::string s = Next(FormatArg::Kind::String).string();
            // For strings the precision is a maximum length in bytes.
            if (precision >= 0 && s.size() > static_cast<size_t>(precision))
                s.resize(static_cast<size_t>(precision));
            return s;
        }
        case 'f':
        case 'n':
        case 'm': {
            const long double v = Next(FormatArg::Kind::Float).floating();
            const std::string fixed = Printf("%.*Lf", precision < 0 ? 2 : precision, v);
            return type == 'f' ? fixed : Thousands(fixed);
        }
        case 'e':
            // Here precision counts significant digits, while printf counts those after the point,
            // hence one less: precision 3 turns 1234.5 into 1.23E+03.
            return Printf("%.*LE", precision < 0 ? 14 : precision - 1,
                          Next(FormatArg::Kind::Float).floating());
        case 'g':
            return Printf("%.*LG", precision < 0 ? 15 : precision,
                          Next(FormatArg::Kind::Float).floating());
        default:
            Fail();
        }
    }

    const std::string& format_;
    // Copied from the initializer list, so the references returned by Next stay valid throughout
    // the run.
    std::vector<FormatArg> args_;
    size_t pos_ = 0;
    size_t next_ = 0;
};

} // namespace

std::string Format(const std::string& format, std::initializer_list<FormatArg> args) {
    return Formatter(format, args).Run();
}

} // namespace platform
