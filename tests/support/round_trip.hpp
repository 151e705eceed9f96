#pragma once
// Round trips of saved records: record -> dict -> record -> dict must give
// the same text, and a record read from nothing must still write every key.

#include <gtest/gtest.h>

#include <string>

#include "core/base/json_io.hpp"

namespace tv::test {

template <class R>
void expect_round_trip(const R& sample, const std::string& what) {
    SCOPED_TRACE(what);
    const Json first = sample.to_dict();
    const Json second = R::from_dict(first).to_dict();
    EXPECT_EQ(dump_json(first), dump_json(second));
    // Defaults: an empty object reads without throwing and writes the same keys.
    const Json empty = R::from_dict(Json::object()).to_dict();
    ASSERT_EQ(empty.size(), first.size());
    auto a = first.begin();
    for (auto b = empty.begin(); b != empty.end(); ++a, ++b) EXPECT_EQ(a.key(), b.key());
}

}  // namespace tv::test
