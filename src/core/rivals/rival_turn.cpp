/*
 * Plays one computer rival's week. execute_turn builds a RivalTurn, which finds the rival's
 * controller and player by name and reads the software and distributor tables once, then runs
 * fifteen steps in a fixed order. The steps share state through the rival's Player (money,
 * week_plan, gear, tracks, library, offers) and its AIPlayer (profile settings, production
 * cooldown, residency applications). The order matters: the money floor comes before any spending,
 * and _plan_week writes the hours that recovery, production and social posting read. Software is
 * bought before production checks for a DAW, and a distributor signed this week serves releases
 * only from the next.
 */
#include "core/rivals/rival_turn.hpp"

#include <algorithm>
#include <exception>
#include <set>
#include <stdexcept>
#include <string_view>
#include <variant>

#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/base/random.hpp"
#include "core/base/record_fields.hpp"
#include "core/career/mixtape.hpp"
#include "core/content/catalogs.hpp"
#include "core/content/custom_content.hpp"
#include "core/content/styles.hpp"
#include "core/content/world_venues.hpp"
#include "core/game/ai_player.hpp"
#include "core/game/game_state.hpp"
#include "core/game/gig.hpp"
#include "core/game/release.hpp"
#include "core/game/week_result.hpp"
#include "core/growth/skilltree.hpp"
#include "core/music/music_catalog.hpp"

namespace tv {

namespace {

// The artists of the records a rival makes up when the catalogue has none
// to sell.
const std::vector<std::string>& GENERATED_ARTISTS() {
    static const std::vector<std::string> names = {
        "NOCTURN",  "KALTFRONT", "VANTA",     "SUBSTRAT", "MONOLITH", "RAUSCHEN",
        "PARALLAX", "NULLPUNKT", "EISENWERK", "AETHER",   "KOLLAPS",  "STROBO",
    };
    return names;
}

const std::vector<std::string>& PRODUCTION_TITLES() {
    static const std::vector<std::string> titles = {
        "Phase Transition", "System Failure", "Void State",   "Neural Grid",  "Dark Matter",
        "Signal Path",      "Entropy Loop",   "Iron Dream",   "Binary State", "Deep Structure",
    };
    return titles;
}

bool has(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Returns the first row whose id matches, or null; callers treat null as an unknown id and skip
// it.
const Json* row_by_id(const std::vector<Json>& table, const std::string& id) {
    for (const Json& row : table)
        if (rec::text(row, "id") == id) return &row;
    return nullptr;
}

// A tempo inside the genre's range, one decimal; 125..145 for a genre
// without one.
double tempo_for(const std::string& genre) {
    // Example: a genre listed as 120..130 may draw 127.3468 and keep 127.3; an unlisted genre
    // draws from 125..145.
    const auto range = STYLE_BPM().get(genre);
    const double lo = range ? range->lo : 125;
    const double hi = range ? range->hi : 145;
    return round_half_even(rng().uniform(lo, hi), 1);
}

// A price drawn for a record that has none, to the cent.
double drawn_price() { return round_half_even(rng().uniform(7.99, 24.99), 2); }

// The built-in rows of one category, cheapest first; equal prices keep
// table order.
std::vector<const Json*> gear_by_price(const std::string& cat) {
    std::vector<const Json*> rows;
    for (const Json& row : EQUIPMENT_CATALOG())
        if (rec::text(row, "cat") == cat) rows.push_back(&row);
    std::stable_sort(rows.begin(), rows.end(), [](const Json* a, const Json* b) {
        return rec::num(*a, "price", 0) < rec::num(*b, "price", 0);
    });
    return rows;
}

double plan_hours(const Player& p, const char* key) { return rec::num(p.week_plan, key, 0); }

// A residency club's key: its id, else its club id.
std::string club_key(const Json& club) {
    const std::string id = rec::text(club, "id");
    return id.empty() ? rec::text(club, "club_id") : id;
}

// Whether the player owns a DAW: software of production quality 0.3 or more.
bool owns_daw(const Player& p, const std::vector<Json>& software) {
    for (const std::string& id : p.software) {
        const Json* row = row_by_id(software, id);
        if (row && rec::num(*row, "prod_quality", 0) >= 0.3) return true;
    }
    return false;
}

bool unlocked(const Player& p, const std::string& skill) { return has(p.skill_tree_unlocked, skill); }

// Tries the controller's stored player index first, and accepts it only when it is in range and
// the name there matches. Otherwise it takes the first non-human player with that name, so a stale
// index still finds the rival.
Player& rival_named(GameState& gs, const AIPlayer& ai, const std::string& name) {
    if (ai.player_index < gs.players.size() && gs.players[ai.player_index].name == name)
        return gs.players[ai.player_index];
    for (Player& p : gs.players)
        if (p.name == name && !p.is_human) return p;
    throw std::out_of_range("no rival named " + name);
}

}  // namespace

// ai is looked up with at, so an unknown name throws before player is resolved; player is found
// through ai, which works only because RivalTurn declares ai before player.
RivalTurn::RivalTurn(GameState& gs_, const std::string& rival_name, WeekResult* week_res_)
    : gs(gs_),
      ai(gs_.ai_controllers.at(rival_name)),
      player(rival_named(gs_, ai, rival_name)),
      week_res(week_res_),
      software(shared_software_catalog()),
      distributors(shared_distributor_catalog()) {}

// Each genre weighs its popularity floored at 0.05, tripled when the profile lists it. The eight
// picks are made with replacement by walking the running sum until it passes a uniform target, so
// a genre can come back several times. Example: popularities 0.5 (a profile genre) and 0.01 weigh
// 1.5 and 0.05 out of 1.55, so the first is picked about 97% of the time. pick starts at the last
// entry in case rounding leaves the running sum at or below the target.
std::vector<std::string> _get_market_genres(const GameState& gs, const std::string& profile) {
    const AIProfile& cfg = ai_profile_row(profile);
    if (!gs.market || gs.market->genre_popularity.empty()) return cfg.genres;
    try {
        const auto& market = gs.market->genre_popularity;
        std::vector<double> weights;
        weights.reserve(market.size());
        double total = 0;
        for (const auto& [genre, popularity] : market) {
            double w = std::max(popularity, 0.05);
            if (has(cfg.genres, genre)) w *= 3;
            weights.push_back(w);
            total += w;
        }
        std::vector<std::string> drawn;
        drawn.reserve(8);
        for (int k = 0; k < 8; ++k) {
            const double target = rng().random() * total;
            size_t pick = market.size() - 1;
            double running = 0;
            for (size_t i = 0; i < market.size(); ++i) {
                running += weights[i];
                if (running > target) {
                    pick = i;
                    break;
                }
            }
            drawn.push_back(market[pick].first);
        }
        return drawn;
    } catch (const std::exception&) {
        return cfg.genres;
    }
}

void _track(RivalTurn& turn, const std::string& key, const Json& value) {
    if (turn.week_res) turn.week_res->ai_actions.track(key, value);
}

void _news(RivalTurn& turn, const std::string& key, const TParams& values) {
    try {
        const Json params = params_json(values);
        const std::string text =
            "[W" + std::to_string(turn.gs.current_week) + "] " + turn.player.name + " " + t(key, values);
        turn.gs.add_news(text, &turn.player, "neutral", key, params);
    } catch (...) {
        // A news line is never worth a rival's week.
    }
}

void _money_floor(RivalTurn& turn) {
    // Only one top-up per week, so a deeper debt stays negative: -500 ends up near -440 to -380.
    if (turn.player.money < 0) turn.player.money += static_cast<double>(rng().randint(60, 120));
}

void _plan_week(RivalTurn& turn) {
    const AIProfile& cfg = *turn.ai._cfg;
    // Rest is the profile's rest shifted by a small random amount and kept within 5..20 hours.
    const long long rest = std::clamp<long long>(cfg.rest + rng().randint(-2, 3), 5, 20);
    const double hours = static_cast<double>(HOURS_PER_WEEK - rest);
    // Each share of the remaining hours is truncated; with 150 hours left, a 0.33 share gives 49
    // rather than 49.5.
    long long djing = trunc_toward_zero(hours * cfg.djing);
    const long long production = trunc_toward_zero(hours * cfg.production);
    const long long networking = trunc_toward_zero(hours * cfg.networking);
    const long long social = trunc_toward_zero(hours * cfg.social);
    const long long business = trunc_toward_zero(hours * cfg.business);
    // What the whole parts leave over goes to the decks.
    const long long left = HOURS_PER_WEEK - (djing + production + networking + social + business + rest);
    // left is what truncation lost, and handing it to djing fills the week. When the shares add up
    // to more than the remaining hours, left is negative and djing is cut, but never below 0.
    djing = std::max(0LL, djing + left);

    Json plan = Json::object();
    plan["djing"] = djing;
    plan["production"] = production;
    plan["networking"] = networking;
    plan["social"] = social;
    plan["business"] = business;
    plan["rest"] = rest;
    turn.player.week_plan = std::move(plan);
}

void _handle_burnout_recovery(RivalTurn& turn) {
    Player& p = turn.player;
    // Relies on _plan_week having written this week's rest: 12 rest hours take 18 points off
    // burnout risk, floored at 0.
    const double recovered = static_cast<double>(trunc_toward_zero(plan_hours(p, "rest") * 1.5));
    p.burnout_risk = std::max(0.0, p.burnout_risk - recovered);
}

void _buy_equipment(RivalTurn& turn) {
    Player& p = turn.player;
    if (p.money < 400) return;

    const Json* current = row_by_id(EQUIPMENT_CATALOG(), p.dj_equipment);
    // An unknown current deck counts as quality 0, so any rated deck is an upgrade.
    const double current_quality = current ? rec::num(*current, "quality", 0) : 0.0;
    for (const Json* item : gear_by_price("dj")) {
        const double price = rec::num(*item, "price", 0);
        // Only strictly better decks the rival can pay for 1.3 times over are considered; with
        // 1000 money that means a price of at most 769.23. Each one faces a 20% roll in price
        // order, so cheaper upgrades are likelier, and the first hit replaces the deck and ends
        // the DJ search.
        if (rec::num(*item, "quality", 0) <= current_quality || p.money < price * 1.3) continue;
        if (rng().random() < 0.2) {
            p.dj_equipment = rec::text(*item, "id");
            p.money -= price;
            _news(turn, "news_ai_buys_equip", {{"name", row_text(*item)}});
            break;
        }
    }

    // Production gear accumulates: owned items are skipped and the margin is 1.2, measured against
    // money already reduced by any deck bought above. At most one piece is bought, and it makes no
    // news.
    for (const Json* item : gear_by_price("prod")) {
        const std::string id = rec::text(*item, "id");
        const double price = rec::num(*item, "price", 0);
        if (has(p.prod_equipment, id) || p.money < price * 1.2) continue;
        if (rng().random() < 0.15) {
            p.prod_equipment.push_back(id);
            p.money -= price;
            return;
        }
    }
}

void _buy_software(RivalTurn& turn) {
    Player& p = turn.player;
    if (p.money < 150) return;
    for (const Json& entry : *turn.software) {
        // The one-time price, else the price; an amount of the wrong kind
        // counts as 0, and what costs nothing (or less) is no purchase.
        double cost = 9999;
        // An entry with neither amount keeps 9999 and is bought only by a rival that rich; at most
        // one title is bought per week, in table order.
        if (entry.contains("onetime"))
            cost = rec::num(entry, "onetime", 0);
        else if (entry.contains("price"))
            cost = rec::num(entry, "price", 0);
        if (cost <= 0) continue;
        const std::string id = rec::text(entry, "id");
        if (has(p.software, id) || p.money < cost) continue;
        // DAW-grade titles (production quality 0.3 or more) are four times as likely to be taken
        // as other titles.
        const double chance = rec::num(entry, "prod_quality", 0) >= 0.3 ? 0.4 : 0.1;
        if (rng().random() < chance) {
            p.software.push_back(id);
            p.money -= cost;
            return;
        }
    }
}

namespace {

// Sorts the collection by hype, least first (equal hype keeps its order),
// and drops the first `n`. Each hype is read once: looked up inside the
// sort's comparisons, the keys cost most of a rival's week.
void drop_least_hyped(std::vector<LibraryTrack>& library, size_t n) {
    std::vector<std::pair<double, size_t>> order;
    order.reserve(library.size());
    for (size_t i = 0; i < library.size(); ++i) order.emplace_back(rec::num(library[i], "hype", 0), i);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<LibraryTrack> kept;
    kept.reserve(library.size());
    // Starting at min(n, size) lets an n larger than the collection empty it; tracks without hype
    // count as 0 and go first, and the survivors come out in ascending hype order.
    for (size_t k = std::min(n, order.size()); k < order.size(); ++k) kept.push_back(std::move(library[order[k].second]));
    library = std::move(kept);
}

}  // namespace

void _spend_on_music(RivalTurn& turn) {
    Player& p = turn.player;
    const AIProfile& cfg = *turn.ai._cfg;
    // The budget grows with stage: a base of 100 at stage 2 gives 180.
    long long budget = trunc_toward_zero(cfg.music_budget_base * (1 + 0.4 * p.stage));
    if (p.money < 200) return;
    // With money from 200 up to below 500, the budget is quartered but kept at least 10, so 180
    // becomes 45.
    if (p.money < 500) budget = std::max(10LL, trunc_toward_zero(static_cast<double>(budget) / 4));
    if (rng().random() > cfg.purchase_probability) return;

    const std::vector<std::string> genres = _get_market_genres(turn.gs, turn.ai.profile);
    const std::vector<std::string> first_three(genres.begin(),
                                               genres.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(3, genres.size())));
    // The preferred genre comes from the first three drawn, which lean towards popular and profile
    // genres.
    const std::string preferred = rng().choice(first_three);

    std::vector<CatalogTrack> pool;
    try {
        pool = get_catalog_tracks(50, "", preferred, Covers::without);
        if (pool.size() < 5) pool = get_catalog_tracks(50, "", "", Covers::without);
        // Tracks already owned leave the pool: the pool's few ids are looked
        // up, not the whole collection's copied into a set.
        std::set<std::string_view> offered;
        for (const CatalogTrack& c : pool) offered.insert(c.id);
        // Both sets hold views into the pool's and the library's strings, so neither container may
        // change before erase_if runs.
        std::set<std::string_view> owned;
        static const std::string no_id;  // an entry without one owns the empty id
        for (const LibraryTrack& e : p.music_library) {
            auto id = e.find(std::string_view("id"));
            const std::string& text = id != e.end() && id->is_string() ? id->get_ref<const std::string&>() : no_id;
            if (offered.count(text)) owned.insert(text);
        }
        if (!owned.empty()) std::erase_if(pool, [&owned](const CatalogTrack& c) { return owned.count(c.id) > 0; });
    } catch (const std::exception&) {
        // A failing catalogue read empties the pool, and the loop below then buys only made-up
        // records.
        pool.clear();
    }

    const int week = turn.gs.current_week;
    double spent = 0;
    // The budget is checked before each buy, so the last purchase can overshoot it: with a budget
    // of 45 and 40 spent, one more track at 20 ends at 60. Money at or below 150 also stops
    // buying.
    while (spent < static_cast<double>(budget) && p.money > 150) {
        auto& library = p.music_library;
        // At 300 records the ten least hyped are dropped before the next record is added, which
        // keeps the collection near that size.
        if (library.size() >= 300) drop_least_hyped(library, 10);

        if (!pool.empty()) {
            // The bought track leaves the pool, so no catalogue track is bought twice in one week.
            const auto k = static_cast<size_t>(rng().randbelow(static_cast<long long>(pool.size())));
            // A price of 0 or less is as good as none.
            const double cost = pool[k].price > 0 ? pool[k].price : drawn_price();
            // A catalogue price above the rival's money ends shopping instead of trying a cheaper
            // track.
            if (p.money < cost) return;
            p.money -= cost;
            spent += cost;
            Json record = pool[k].to_dict();
            record["week_bought"] = week;
            record["price"] = cost;
            library.push_back(std::move(record));
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
        } else {
            // Once the pool is used up, made-up records are bought; their genre comes from the
            // whole drawn list, not only the preferred genre.
            const double cost = drawn_price();
            if (p.money < cost) return;
            p.money -= cost;
            spent += cost;
            Json record = Json::object();
            record["title"] = "TRACK #" + std::to_string(rng().randint(100, 999));
            record["artist"] = rng().choice(GENERATED_ARTISTS());
            const std::string genre = rng().choice(genres);
            record["genre"] = genre;
            record["style"] = genre;
            record["hype"] = round_half_even(rng().uniform(0.35, 0.95), 2);
            record["price"] = cost;
            record["bpm"] = tempo_for(genre);
            record["energy"] = round_half_even(rng().uniform(0.5, 1.0), 2);
            record["week_bought"] = week;
            record["cover_b64"] = "";
            record["id"] = "ai_" + std::to_string(rng().randint(10000, 99999));
            library.push_back(std::move(record));
        }
        _track(turn, "tracks_bought", 1);
    }
}

void _produce_track(RivalTurn& turn) {
    Player& p = turn.player;
    AIPlayer& ai = turn.ai;
    // While cooling down, the rival only counts the cooldown down; no other check or roll happens
    // that week.
    if (ai._prod_cooldown > 0) {
        --ai._prod_cooldown;
        return;
    }
    // Production needs a DAW from the shared table and at least 5 planned production hours, then a
    // roll within the profile's production chance.
    if (!owns_daw(p, *turn.software) || plan_hours(p, "production") < 5) return;
    if (rng().random() > ai._cfg->prod_chance) return;

    // Example: one DAW of production quality 0.6 adds 0.3, two pieces of production gear add 0.08
    // and daw_basics adds 0.05, giving 0.78. The random shift of -0.05..0.1 is applied before the
    // 0.95 cap.
    double quality = 0.35;
    for (const std::string& id : p.software) {
        const Json* row = row_by_id(*turn.software, id);
        if (row) quality += 0.5 * rec::num(*row, "prod_quality", 0);
    }
    quality += 0.04 * static_cast<double>(p.prod_equipment.size());
    static const std::pair<const char*, double> skill_bonus[] = {
        {"daw_basics", 0.05}, {"drum_programming", 0.08}, {"sound_design", 0.1},
        {"signature_sound", 0.12}, {"sample_kunst", 0.04}};
    for (const auto& [skill, bonus] : skill_bonus)
        if (unlocked(p, skill)) quality += bonus;
    quality = std::min(0.95, quality + rng().uniform(-0.05, 0.1));

    std::string title = rng().choice(PRODUCTION_TITLES());
    title += " " + std::to_string(rng().randint(1, 9));
    const std::string genre = rng().choice(_get_market_genres(turn.gs, ai.profile));
    const int week = turn.gs.current_week;
    Track track(title, genre, quality, p.name, week);
    track.bpm = tempo_for(genre);
    track.energy = round_half_even(rng().uniform(0.55, 0.95), 2);
    p.tracks.push_back(std::move(track));
    p._prod_done_week = week;
    // The new cooldown makes the rival skip that many of its next production attempts.
    ai._prod_cooldown = static_cast<int>(rng().randint(1, 3));
    _track(turn, "tracks_produced", 1);
    _news(turn, "news_ai_produced", {{"title", title}});
}

void _release_tracks(RivalTurn& turn) {
    Player& p = turn.player;
    if (!p.distributor) return;
    // Tracks are tried in production order, skipping those already released or below 0.35 quality.
    // Each remaining track has a 30% chance, and at most one is released per week.
    for (Track& track : p.tracks) {
        if (track.released || track.quality < 0.35) continue;
        if (rng().random() < 0.3) {
            const std::string title = track.title;
            release_track(turn.gs, p, track);
            _news(turn, "news_ai_released", {{"title", title}});
            return;
        }
    }
}

void _handle_distributor(RivalTurn& turn) {
    Player& p = turn.player;
    if (p.distributor) return;
    // Only a rival with fewer than two tracks and under 20 money stays out; either condition alone
    // is enough to look for a distributor.
    if (p.tracks.size() < 2 && p.money < 20) return;
    try {
        if (turn.distributors->empty()) return;
        if (rng().random() < 0.35) {
            // Signing always takes the first table row, on a 35% roll, and charges its monthly fee
            // once here when that fee is positive.
            const Json& entry = turn.distributors->front();
            p.distributor = rec::text(entry, "id");
            const double monthly = rec::num(entry, "monthly", 0);
            if (monthly > 0) p.money -= monthly;
        }
    } catch (const std::exception&) {
        // a broken table row costs the subscription, not the week
    }
}

void _handle_bookings(RivalTurn& turn) {
    Player& p = turn.player;
    // There are no gigs in week 1 or at burnout 90 or above; at 60 or above the week allows one
    // gig, otherwise three.
    if (turn.gs.current_week == 1 || p.burnout_risk >= 90) return;
    const AIProfile& cfg = *turn.ai._cfg;
    const int limit = p.burnout_risk >= 60 ? 1 : 3;
    int counted = 0;

    // The offers are moved out and the list cleared first, so offers that simulate_gig adds during
    // the loop land in the emptied list without disturbing the iteration.
    std::vector<BookingOffer> offers = std::move(p.booking_offers);
    p.booking_offers.clear();
    std::vector<BookingOffer> kept;
    for (BookingOffer& offer : offers) {
        // Rivals never travel: an offer away from home is left for later.
        const bool away = offer.needs_travel && offer.city_id != p.current_city;
        // The gig-accept roll is drawn only for a local offer that meets the profile's minimum
        // fee, and it is drawn even when the limit has already been reached.
        const bool taken = !away && static_cast<double>(offer.fee) >= cfg.min_fee &&
                           rng().random() < cfg.gig_accept && counted < limit;
        if (!taken) {
            kept.push_back(std::move(offer));
            continue;
        }
        // A taken offer leaves the list and makes news whatever simulate_gig returns. Only a true
        // result counts toward the limit, is tracked and adds 3..8 burnout, capped at 100.
        if (simulate_gig(turn.gs, p, offer)) {
            ++counted;
            _track(turn, "gigs", 1);
            _track(turn, "gig_income", offer.fee);
            p.burnout_risk = std::min(100.0, p.burnout_risk + static_cast<double>(rng().randint(3, 8)));
        }
        _news(turn, "news_ai_gig", {{"city", offer.city_name.empty() ? std::string("?") : offer.city_name},
                                    {"fee", offer.fee}});
    }
    // Whatever a gig added to the list meanwhile stays, behind the kept offers.
    for (BookingOffer& later : p.booking_offers) kept.push_back(std::move(later));
    p.booking_offers = std::move(kept);
}

void _handle_resident(RivalTurn& turn) {
    Player& p = turn.player;
    if (!(rng().random() < 0.05)) return;
    try {
        std::set<std::string>& applied = turn.ai._resident_applied(turn.gs);
        std::vector<Json> eligible;
        for (Json& club : _get_all_resident_clubs()) {
            // A club without min_rep needs 99 reputation; a club without min_stage fits any stage.
            if (rec::num(club, "min_rep", 99) > p.reputation) continue;
            if (rec::num(club, "min_stage", 0) > p.stage) continue;
            if (applied.count(club_key(club))) continue;
            eligible.push_back(std::move(club));
        }
        if (eligible.empty()) return;
        const Json& club = rng().choice(eligible);
        const std::string key = club_key(club);
        // The club is marked as applied before the 40% acceptance roll, so this rival never tries
        // a club that turned it down again.
        applied.insert(key);
        if (!(rng().random() < 0.4)) return;

        double base = 80;
        if (rec::has_number(club, "base_fee"))
            base = rec::num(club, "base_fee", 80);
        else if (rec::has_number(club, "fee_base"))
            base = rec::num(club, "fee_base", 80);
        std::string name = club_name_now(club);
        if (name.empty()) name = key;

        ResidentContract contract;
        contract.club_id = key;
        contract.club_name = name;
        // A base fee of 100 gives a contract fee truncated from somewhere in 80..110.
        contract.fee = static_cast<int>(trunc_toward_zero(base * rng().uniform(0.8, 1.1)));
        contract.since_week = turn.gs.current_week;
        p.resident_contracts.push_back(std::move(contract));
        _track(turn, "new_resident", name);
        _news(turn, "news_ai_resident", {{"club", name}});
    } catch (const std::exception&) {
        // an unreadable club list ends the step
    }
}

void _handle_remix(RivalTurn& turn) {
    Player& p = turn.player;
    // A rival's remix is finished within the turn, so this step never sets active_remix itself.
    if (p.active_remix) return;
    std::vector<size_t> open;
    for (size_t i = 0; i < p.remix_offers.size(); ++i)
        if (p.remix_offers[i].status == "open") open.push_back(i);
    // Open offers are collected by index so the chosen offer can be changed in place; a 30% roll
    // decides whether one is taken at all.
    if (open.empty() || !(rng().random() < 0.3)) return;
    RemixOffer& offer = p.remix_offers[rng().choice(open)];

    // Example: daw_basics and sound_design give 65, and a shift of +10 makes 75. That is grade B,
    // and on a 300 fee it pays 225; quality is capped at 95.
    int quality = 40;
    if (unlocked(p, "daw_basics")) quality += 10;
    if (unlocked(p, "drum_programming")) quality += 10;
    if (unlocked(p, "sound_design")) quality += 15;
    if (unlocked(p, "signature_sound")) quality += 10;
    quality = std::min(95, quality + static_cast<int>(rng().randint(-5, 15)));

    // An offer saved without a fee reads 0; it stands for the usual 300.
    const double offered = offer.fee > 0 ? offer.fee : 300;
    const int fee = static_cast<int>(trunc_toward_zero(offered * quality / 100));
    p.money += fee;
    p.total_earned += fee;
    // The offer is closed, and a separate completed record, with "?" for missing names and no
    // streams yet, goes to the completed list.
    offer.status = "completed";

    RemixOffer done;
    done.artist = offer.artist.empty() ? "?" : offer.artist;
    done.track_name = offer.track_name.empty() ? "?" : offer.track_name;
    done.status = "completed";
    done.grade = quality >= 80 ? "A" : quality >= 60 ? "B" : "C";
    done.quality = quality;
    done.fee_earned = fee;
    done.streams_earned = 0;
    done.streaming_pct = offer.streaming_pct;
    const std::string artist = done.artist;
    p.completed_remixes.push_back(std::move(done));
    _news(turn, "news_ai_remix_for", {{"artist", artist}});
}

void _post_social(RivalTurn& turn) {
    Player& p = turn.player;
    const AIProfile& cfg = *turn.ai._cfg;
    // Posting needs at least 3 planned social hours and a roll within the profile's social chance.
    if (plan_hours(p, "social") < 3) return;
    if (rng().random() > cfg.social_chance) return;
    long long fans = rng().randint(cfg.social_fans_lo, cfg.social_fans_hi);
    // An 8% viral post multiplies the fans by 2.5..5, truncated; only a viral post makes news.
    if (rng().random() < 0.08) {
        fans = trunc_toward_zero(static_cast<double>(fans) * rng().uniform(2.5, 5.0));
        _news(turn, "news_ai_viral", {{"fans", fans}});
    }
    p.fans_social = add_count(p.fans_social, fans);
}

void _spend_skill_points(RivalTurn& turn) {
    Player& p = turn.player;
    // Available points are earned minus spent; buying needs at least one point and a 40% roll, and
    // at most one skill is bought per week.
    const int points = p.skill_points_earned - p.skill_points_spent;
    if (points < 1 || rng().random() > 0.4) return;
    try {
        std::vector<const SkillDef*> candidates;
        for (const SkillDef& s : SKILLS()) {
            // A candidate is not yet unlocked, is affordable, and has every required skill
            // unlocked and no conflicting one.
            if (unlocked(p, s.id) || s.cost > points) continue;
            if (!std::all_of(s.required.begin(), s.required.end(),
                             [&p](const std::string& id) { return unlocked(p, id); }))
                continue;
            if (std::any_of(s.conflicts.begin(), s.conflicts.end(),
                            [&p](const std::string& id) { return unlocked(p, id); }))
                continue;
            candidates.push_back(&s);
        }
        std::vector<const SkillDef*> focused;
        // Candidates whose ast text contains any of the profile's focus words are preferred; if
        // none match, any candidate may be drawn.
        for (const SkillDef* s : candidates) {
            const auto& focus = turn.ai._cfg->skill_focus;
            if (std::any_of(focus.begin(), focus.end(),
                            [s](const std::string& word) { return s->ast.find(word) != std::string::npos; }))
                focused.push_back(s);
        }
        const auto& pool = focused.empty() ? candidates : focused;
        if (pool.empty()) return;
        const SkillDef* pick = rng().choice(pool);
        p.skill_tree_unlocked.push_back(pick->id);
        p.skill_points_spent += pick->cost;
    } catch (const std::exception&) {
        // a broken skill row ends the step
    }
}

void _handle_merch(RivalTurn& turn) {
    Player& p = turn.player;
    // Merch unlocks once, at 100 fans, and the weekly income is fixed at that moment: 2600 fans
    // give 5, and fewer than 500 give 0.
    if (p.merch_unlocked || p.total_fans() < 100) return;
    p.merch_unlocked = true;
    p.merch_income_weekly = static_cast<double>(trunc_toward_zero(static_cast<double>(p.total_fans()) * 0.002));
}

void execute_turn(GameState& gs, const std::string& rival_name, WeekResult* week_res) {
    RivalTurn turn(gs, rival_name, week_res);
    _money_floor(turn);
    _plan_week(turn);
    _handle_burnout_recovery(turn);
    _buy_equipment(turn);
    _buy_software(turn);
    _spend_on_music(turn);
    _produce_track(turn);
    _release_tracks(turn);
    _handle_distributor(turn);
    _handle_bookings(turn);
    _handle_resident(turn);
    _handle_remix(turn);
    _post_social(turn);
    _spend_skill_points(turn);
    _handle_merch(turn);
}

}  // namespace tv
