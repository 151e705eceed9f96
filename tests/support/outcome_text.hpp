#pragma once
// Reading an action's outcome in a test: one value of its message by name,
// or the whole answer as a flag and a text.

#include <string>
#include <utility>
#include <variant>

#include "core/base/action.hpp"
#include "core/base/format.hpp"

namespace tvtest {

// The value as the message would show it; "<missing>" when it has none.
inline std::string param(const tv::Outcome& o, const std::string& name) {
    for (const auto& [k, v] : o.params) {
        if (k != name) continue;
        return std::visit(
            [](const auto& x) -> std::string {
                using X = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<X, std::string>) return x;
                else return std::to_string(x);
            },
            v.get());
    }
    return "<missing>";
}

// Done or not, and the message in the current language.
inline std::pair<bool, std::string> said(const tv::Outcome& o) { return {o.done, o.text()}; }

}  // namespace tvtest
