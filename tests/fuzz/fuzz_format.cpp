// The named-placeholder formatter. The first line is a format text filled
// with values of every kind; the rest is tried as one placeholder's format
// for each value on its own. A fill must be quick and small however wide or
// long the text asks it to be.

#include <cmath>
#include <optional>
#include <string>

#include "core/base/named_format.hpp"
#include "fuzz_support.hpp"

namespace {

const tv::TParams& params() {
    static const tv::TParams values = {
        {"i", 42},
        {"n", -7},
        {"z", 0},
        {"big", 9223372036854775807LL},
        {"small", -9223372036854775807LL - 1},
        {"c", 0x1F3B5},
        {"f", 2.5},
        {"neg", -0.0},
        {"huge", 1.7976931348623157e308},
        {"tiny", 5e-324},
        {"inf", 1e308 * 10},
        {"nan", std::nan("")},
        {"s", "Köln"},
        {"", "empty name"},
    };
    return values;
}

void check_size(const std::optional<std::string>& out, size_t input) {
    // Width and precision stop at 1,000 characters each; a fill can grow a
    // text by that much per placeholder and no more.
    if (out && out->size() > 8 * (input + 1) * 2100) tvfuzz::fail("a fill grew far beyond its limits");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto [text, spec] = tvfuzz::first_line(tvfuzz::text_of(data, size));
    check_size(tv::format_named(std::string(text), params()), text.size());
    for (const auto& [name, value] : params()) check_size(tv::format_value(value, std::string(spec)), spec.size());
    (void)tv::float_repr(static_cast<double>(size) / 3.0);
    return 0;
}
