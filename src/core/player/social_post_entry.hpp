#pragma once
// One post of the current week on the social page: which post, the fans it
// won, and whether it backfired.

#include <string>

#include "core/base/field_list.hpp"

namespace tv {

struct SocialPostEntry {
    std::string id;
    long long fans = 0;
    bool bad = false;  // a backfire

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("id", s.id);
        v("fans", s.fans);
        v("bad", s.bad);
    }
    TV_SAVED_RECORD(SocialPostEntry)
};

}  // namespace tv
