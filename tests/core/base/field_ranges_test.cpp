// What a whole-number field takes from a hand-edited or hostile file: its
// whole part within the field's limit, else its default; never a value the
// rules could overflow on.

#include <gtest/gtest.h>

#include <optional>

#include "core/base/field_list.hpp"
#include "core/base/record_fields.hpp"

using namespace tv;

namespace {

struct Sample {
    int count = -5;
    long long streams = -5;
    int copies = 7;
    long long fee = 7;
    std::optional<int> week = 3;

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("count", s.count);
        v("streams", s.streams);
        v("copies", rec::non_negative(s.copies));
        v("fee", rec::non_negative(s.fee), [] { return 11LL; });
        v("week", rec::non_negative(s.week));
    }
};

}  // namespace

TEST(FieldRanges, WholeNumbersOutsideTheirFieldsLimitKeepTheDefault) {
    // The value saved under every key, and what each field then holds:
    // count (int), streams (wide), copies, fee and week (never negative;
    // fee falls back on 11, the others keep their defaults).
    struct Case {
        Json saved;
        int count;
        long long streams;
        int copies;
        long long fee;
        std::optional<int> week;
    } cases[] = {
        {Json(42), 42, 42, 42, 42, 42},
        {Json(12.9), 12, 12, 12, 12, 12},
        {Json(-3.5), -3, -3, 7, 11, 3},
        {Json(1000000000), 1000000000, 1000000000, 1000000000, 1000000000, 1000000000},
        {Json(-1000000000), -1000000000, -1000000000, 7, 11, 3},
        {Json(1000000001), -5, 1000000001, 7, 1000000001, 3},
        {Json(2147483647), -5, 2147483647, 7, 2147483647, 3},
        {Json(1e15), -5, 1000000000000000, 7, 1000000000000000, 3},
        {Json(1e15 + 2), -5, -5, 7, 11, 3},
        {Json(9223372036854775807LL), -5, -5, 7, 11, 3},
        {Json(-9223372036854775807LL - 1), -5, -5, 7, 11, 3},
        {Json(18446744073709551615ULL), -5, -5, 7, 11, 3},
        {Json(1e300), -5, -5, 7, 11, 3},
        {Json(-1e300), -5, -5, 7, 11, 3},
        {Json(1e-300), 0, 0, 0, 0, 0},
        {Json("7"), -5, -5, 7, 11, 3},
        {Json(true), -5, -5, 7, 11, 3},
        {Json::array(), -5, -5, 7, 11, 3},
        {Json(nullptr), -5, -5, 7, 11, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved.dump());
        Json d = Json::object();
        for (const char* key : {"count", "streams", "copies", "fee", "week"}) d[key] = c.saved;
        const Sample s = rec::read_fields<Sample>(d);
        EXPECT_EQ(s.count, c.count);
        EXPECT_EQ(s.streams, c.streams);
        EXPECT_EQ(s.copies, c.copies);
        EXPECT_EQ(s.fee, c.fee);
        EXPECT_EQ(s.week, c.week);
        // The loose readers take the same limits.
        EXPECT_EQ(rec::whole_int(d, "count", -5), c.count);
        EXPECT_EQ(rec::whole(d, "streams", -5), c.streams);
    }
    // Written as they stand, wrapped or not.
    Sample s;
    s.copies = 9;
    const Json written = rec::write_fields(s);
    EXPECT_EQ(written.dump(), R"({"count":-5,"streams":-5,"copies":9,"fee":7,"week":3})");
}
