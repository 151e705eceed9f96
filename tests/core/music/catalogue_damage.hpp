#pragma once
// Small damage of the kinds a hand edit or a cut-off copy leaves in a
// catalogue: `edits` times a byte dropped, put in or changed, or the text
// cut there. `pick(n)` draws from 0 to n - 1.

#include <string>

namespace tvtest {

template <class Pick>
std::string damaged_text(std::string text, int edits, Pick&& pick) {
    static const char bytes[] = ",:[]{}\"\\ 0-+.eE1tfnu\x01\xC3\xA9";
    constexpr int kBytes = static_cast<int>(sizeof bytes) - 1;
    for (int e = 0; e < edits && !text.empty(); ++e) {
        const auto at = static_cast<std::string::size_type>(pick(static_cast<int>(text.size())));
        switch (pick(4)) {
            case 0: text.erase(at, 1); break;
            case 1: text.insert(at, 1, bytes[pick(kBytes)]); break;
            case 2: text[at] = bytes[pick(kBytes)]; break;
            default: text.resize(at); break;
        }
    }
    return text;
}

}  // namespace tvtest
