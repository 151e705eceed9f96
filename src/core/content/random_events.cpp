/*
 * Holds the built-in weekly event table and merges it with the user's custom_events.json rows.
 * Built-in rows carry a text key and a probability. get_random_events keeps only those user rows
 * that keep_complete accepts with a prob field, then hands both lists to _merge.
 */
#include "core/content/random_events.hpp"

#include "core/content/custom_content.hpp"

namespace tv {

namespace {

Json event(const char* id, const char* text_key, const char* type, double prob) {
    return Json{{"id", id}, {"text_key", text_key}, {"type", type}, {"prob", prob}};
}

}  // namespace

const std::vector<Json>& RANDOM_EVENTS() {
    // The table is built once, on the first call. The probabilities here add up to 0.60.
    // label_offer takes its text from a news key rather than an ev_ one.
    static const std::vector<Json> table = {
        event("equip_broken", "ev_equip_broken", "bad", 0.04),
        event("viral_moment", "ev_viral", "good", 0.03),
        event("bad_review", "ev_bad_review", "bad", 0.04),
        event("promo_pack", "ev_promo_pack", "good", 0.05),
        event("remix_request", "ev_remix_request", "good", 0.04),
        event("sync_license", "ev_sync_license", "good", 0.02),
        event("plagiat", "ev_plagiat", "bad", 0.02),
        event("burnout_warn", "ev_burnout_warn", "bad", 0.05),
        event("competitor_up", "ev_competitor_up", "neutral", 0.06),
        event("label_offer", "news_label_offer_rcvd", "neutral", 0.03),
        event("superfan", "ev_superfan", "good", 0.04),
        event("stolen_gig", "ev_stolen_gig", "bad", 0.03),
        event("sample_clear", "ev_sample_clear", "bad", 0.02),
        event("radio_play", "ev_radio_play", "good", 0.03),
        event("festival_scout", "ev_festival_scout", "good", 0.02),
        event("collab_offer", "ev_collab_offer", "good", 0.03),
        event("venue_close", "ev_venue_close", "bad", 0.02),
        event("scene_beef", "ev_scene_beef", "bad", 0.03),
    };
    return table;
}

std::vector<Json> get_random_events() {
    // The weekly roll compares a draw with `prob`; a row without a number
    // there could never be rolled.
    return _merge(RANDOM_EVENTS(), keep_complete(_load_custom("custom_events.json"), {}, {"prob"}));
}

}  // namespace tv
