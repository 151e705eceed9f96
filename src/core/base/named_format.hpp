#pragma once
// Filling named placeholders the way the translation texts are written:
// "{name}", "{pct:.0f}", "{amount:,}", with "{{" and "}}" for braces.

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tv {

// A value for a placeholder: a whole number, a float or a text. Whole numbers
// stay whole so "{n}" shows 3, not 3.0; floats show as the shortest exact
// form ("2.5", "1.0").
class TValue {
public:
    TValue(int v) : v_(static_cast<long long>(v)) {}
    TValue(long v) : v_(static_cast<long long>(v)) {}
    TValue(long long v) : v_(v) {}
    TValue(unsigned v) : v_(static_cast<long long>(v)) {}
    TValue(unsigned long v) : v_(static_cast<long long>(v)) {}
    TValue(unsigned long long v) : v_(static_cast<long long>(v)) {}
    TValue(double v) : v_(v) {}
    TValue(float v) : v_(static_cast<double>(v)) {}
    TValue(const char* v) : v_(std::string(v)) {}
    TValue(std::string v) : v_(std::move(v)) {}
    TValue(std::string_view v) : v_(std::string(v)) {}

    const std::variant<long long, double, std::string>& get() const { return v_; }

private:
    std::variant<long long, double, std::string> v_;
};

using TParams = std::vector<std::pair<std::string, TValue>>;

// The marks a language writes numbers with: English "1,234.5", German
// "1.234,5".
struct NumberMarks {
    char group = ',';
    char decimal = '.';
};

// The text with its placeholders filled, or nothing when it cannot be filled
// (a placeholder without a value, a malformed placeholder or format).
// Numbers take the marks given: a "," grouping writes `marks.group`, a
// decimal point `marks.decimal`.
std::optional<std::string> format_named(const std::string& text, const TParams& params, NumberMarks marks = {});

// The shortest text that reads back as the same float ("0.1", "1.0", "1e+16").
std::string float_repr(double x);

// A number as a saved record holds it: a whole value as a whole number (a
// burnout risk of 71 reads "71", not "71.0"), anything else as a float.
TValue as_stored(double x);

// A value formatted the way one placeholder asks, e.g. ".2f" or ",".
// Nothing when the format does not fit the value.
std::optional<std::string> format_value(const TValue& value, const std::string& spec, NumberMarks marks = {});

}  // namespace tv
