#pragma once
// Format as the game's texts use it: "%" [index ":"] ["-"] [width] ["." precision] type,
// with width and precision also taken from the arguments by "*". Differences from printf that
// the game relies on: "%f" has two decimals unless a precision is given, a precision on "%d" and
// "%x" is the least number of digits ("%0.3d" of 7 is "007"), "0" is no flag (padding is always
// blanks), and "%x" is upper case. An argument of the wrong kind, or a missing one, throws
// FormatError, so that a wrong format is an error and never a wrong text.
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace platform {

class FormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class FormatArg {
  public:
    enum class Kind { Integer, Float, String };
    FormatArg(int v) : kind_(Kind::Integer), int_(v) {}
    FormatArg(long v) : kind_(Kind::Integer), int_(v) {}
    FormatArg(long long v) : kind_(Kind::Integer), int_(v) {}
    FormatArg(unsigned v) : kind_(Kind::Integer), int_(v) {}
    FormatArg(unsigned long v) : kind_(Kind::Integer), int_(static_cast<int64_t>(v)) {}
    FormatArg(double v) : kind_(Kind::Float), float_(v) {}
    FormatArg(long double v) : kind_(Kind::Float), float_(v) {}
    FormatArg(const char* v) : kind_(Kind::String), string_(v) {}
    FormatArg(std::string v) : kind_(Kind::String), string_(std::move(v)) {}

    Kind kind() const { return kind_; }
    int64_t integer() const { return int_; }
    long double floating() const { return float_; }
    const std::string& string() const { return string_; }

  private:
    Kind kind_;
    int64_t int_ = 0;
    long double float_ = 0;
    std::string string_;
};

std::string Format(const std::string& format, std::initializer_list<FormatArg> args);

} // namespace platform
