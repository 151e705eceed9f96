/*
 * Runs the player's own record label: fixed tables of demo artists, vinyl pressing tiers and
 * marketing campaigns, and the weekly tick that advances everything the label owns.
 * own_label_tick_week charges the fixed cost, runs each signed artist's week and pays their income
 * to the player, and grows the label's reputation. It then expires old demos and may deliver a new
 * one, runs the vinyl releases and campaigns, drops the finished ones, and records the strongest
 * running campaign's stream multiplier. Demo tapes turn into signed artists through sign_artist,
 * while press_vinyl and start_campaign add entries built from the tables that the tick then runs
 * down week by week. press_vinyl and start_campaign store the cost on the entry without touching
 * the player's money.
 */
#include "core/career/own_label.hpp"

#include <algorithm>

#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/player/player.hpp"
#include "core/base/random.hpp"
#include "core/base/table_lookup.hpp"

namespace tv {

// draw_demo_tape draws a demo's hidden quality between an artist's quality_min and quality_max.
// own_label_tick_week picks demo senders from this list by name.
const std::vector<DemoArtist>& DEMO_ARTISTS() {
    static const std::vector<DemoArtist> artists = {
        {"DJ SCHATTEN", "Dark Techno", 0.3, 0.7},
        {"KLANGFORM", "Minimal Techno", 0.4, 0.8},
        {"PULSWERK", "Industrial Techno", 0.2, 0.6},
        {"TONVELAR_X", "Acid Techno", 0.5, 0.9},
        {"BETONKLANG", "Hard Techno", 0.3, 0.65},
        {"NACHTSCHICHT", "Dub Techno", 0.45, 0.85},
        {"TIEFENRAUSCH", "Deep House", 0.4, 0.75},
        {"STAHLWERK", "EBM", 0.25, 0.55},
        {"MONDPHASE", "Melodic Techno", 0.5, 0.88},
        {"RASTERFAHNDUNG", "Ambient Techno", 0.35, 0.7},
    };
    return artists;
}

// Looked up by id through find_vinyl_tier. press_vinyl copies a tier's cost, copies, fan gain,
// reputation bonus and weeks onto a new release.
const std::vector<VinylTier>& VINYL_TIERS() {
    static const std::vector<VinylTier> tiers = {
        {"single", "VINYL SINGLE", 1500, 300, 500, 8, 8},
        {"ep", "VINYL EP", 4000, 500, 1200, 15, 12},
        {"album", "VINYL ALBUM", 9000, 1000, 3000, 25, 20},
    };
    return tiers;
}

const VinylTier* find_vinyl_tier(const std::string& tier_id) {
    return find_by_id(VINYL_TIERS(), tier_id);
}

// Rows hold translation keys rather than text, so name() and desc() read in the current language.
// start_campaign copies stream_mult, the fan gains, the reputation bonus and the duration onto a
// running campaign.
const std::vector<DigitalCampaign>& DIGITAL_CAMPAIGNS() {
    static const std::vector<DigitalCampaign> campaigns = {
        {"playlist_pitch", "campaign_playlist_pitch", 500, 1.3, 0, 0, 0, 4, "campaign_playlist_pitch_desc"},
        {"social_ads", "campaign_social_ads", 1000, 1.0, 200, 0, 0, 6, "campaign_social_ads_desc"},
        {"press_release", "campaign_press_release", 800, 1.0, 0, 0, 12, 1, "campaign_press_release_desc"},
        {"label_night", "campaign_label_night", 2000, 1.0, 0, 800, 5, 1, "campaign_label_night_desc"},
    };
    return campaigns;
}

const DigitalCampaign* find_campaign(const std::string& campaign_id) {
    return find_by_id(DIGITAL_CAMPAIGNS(), campaign_id);
}

std::string DigitalCampaign::name() const { return t(name_key); }
std::string DigitalCampaign::desc() const { return t(desc_key); }

// A campaign whose id is no longer in the table shows the name stored when it started.
std::string campaign_name(const MarketingCampaign& campaign) {
    const DigitalCampaign* row = find_campaign(campaign.campaign_id);
    return row ? row->name() : campaign.name;
}

// Any two genres of the techno family match each other; outside the family only identical names
// match. So "Deep House" matches only itself, and a label genre of "House" matches no artist in
// DEMO_ARTISTS.
bool genres_match(const std::string& label_genre, const std::string& artist_genre) {
    static const std::vector<std::string> techno_family = {
        "Techno",           "Dark Techno",    "Minimal Techno", "Acid Techno",
        "Hard Techno",      "Dub Techno",     "Industrial Techno", "EBM",
        "Melodic Techno",   "Ambient Techno", "Detroit Techno",
    };
    auto in_family = [&](const std::string& g) {
        return std::find(techno_family.begin(), techno_family.end(), g) != techno_family.end();
    };
    return (in_family(label_genre) && in_family(artist_genre)) || label_genre == artist_genre;
}

// ---------------------------------------------------------------- demo tape

DemoTape draw_demo_tape(const DemoArtist& artist, int current_week,
                        const std::optional<std::string>& label_genre) {
    // The hidden quality is drawn inside the artist's range to three decimals. The visible hype
    // adds up to ±0.15 of noise, clamped to 0.1..1.0, so a 0.62 demo can show anywhere from 0.47
    // to 0.77. A demo received in week 10 gets expires_week 13, and the label tick expires it in
    // week 14.
    DemoTape d;
    d.artist_name = artist.name;
    d.artist_genre = artist.genre;
    Random& r = rng();
    d.true_quality = round_half_even(r.uniform(artist.quality_min, artist.quality_max), 3);
    d.visible_hype = round_half_even(clamp(d.true_quality + r.uniform(-0.15, 0.15), 0.1, 1.0), 2);
    static const std::vector<int> tempos = {128, 130, 132, 134, 138, 140, 145, 150};
    d.bpm = r.choice(tempos);
    d.week_received = current_week;
    d.expires_week = current_week + 3;
    d.status = "pending";
    // Without a label genre, every demo counts as a match.
    d.genre_match = !label_genre || genres_match(*label_genre, artist.genre);
    // Scales a 2000..8000 draw by the true quality and cuts toward zero: a draw of 5000 at quality
    // 0.62 offers 3100.
    d.advance_offer =
        static_cast<int>(trunc_toward_zero(static_cast<double>(r.randint(2000, 8000)) * d.true_quality));
    d.royalty_ask = round_half_even(r.uniform(0.25, 0.5), 2);
    return d;
}

// ------------------------------------------------------------ signed artist

SignedArtist make_signed_artist(const DemoTape& demo, int advance, double label_cut, int current_week) {
    // advance_paid starts equal to the advance. The contract runs 52..104 weeks, and the first
    // release comes 4..12 weeks after signing.
    SignedArtist a;
    a.name = demo.artist_name;
    a.genre = demo.artist_genre;
    a.quality = demo.true_quality;
    a.advance = advance;
    a.advance_paid = advance;
    a.label_cut = label_cut;
    a.signed_week = current_week;
    Random& r = rng();
    a.duration_weeks = static_cast<int>(r.randint(52, 104));
    a.end_week = current_week + a.duration_weeks;
    a._next_release_week = current_week + static_cast<int>(r.randint(4, 12));
    return a;
}

// Returns the week's income and events without paying them; own_label_tick_week adds the income to
// the player's money. An inactive artist returns an empty week. Reaching end_week deactivates the
// artist with one leaving event and no income that week.
ArtistWeek run_artist_week(SignedArtist& a, int current_week, const std::string& label_name) {
    ArtistWeek w;
    if (!a.active) return w;
    if (current_week >= a.end_week) {
        a.active = false;
        w.events.emplace_back(t("own_label_artist_left", {{"name", a.name}, {"label", label_name}}),
                              "neutral");
        return w;
    }
    Random& r = rng();
    if (a.releases >= 1) {
        // Streams grow with quality and release count: quality 0.6, two releases and a draw of
        // 1000 give 1200 streams. At 0.004 per stream and a label_cut of 0.5, the label earns 2.4.
        const long long streams =
            trunc_toward_zero(a.quality * a.releases * static_cast<double>(r.randint(200, 2000)));
        a.weekly_streams = streams;
        const double share = static_cast<double>(streams) * 0.004 * a.label_cut;
        w.income = share;
        a.total_earned += share;
        // Recoup progress stops at advance_paid.
        if (!a.is_recouped())
            a.advance_recouped = std::min(static_cast<double>(a.advance_paid), a.advance_recouped + share);
    }
    // A release counts from the week after, so its streams start next run.
    if (current_week >= a._next_release_week) {
        a.releases += 1;
        // The next release follows 8..20 weeks later.
        a._next_release_week = current_week + static_cast<int>(r.randint(8, 20));
        w.events.emplace_back(t("own_label_artist_released",
                                {{"name", a.name}, {"n", a.releases}, {"label", label_name}}),
                              "good");
    }
    // A 4% weekly chance of a 200..2000 bonus. It adds to the week's income but not to the
    // artist's total_earned or recoupment.
    if (r.random() < 0.04) {
        const long long bonus = r.randint(200, 2000);
        w.income += static_cast<double>(bonus);
        w.events.emplace_back(t("own_label_artist_bonus", {{"name", a.name}, {"amount", bonus}}),
                              "good");
    }
    return w;
}

// -------------------------------------------------------------------- vinyl

std::vector<WeekEvent> run_vinyl_week(VinylRelease& v, Player& player) {
    // Each active week sells 5..30 copies scaled by a fade that falls linearly with weeks_active
    // over duration and never drops below 0.1. Example: duration 8, week 4 and a draw of 20 give a
    // fade of 0.5 and 10 copies sold. Revenue is 8..15 per copy sold, paid straight to the player.
    std::vector<WeekEvent> events;
    if (!v.active) return events;
    v.weeks_active += 1;
    Random& r = rng();
    const double fade =
        std::max(0.1, 1.0 - static_cast<double>(v.weeks_active) / std::max(1, v.duration));
    const int sold = static_cast<int>(trunc_toward_zero(static_cast<double>(r.randint(5, 30)) * fade));
    // copies_sold never exceeds the pressed copies.
    v.copies_sold = std::min(v.copies, v.copies_sold + sold);
    const double revenue = sold * r.uniform(8, 15);
    player.money += revenue;
    player.total_earned += revenue;
    // A release ends after its duration in weeks, whatever the number of copies sold; the event
    // reports copies_sold.
    if (v.weeks_active >= v.duration) {
        v.active = false;
        events.emplace_back(
            t("own_label_vinyl_sold_out", {{"name", v.tier_name}, {"copies", v.copies_sold}}), "neutral");
    }
    return events;
}

// ----------------------------------------------------------------- campaign

std::vector<WeekEvent> run_campaign_week(MarketingCampaign& c, Player& player) {
    // Every week, fan_gain_week arrives scaled by 0.7..1.3. Only in the first active week do the
    // one-off fan gain (scaled 0.8..1.2) and the reputation bonus apply, with reputation capped at
    // 100. A campaign ends once weeks_active reaches its duration, so a one-week campaign yields
    // its event and done messages in the same tick.
    std::vector<WeekEvent> events;
    if (!c.active) return events;
    c.weeks_active += 1;
    Random& r = rng();
    if (c.fan_gain_week > 0)
        player.fans_social = add_count(player.fans_social, trunc_toward_zero(c.fan_gain_week * r.uniform(0.7, 1.3)));
    if (c.weeks_active == 1) {
        if (c.fan_gain_event > 0) {
            const long long fans = trunc_toward_zero(c.fan_gain_event * r.uniform(0.8, 1.2));
            player.fans_social = add_count(player.fans_social, fans);
            events.emplace_back(t("own_label_campaign_event", {{"name", campaign_name(c)}, {"fans", fans}}),
                                "good");
        }
        if (c.rep_bonus > 0) {
            // The campaign promotes the DJ behind the label.
            player.reputation = std::min(100.0, player.reputation + c.rep_bonus);
            events.emplace_back(t("own_label_campaign_rep", {{"name", campaign_name(c)}, {"rep", c.rep_bonus}}),
                                "good");
        }
    }
    if (c.weeks_active >= c.duration) {
        c.active = false;
        events.emplace_back(t("own_label_campaign_done", {{"name", campaign_name(c)}}), "neutral");
    }
    return events;
}

// ---------------------------------------------------------------- the label

std::pair<bool, std::vector<std::string>> can_found_label(const Player& player) {
    // Gathers every unmet requirement instead of stopping at the first. The bool is true only when
    // none are missing.
    std::vector<std::string> reasons;
    if (player.stage < MIN_STAGE) reasons.push_back(t("own_label_need_stage", {{"stage", MIN_STAGE}}));
    const long long released = std::count_if(player.tracks.begin(), player.tracks.end(),
                                             [](const Track& tr) { return tr.released; });
    if (released < MIN_OWN_RELEASES)
        reasons.push_back(t("own_label_need_releases", {{"have", released}, {"need", MIN_OWN_RELEASES}}));
    // Cut down: 24,999.99 must not read as the 25,000 it falls short of.
    if (player.money < FOUND_COST)
        reasons.push_back(t("own_label_need_money",
                            {{"have", fmt_money_whole(static_cast<double>(trunc_toward_zero(player.money)))},
                             {"need", fmt_money_whole(FOUND_COST)}}));
    return {reasons.empty(), reasons};
}

// Sets only the name, genre, owner and founding week; no money changes hands here.
OwnLabel found_own_label(std::string name, std::string genre, const Player& player, int current_week) {
    OwnLabel label;
    label.name = std::move(name);
    label.genre = std::move(genre);
    label.owner = player.name;
    label.founded_week = current_week;
    return label;
}

std::vector<LabelWeekItem> own_label_tick_week(OwnLabel& label, Player& player, int current_week) {
    std::vector<LabelWeekItem> items;
    if (!label.active) return items;

    // The fixed cost is taken every active week, even one without income, and nothing stops money
    // from going negative.
    player.money -= WEEKLY_FIXED;

    double income = 0.0;
    for (auto& artist : label.artists) {
        ArtistWeek w = run_artist_week(artist, current_week, label.name);
        for (auto& ev : w.events) items.emplace_back(std::move(ev));
        income += w.income;
    }
    // Income is paid only when positive.
    if (income > 0) {
        player.money += income;
        player.total_earned += income;
    }
    // Carries the week's artist income and fixed cost, so callers can see the label's net result
    // for the week.
    items.emplace_back(LabelFinanceMarker{income, static_cast<double>(WEEKLY_FIXED)});

    // Reputation grows by a tenth of a weighted count. Example: 10 total releases, 2 artists and 5
    // own releases add 0.1 × (0.5 + 0.2 + 0.4) = 0.11 a week, capped at 100.
    label.reputation =
        std::min(100.0, label.reputation + 0.1 * (0.05 * label.total_releases +
                                                  0.1 * label.artists.size() + 0.08 * label.own_releases));

    // Pending demos past their expiry turn expired, then every non-pending demo is removed. That
    // includes signed ones, so a signed demo disappears on the next tick.
    for (auto& demo : label.demo_tapes)
        if (demo.status == "pending" && demo.expires_week < current_week) demo.status = "expired";
    label.demo_tapes.erase(std::remove_if(label.demo_tapes.begin(), label.demo_tapes.end(),
                                          [](const DemoTape& d) { return d.status != "pending"; }),
                           label.demo_tapes.end());

    label._weeks_since_demo += 1;
    // The demo interval shrinks as the roster grows: 6 weeks with no artists, 5 with one, and
    // never under 3.
    const int interval = std::max(3, 6 - static_cast<int>(label.artists.size()));
    if (label._weeks_since_demo >= interval) {
        label._weeks_since_demo = 0;
        std::vector<DemoArtist> candidates;
        // Skips artists already on the roster (ended contracts stay in label.artists) and artists
        // with a demo waiting. Once every listed artist is used up, no demo arrives, yet the
        // counter still resets.
        for (const auto& a : DEMO_ARTISTS()) {
            const bool signed_before =
                std::any_of(label.artists.begin(), label.artists.end(),
                            [&](const SignedArtist& s) { return s.name == a.name; });
            const bool waiting =
                std::any_of(label.demo_tapes.begin(), label.demo_tapes.end(),
                            [&](const DemoTape& d) { return d.artist_name == a.name; });
            if (!signed_before && !waiting) candidates.push_back(a);
        }
        if (!candidates.empty()) {
            const DemoArtist& pick = rng().choice(candidates);
            label.demo_tapes.push_back(draw_demo_tape(pick, current_week, label.genre));
            items.emplace_back(WeekEvent(
                t("own_label_demo_received", {{"name", pick.name}, {"genre", pick.genre}}), "neutral"));
        }
    }

    // Vinyl releases run first; those that became inactive are removed afterwards.
    for (auto& v : label.vinyl_releases)
        for (auto& ev : run_vinyl_week(v, player)) items.emplace_back(std::move(ev));
    label.vinyl_releases.erase(std::remove_if(label.vinyl_releases.begin(), label.vinyl_releases.end(),
                                              [](const VinylRelease& v) { return !v.active; }),
                               label.vinyl_releases.end());

    for (auto& c : label.campaigns)
        for (auto& ev : run_campaign_week(c, player)) items.emplace_back(std::move(ev));
    // The multiplier is the highest stream_mult among campaigns still active after this week's
    // run, or 1.0 when none is running. A campaign that finished this week no longer counts.
    double strongest = 1.0;
    bool any_running = false;
    for (const auto& c : label.campaigns) {
        if (!c.active) continue;
        strongest = any_running ? std::max(strongest, c.stream_mult) : c.stream_mult;
        any_running = true;
    }
    label._active_stream_mult = strongest;
    label.campaigns.erase(std::remove_if(label.campaigns.begin(), label.campaigns.end(),
                                         [](const MarketingCampaign& c) { return !c.active; }),
                          label.campaigns.end());
    return items;
}

// Adds a fresh signed artist and returns a copy of it. A true quality above 0.5 also counts one
// label release toward reputation, and the demo is marked signed so the next tick drops it.
SignedArtist sign_artist(OwnLabel& label, DemoTape& demo, int advance, double label_cut,
                         int current_week) {
    label.artists.push_back(make_signed_artist(demo, advance, label_cut, current_week));
    demo.status = "signed";
    if (demo.true_quality > 0.5) label.total_releases += 1;
    return label.artists.back();
}

std::optional<VinylRelease> press_vinyl(OwnLabel& label, const std::string& tier_id,
                                        const std::string& track_title, int current_week) {
    // An unknown tier id returns nothing and changes nothing. Pressing raises the label's
    // reputation at once by half the tier's reputation bonus: a bonus of 12 adds 6.
    const VinylTier* tier = find_vinyl_tier(tier_id);
    if (!tier) return std::nullopt;
    VinylRelease v;
    v.tier_id = tier->id;
    v.tier_name = tier->name;
    v.track_title = track_title;
    v.label_name = label.name;
    v.cost = tier->cost;
    v.copies = tier->copies;
    v.copies_sold = 0;
    v.fan_gain_base = tier->fan_gain_base;
    v.rep_bonus = tier->rep_bonus;
    v.weeks_active = 0;
    v.duration = tier->weeks;
    v.ordered_week = current_week;
    v.active = true;
    label.vinyl_releases.push_back(v);
    label.reputation = std::min(100.0, label.reputation + tier->rep_bonus / 2.0);
    return v;
}

std::optional<MarketingCampaign> start_campaign(OwnLabel& label, const std::string& campaign_id,
                                                int current_week) {
    // An unknown campaign id returns nothing. The name is stored in the current language as the
    // fallback for campaign_name.
    const DigitalCampaign* row = find_campaign(campaign_id);
    if (!row) return std::nullopt;
    MarketingCampaign c;
    c.campaign_id = row->id;
    c.name = row->name();
    c.cost = row->cost;
    c.stream_mult = row->stream_mult;
    c.fan_gain_week = row->fan_gain_week;
    c.fan_gain_event = row->fan_gain_event;
    c.rep_bonus = row->rep_bonus;
    c.duration = row->duration_weeks;
    c.weeks_active = 0;
    c.started_week = current_week;
    c.active = true;
    label.campaigns.push_back(c);
    return c;
}

}  // namespace tv
