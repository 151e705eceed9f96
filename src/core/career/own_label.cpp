#include "core/career/own_label.hpp"

#include <algorithm>
#include <stdexcept>

#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/player/player.hpp"
#include "core/base/random.hpp"
#include "core/base/record_fields.hpp"
#include "core/base/table_lookup.hpp"

namespace tv {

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

const std::vector<DigitalCampaign>& DIGITAL_CAMPAIGNS() {
    static const std::vector<DigitalCampaign> campaigns = {
        {"playlist_pitch", "PLAYLIST PITCHING", 500, 1.3, 0, 0, 0, 4,
         "Pitch an Kuratoren. +30% Streams für 4 Wochen."},
        {"social_ads", "SOCIAL MEDIA ADS", 1000, 1.0, 200, 0, 0, 6, "+200 Fans/Woche für 6 Wochen."},
        {"press_release", "PRESSE-KAMPAGNE", 800, 1.0, 0, 0, 12, 1,
         "Einmaliger Reputations-Boost: +12 Ruf."},
        {"label_night", "LABEL-NACHT", 2000, 1.0, 0, 800, 5, 1,
         "Eigene Veranstaltungsreihe. Einmalig: +800 Fans, +5 Ruf."},
    };
    return campaigns;
}

const DigitalCampaign* find_campaign(const std::string& campaign_id) {
    return find_by_id(DIGITAL_CAMPAIGNS(), campaign_id);
}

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

DemoTape::DemoTape(const DemoArtist& artist, int current_week,
                   const std::optional<std::string>& label_genre)
    : artist_name(artist.name), artist_genre(artist.genre) {
    Random& r = rng();
    true_quality = round_half_even(r.uniform(artist.quality_min, artist.quality_max), 3);
    visible_hype = round_half_even(clamp(true_quality + r.uniform(-0.15, 0.15), 0.1, 1.0), 2);
    static const std::vector<int> tempos = {128, 130, 132, 134, 138, 140, 145, 150};
    bpm = r.choice(tempos);
    week_received = current_week;
    expires_week = current_week + 3;
    status = "pending";
    genre_match = !label_genre || genres_match(*label_genre, artist.genre);
    advance_offer = static_cast<int>(trunc_toward_zero(static_cast<double>(r.randint(2000, 8000)) * true_quality));
    royalty_ask = round_half_even(r.uniform(0.25, 0.5), 2);
}

Json DemoTape::to_dict() const {
    Json d = Json::object();
    d["artist_name"] = artist_name;
    d["artist_genre"] = artist_genre;
    d["true_quality"] = true_quality;
    d["visible_hype"] = visible_hype;
    d["bpm"] = bpm;
    d["week_received"] = week_received;
    d["expires_week"] = expires_week;
    d["status"] = status;
    d["genre_match"] = genre_match;
    d["advance_offer"] = advance_offer;
    d["royalty_ask"] = royalty_ask;
    return d;
}

DemoTape DemoTape::from_dict(const Json& d) {
    DemoTape x;
    if (!d.is_object()) return x;
    x.artist_name = rec::text(d, "artist_name", x.artist_name);
    x.artist_genre = rec::text(d, "artist_genre", x.artist_genre);
    x.true_quality = rec::num(d, "true_quality", x.true_quality);
    x.visible_hype = rec::num(d, "visible_hype", x.visible_hype);
    x.bpm = rec::whole_int(d, "bpm", x.bpm);
    x.week_received = rec::whole_int(d, "week_received", x.week_received);
    x.expires_week = rec::whole_int(d, "expires_week", x.week_received + 3);
    x.status = rec::text(d, "status", x.status);
    x.genre_match = rec::flag(d, "genre_match", x.genre_match);
    x.advance_offer = rec::whole_int(d, "advance_offer", x.advance_offer);
    x.royalty_ask = rec::num(d, "royalty_ask", x.royalty_ask);
    return x;
}

// ------------------------------------------------------------ signed artist

SignedArtist::SignedArtist(const DemoTape& demo, int advance_, double label_cut_, int current_week)
    : name(demo.artist_name),
      genre(demo.artist_genre),
      quality(demo.true_quality),
      advance(advance_),
      advance_paid(advance_),
      label_cut(label_cut_),
      signed_week(current_week) {
    Random& r = rng();
    duration_weeks = static_cast<int>(r.randint(52, 104));
    end_week = current_week + duration_weeks;
    _next_release_week = current_week + static_cast<int>(r.randint(4, 12));
}

ArtistWeek SignedArtist::run_week(int current_week, const std::string& label_name) {
    ArtistWeek w;
    if (!active) return w;
    if (current_week >= end_week) {
        active = false;
        w.events.emplace_back(t("own_label_artist_left", {{"name", name}, {"label", label_name}}),
                              "neutral");
        return w;
    }
    Random& r = rng();
    if (releases >= 1) {
        const long long streams =
            trunc_toward_zero(quality * releases * static_cast<double>(r.randint(200, 2000)));
        weekly_streams = streams;
        const double share = static_cast<double>(streams) * 0.004 * label_cut;
        w.income = share;
        total_earned += share;
        if (!is_recouped())
            advance_recouped = std::min(static_cast<double>(advance_paid), advance_recouped + share);
    }
    // A release counts from the week after, so its streams start next run.
    if (current_week >= _next_release_week) {
        releases += 1;
        _next_release_week = current_week + static_cast<int>(r.randint(8, 20));
        w.events.emplace_back(t("own_label_artist_released",
                                {{"name", name}, {"n", releases}, {"label", label_name}}),
                              "good");
    }
    if (r.random() < 0.04) {
        const long long bonus = r.randint(200, 2000);
        w.income += static_cast<double>(bonus);
        w.events.emplace_back(t("own_label_artist_bonus", {{"name", name}, {"amount", bonus}}),
                              "good");
    }
    return w;
}

Json SignedArtist::to_dict() const {
    Json d = Json::object();
    d["name"] = name;
    d["genre"] = genre;
    d["quality"] = quality;
    d["advance"] = advance;
    d["advance_paid"] = advance_paid;
    d["advance_recouped"] = advance_recouped;
    d["label_cut"] = label_cut;
    d["signed_week"] = signed_week;
    d["duration_weeks"] = duration_weeks;
    d["end_week"] = end_week;
    d["releases"] = releases;
    d["active"] = active;
    d["weekly_streams"] = weekly_streams;
    d["total_earned"] = total_earned;
    d["_next_release_week"] = _next_release_week;
    return d;
}

SignedArtist SignedArtist::from_dict(const Json& d) {
    SignedArtist a;
    if (!d.is_object()) return a;
    a.name = rec::text(d, "name", a.name);
    a.genre = rec::text(d, "genre", a.genre);
    a.quality = rec::num(d, "quality", a.quality);
    a.advance = rec::whole_int(d, "advance", a.advance);
    a.advance_paid = rec::whole_int(d, "advance_paid", a.advance);
    a.advance_recouped = rec::num(d, "advance_recouped", a.advance_recouped);
    a.label_cut = rec::num(d, "label_cut", a.label_cut);
    a.signed_week = rec::whole_int(d, "signed_week", a.signed_week);
    a.duration_weeks = rec::whole_int(d, "duration_weeks", a.duration_weeks);
    a.end_week = rec::whole_int(d, "end_week", a.signed_week + a.duration_weeks);
    a.releases = rec::whole_int(d, "releases", a.releases);
    a.active = rec::flag(d, "active", a.active);
    a.weekly_streams = rec::whole(d, "weekly_streams", a.weekly_streams);
    a.total_earned = rec::num(d, "total_earned", a.total_earned);
    a._next_release_week = rec::whole_int(d, "_next_release_week", a._next_release_week);
    return a;
}

// -------------------------------------------------------------------- vinyl

std::vector<WeekEvent> VinylRelease::run_week(Player& player) {
    std::vector<WeekEvent> events;
    if (!active) return events;
    weeks_active += 1;
    Random& r = rng();
    const double fade =
        std::max(0.1, 1.0 - static_cast<double>(weeks_active) / std::max(1, duration));
    const int sold = static_cast<int>(trunc_toward_zero(static_cast<double>(r.randint(5, 30)) * fade));
    copies_sold = std::min(copies, copies_sold + sold);
    const double revenue = sold * r.uniform(8, 15);
    player.money += revenue;
    player.total_earned += revenue;
    if (weeks_active >= duration) {
        active = false;
        events.emplace_back(t("own_label_vinyl_sold_out", {{"name", tier_name}, {"copies", copies_sold}}),
                            "neutral");
    }
    return events;
}

Json VinylRelease::to_dict() const {
    Json d = Json::object();
    d["tier_id"] = tier_id;
    d["tier_name"] = tier_name;
    d["track_title"] = track_title;
    d["label_name"] = label_name;
    d["cost"] = cost;
    d["copies"] = copies;
    d["copies_sold"] = copies_sold;
    d["fan_gain_base"] = fan_gain_base;
    d["rep_bonus"] = rep_bonus;
    d["weeks_active"] = weeks_active;
    d["duration"] = duration;
    d["ordered_week"] = ordered_week;
    d["active"] = active;
    return d;
}

VinylRelease VinylRelease::from_dict(const Json& d) {
    VinylRelease v;
    if (!d.is_object()) return v;
    v.tier_id = rec::text(d, "tier_id", v.tier_id);
    v.tier_name = rec::text(d, "tier_name", v.tier_name);
    v.track_title = rec::text(d, "track_title", v.track_title);
    v.label_name = rec::text(d, "label_name", v.label_name);
    v.cost = rec::whole_int(d, "cost", v.cost);
    v.copies = rec::whole_int(d, "copies", v.copies);
    v.copies_sold = rec::whole_int(d, "copies_sold", v.copies_sold);
    v.fan_gain_base = rec::whole_int(d, "fan_gain_base", v.fan_gain_base);
    v.rep_bonus = rec::whole_int(d, "rep_bonus", v.rep_bonus);
    v.weeks_active = rec::whole_int(d, "weeks_active", v.weeks_active);
    v.duration = rec::whole_int(d, "duration", v.duration);
    v.ordered_week = rec::whole_int(d, "ordered_week", v.ordered_week);
    v.active = rec::flag(d, "active", v.active);
    return v;
}

// ----------------------------------------------------------------- campaign

std::vector<WeekEvent> MarketingCampaign::run_week(Player& player) {
    std::vector<WeekEvent> events;
    if (!active) return events;
    weeks_active += 1;
    Random& r = rng();
    if (fan_gain_week > 0) player.fans_social += trunc_toward_zero(fan_gain_week * r.uniform(0.7, 1.3));
    if (weeks_active == 1) {
        if (fan_gain_event > 0) {
            const long long fans = trunc_toward_zero(fan_gain_event * r.uniform(0.8, 1.2));
            player.fans_social += fans;
            events.emplace_back(t("own_label_campaign_event", {{"name", name}, {"fans", fans}}),
                                "good");
        }
        if (rep_bonus > 0) {
            // The campaign promotes the DJ behind the label.
            player.reputation = std::min(100.0, player.reputation + rep_bonus);
            events.emplace_back(t("own_label_campaign_rep", {{"name", name}, {"rep", rep_bonus}}),
                                "good");
        }
    }
    if (weeks_active >= duration) {
        active = false;
        events.emplace_back(t("own_label_campaign_done", {{"name", name}}), "neutral");
    }
    return events;
}

Json MarketingCampaign::to_dict() const {
    Json d = Json::object();
    d["campaign_id"] = campaign_id;
    d["name"] = name;
    d["cost"] = cost;
    d["stream_mult"] = stream_mult;
    d["fan_gain_week"] = fan_gain_week;
    d["fan_gain_event"] = fan_gain_event;
    d["rep_bonus"] = rep_bonus;
    d["duration"] = duration;
    d["weeks_active"] = weeks_active;
    d["started_week"] = started_week;
    d["active"] = active;
    return d;
}

MarketingCampaign MarketingCampaign::from_dict(const Json& d) {
    MarketingCampaign c;
    if (!d.is_object()) return c;
    c.campaign_id = rec::text(d, "campaign_id", c.campaign_id);
    c.name = rec::text(d, "name", c.name);
    c.cost = rec::whole_int(d, "cost", c.cost);
    c.stream_mult = rec::num(d, "stream_mult", c.stream_mult);
    c.fan_gain_week = rec::whole_int(d, "fan_gain_week", c.fan_gain_week);
    c.fan_gain_event = rec::whole_int(d, "fan_gain_event", c.fan_gain_event);
    c.rep_bonus = rec::whole_int(d, "rep_bonus", c.rep_bonus);
    c.duration = rec::whole_int(d, "duration", c.duration);
    c.weeks_active = rec::whole_int(d, "weeks_active", c.weeks_active);
    c.started_week = rec::whole_int(d, "started_week", c.started_week);
    c.active = rec::flag(d, "active", c.active);
    return c;
}

// ---------------------------------------------------------------- the label

std::pair<bool, std::vector<std::string>> can_found_label(const Player& player) {
    std::vector<std::string> reasons;
    if (player.stage < MIN_STAGE) reasons.push_back(t("own_label_need_stage", {{"stage", MIN_STAGE}}));
    const long long released = std::count_if(player.tracks.begin(), player.tracks.end(),
                                             [](const Track& tr) { return tr.released; });
    if (released < MIN_OWN_RELEASES)
        reasons.push_back(t("own_label_need_releases", {{"have", released}, {"need", MIN_OWN_RELEASES}}));
    if (player.money < FOUND_COST)
        reasons.push_back(t("own_label_need_money",
                            {{"have", group_thousands(player.money, 0, ',', '.')},
                             {"need", group_thousands(FOUND_COST, 0, ',', '.')}}));
    return {reasons.empty(), reasons};
}

OwnLabel::OwnLabel(std::string name_, std::string genre_, const Player& player, int current_week)
    : name(std::move(name_)), genre(std::move(genre_)), owner(player.name), founded_week(current_week) {}

std::vector<LabelWeekItem> OwnLabel::tick_week(Player& player, int current_week) {
    std::vector<LabelWeekItem> items;
    if (!active) return items;

    player.money -= WEEKLY_FIXED;

    double income = 0.0;
    for (auto& artist : artists) {
        ArtistWeek w = artist.run_week(current_week, name);
        for (auto& ev : w.events) items.emplace_back(std::move(ev));
        income += w.income;
    }
    if (income > 0) {
        player.money += income;
        player.total_earned += income;
    }
    items.emplace_back(LabelFinanceMarker{income, static_cast<double>(WEEKLY_FIXED)});

    reputation = std::min(100.0, reputation + 0.1 * (0.05 * total_releases + 0.1 * artists.size() +
                                                     0.08 * own_releases));

    for (auto& demo : demo_tapes)
        if (demo.status == "pending" && demo.expires_week < current_week) demo.status = "expired";
    demo_tapes.erase(std::remove_if(demo_tapes.begin(), demo_tapes.end(),
                                    [](const DemoTape& d) { return d.status != "pending"; }),
                     demo_tapes.end());

    _weeks_since_demo += 1;
    const int interval = std::max(3, 6 - static_cast<int>(artists.size()));
    if (_weeks_since_demo >= interval) {
        _weeks_since_demo = 0;
        std::vector<DemoArtist> candidates;
        for (const auto& a : DEMO_ARTISTS()) {
            const bool signed_before = std::any_of(artists.begin(), artists.end(),
                                                   [&](const SignedArtist& s) { return s.name == a.name; });
            const bool waiting = std::any_of(demo_tapes.begin(), demo_tapes.end(),
                                             [&](const DemoTape& d) { return d.artist_name == a.name; });
            if (!signed_before && !waiting) candidates.push_back(a);
        }
        if (!candidates.empty()) {
            const DemoArtist& pick = rng().choice(candidates);
            demo_tapes.emplace_back(pick, current_week, genre);
            items.emplace_back(WeekEvent(
                t("own_label_demo_received", {{"name", pick.name}, {"genre", pick.genre}}), "neutral"));
        }
    }

    for (auto& v : vinyl_releases)
        for (auto& ev : v.run_week(player)) items.emplace_back(std::move(ev));
    vinyl_releases.erase(std::remove_if(vinyl_releases.begin(), vinyl_releases.end(),
                                        [](const VinylRelease& v) { return !v.active; }),
                         vinyl_releases.end());

    for (auto& c : campaigns)
        for (auto& ev : c.run_week(player)) items.emplace_back(std::move(ev));
    double strongest = 1.0;
    bool any_running = false;
    for (const auto& c : campaigns) {
        if (!c.active) continue;
        strongest = any_running ? std::max(strongest, c.stream_mult) : c.stream_mult;
        any_running = true;
    }
    _active_stream_mult = strongest;
    campaigns.erase(std::remove_if(campaigns.begin(), campaigns.end(),
                                   [](const MarketingCampaign& c) { return !c.active; }),
                    campaigns.end());
    return items;
}

void OwnLabel::release_own_track(Track& track) {
    track.label = name;
    track.label_own = true;
    own_releases += 1;
    total_releases += 1;
    reputation = std::min(100.0, reputation + 5 * track.quality);
}

SignedArtist OwnLabel::sign_artist(DemoTape& demo, int advance, double label_cut, int current_week) {
    artists.emplace_back(demo, advance, label_cut, current_week);
    demo.status = "signed";
    if (demo.true_quality > 0.5) total_releases += 1;
    return artists.back();
}

void OwnLabel::reject_demo(DemoTape& demo) { demo.status = "rejected"; }

std::optional<VinylRelease> OwnLabel::press_vinyl(const std::string& tier_id,
                                                  const std::string& track_title, int current_week) {
    const VinylTier* tier = find_vinyl_tier(tier_id);
    if (!tier) return std::nullopt;
    VinylRelease v;
    v.tier_id = tier->id;
    v.tier_name = tier->name;
    v.track_title = track_title;
    v.label_name = name;
    v.cost = tier->cost;
    v.copies = tier->copies;
    v.copies_sold = 0;
    v.fan_gain_base = tier->fan_gain_base;
    v.rep_bonus = tier->rep_bonus;
    v.weeks_active = 0;
    v.duration = tier->weeks;
    v.ordered_week = current_week;
    v.active = true;
    vinyl_releases.push_back(v);
    reputation = std::min(100.0, reputation + tier->rep_bonus / 2.0);
    return v;
}

std::optional<MarketingCampaign> OwnLabel::start_campaign(const std::string& campaign_id,
                                                          int current_week) {
    const DigitalCampaign* row = find_campaign(campaign_id);
    if (!row) return std::nullopt;
    MarketingCampaign c;
    c.campaign_id = row->id;
    c.name = row->name;
    c.cost = row->cost;
    c.stream_mult = row->stream_mult;
    c.fan_gain_week = row->fan_gain_week;
    c.fan_gain_event = row->fan_gain_event;
    c.rep_bonus = row->rep_bonus;
    c.duration = row->duration_weeks;
    c.weeks_active = 0;
    c.started_week = current_week;
    c.active = true;
    campaigns.push_back(c);
    return c;
}

Json OwnLabel::to_dict() const {
    Json d = Json::object();
    d["name"] = name;
    d["genre"] = genre;
    d["owner"] = owner;
    d["founded_week"] = founded_week;
    d["active"] = active;
    d["reputation"] = reputation;
    d["own_releases"] = own_releases;
    d["total_releases"] = total_releases;
    d["color"] = color;
    d["_weeks_since_demo"] = _weeks_since_demo;
    Json list = Json::array();
    for (const auto& a : artists) list.push_back(a.to_dict());
    d["artists"] = std::move(list);
    list = Json::array();
    for (const auto& x : demo_tapes) list.push_back(x.to_dict());
    d["demo_tapes"] = std::move(list);
    list = Json::array();
    for (const auto& v : vinyl_releases) list.push_back(v.to_dict());
    d["vinyl_releases"] = std::move(list);
    list = Json::array();
    for (const auto& c : campaigns) list.push_back(c.to_dict());
    d["campaigns"] = std::move(list);
    return d;
}

OwnLabel OwnLabel::from_dict(const Json& d) {
    if (!d.is_object()) throw std::invalid_argument("own label record is not an object");
    OwnLabel l;
    l.name = rec::text(d, "name", l.name);
    l.genre = rec::text(d, "genre", l.genre);
    l.owner = rec::text(d, "owner", l.owner);
    l.founded_week = rec::whole_int(d, "founded_week", l.founded_week);
    l.active = rec::flag(d, "active", l.active);
    l.reputation = rec::num(d, "reputation", l.reputation);
    l.own_releases = rec::whole_int(d, "own_releases", l.own_releases);
    l.total_releases = rec::whole_int(d, "total_releases", l.total_releases);
    l.color = rec::text(d, "color", l.color);
    l._weeks_since_demo = rec::whole_int(d, "_weeks_since_demo", l._weeks_since_demo);
    auto each = [&](const char* key, auto&& add) {
        auto it = d.find(key);
        if (it == d.end() || !it->is_array()) return;
        for (const auto& x : *it) add(x);
    };
    each("artists", [&](const Json& x) { l.artists.push_back(SignedArtist::from_dict(x)); });
    each("demo_tapes", [&](const Json& x) { l.demo_tapes.push_back(DemoTape::from_dict(x)); });
    each("vinyl_releases", [&](const Json& x) { l.vinyl_releases.push_back(VinylRelease::from_dict(x)); });
    each("campaigns", [&](const Json& x) { l.campaigns.push_back(MarketingCampaign::from_dict(x)); });
    l._active_stream_mult = rec::num(d, "_active_stream_mult", 1.0);
    return l;
}

}  // namespace tv
