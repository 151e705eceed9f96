#pragma once
// The player's record-label contract as it is carried from week to week and
// saved. Signing and the weekly recoupment are label rules of their own.

#include <optional>
#include <string>
#include <vector>

#include "core/base/field_list.hpp"

namespace tv {

struct ContractClause {
    std::string id;
    std::string text;
    std::string effect;
    bool bad = false;

    // A clause of the wrong shape must not cost the player the whole
    // contract: every field falls back on its own.
    template <class S, class V>
    static void fields(S& s, V& v) {
        v("id", s.id);
        v("text", s.text);
        v("effect", s.effect);
        v("bad", s.bad);
    }
    TV_SAVED_RECORD(ContractClause)
};

struct LabelContract {
    std::string label_id;
    std::string label_name;
    int tier = 1;
    std::string player_name;
    int signed_week = 0;
    int duration_weeks = 52;
    int end_week = 52;
    int advance = 0;
    double royalty_cut = 0.6;
    int album_weeks = 0;
    std::optional<int> album_deadline;
    bool album_delivered = false;
    int tracks_released = 0;
    double advance_recouped = 0.0;
    bool active = true;
    int weeks_active = 0;
    std::vector<ContractClause> clauses;
    // Cached from the clauses at signing, so the weekly turn need not search.
    bool has_360 = false;
    bool has_promo = false;
    bool has_global = false;

    bool is_recouped() const { return advance_recouped >= advance; }
    int weeks_remaining() const;
    bool has_clause(const std::string& clause_id) const;

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("label_id", s.label_id);
        v("label_name", s.label_name);
        v("tier", rec::non_negative(s.tier));
        v("player_name", s.player_name);
        v("signed_week", rec::non_negative(s.signed_week));
        v("duration_weeks", rec::non_negative(s.duration_weeks));
        v("end_week", rec::non_negative(s.end_week), [&] { return s.signed_week + s.duration_weeks; });
        v("advance", rec::non_negative(s.advance));
        v("royalty_cut", s.royalty_cut);
        v("album_weeks", rec::non_negative(s.album_weeks));
        v("album_deadline", rec::non_negative(s.album_deadline));
        v("album_delivered", s.album_delivered);
        v("tracks_released", rec::non_negative(s.tracks_released));
        v("advance_recouped", s.advance_recouped);
        v("active", s.active);
        v("weeks_active", rec::non_negative(s.weeks_active));
        v("clauses", s.clauses);
        // A save without the cached flags takes them from its clauses.
        v("has_360", s.has_360, [&] { return s.has_clause("360_deal"); });
        v("has_promo", s.has_promo, [&] { return s.has_clause("promo_support"); });
        v("has_global", s.has_global, [&] { return s.has_clause("dist_global"); });
    }
    TV_SAVED_RECORD(LabelContract)
};

}  // namespace tv
