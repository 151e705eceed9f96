#pragma once
// Edits of single keys of a saved record, and the check that each reads back
// as expected while every other key stays as it was.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/base/json_io.hpp"

namespace playerfx {

// One edit of a saved record and the value the re-written record then holds
// under that key. No `saved` value removes the key.
struct FieldCase {
    const char* key;
    std::optional<tv::Json> saved;
    tv::Json written;
};

template <class R>
void expect_fields_read_as(const tv::Json& base, const std::vector<FieldCase>& cases) {
    for (const FieldCase& c : cases) {
        tv::Json d = base;
        if (c.saved)
            d[c.key] = *c.saved;
        else
            d.erase(c.key);
        SCOPED_TRACE(std::string(c.key) + " saved as " + (c.saved ? c.saved->dump() : "nothing"));
        const tv::Json back = R::from_dict(d).to_dict();
        EXPECT_EQ(back.at(c.key), c.written);
        // Only the edited field moves.
        for (auto it = base.begin(); it != base.end(); ++it) {
            if (it.key() != c.key) {
                EXPECT_EQ(back.at(it.key()), it.value()) << it.key();
            }
        }
    }
}

// The same, starting from the saved form of `sample`.
template <class R>
void expect_sample_fields_read_as(const R& sample, const std::vector<FieldCase>& cases) {
    expect_fields_read_as<R>(sample.to_dict(), cases);
}

}  // namespace playerfx
