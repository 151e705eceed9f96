/*
 * Runs remix commissions from offer to streaming income. An offer is drawn from the stage's artist
 * table or, in most cases, a random catalogue record, and is stored by the caller in
 * `remix_offers`; accepting copies it into `active_remix` and mirrors its status onto the listed
 * entry. Delivery needs a finished wave-cut run, scores the decisions and the player's skills,
 * gear and software, pays by grade, files the remix in `completed_remixes` and the music library
 * and ends the active commission. Each week the delivered remixes of quality 40 or more earn
 * decaying streams beside the released tracks.
 */
#include "core/career/remix.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "core/base/lang.hpp"
#include "core/base/md5.hpp"
#include "core/music/music_catalog.hpp"
#include "core/base/numbers.hpp"
#include "core/player/player.hpp"
#include "core/base/random.hpp"
#include "core/base/record_fields.hpp"
#include "core/base/utf8.hpp"
#include "core/career/wavecut.hpp"

namespace tv {

// Indexed by career stage 0..3; each row is name, label, style, bpm and rep bonus, and the rep
// bonus rises with the stage.
const std::vector<std::vector<RemixArtist>>& ARTISTS_BY_STAGE() {
    static const std::vector<std::vector<RemixArtist>> table = {
        {
            {"Lokale Szene-Acts", "OBSCURA RECORDS", "Techno", 135, 5},
            {"Underground Kollektiv", "KLANG LABEL", "Minimal", 128, 4},
            {"Berliner Newcomer", "SUBBEAT", "Dark Techno", 140, 6},
        },
        {
            {"Ferrozell", "KESSELHALL", "Techno", 138, 10},
            {"Zinnober Null", "TONVELAR TAPES", "Acid", 133, 12},
            {"DJ Murmelgrat", "SENKBLEI RECS", "Detroit Techno", 140, 15},
            {"Hallkammer 9", "LÄRMPROTOKOLL", "Industrial", 145, 14},
        },
        {
            {"Vela Rostgarten", "ROSTGARTEN", "Techno", 138, 20},
            {"Knirschwerk", "QUERSCHLAG RECS", "Industrial", 148, 18},
            {"Brachgut", "ABRISSKANTE", "EBM", 142, 22},
            {"Nebelmond Duo", "KAIMAUER", "Dark Techno", 140, 20},
        },
        {
            {"Kobalt Verweis", "SPIRALNEBEL RECORDS", "Acid", 130, 40},
            {"Senkel 3000", "SENKELWERK", "Techno", 145, 35},
            {"Lichthof Sender", "ACHSLAGER RECORDS", "Detroit Techno", 140, 45},
            {"Polarsenke", "EISGANG", "Techno", 135, 38},
        },
    };
    return table;
}

const std::vector<RemixArtist>& remix_artists_for_stage(int stage) {
    // The clamp sends stage -1 to row 0 and stage 7 to row 3, so any int indexes safely into the
    // four rows.
    return ARTISTS_BY_STAGE()[static_cast<size_t>(std::clamp(stage, 0, 3))];
}

const std::vector<std::string>& TRACK_NAMES() {
    static const std::vector<std::string> names = {
        "Exhale", "Signal",    "Void",      "Pulse",     "Drift",    "Surge",
        "Echo",   "Refract",   "Flux",      "Iterate",   "Phase",    "Current",
        "Rift",   "Cascade",   "Resonance", "Fracture",  "Catalyst", "Threshold",
    };
    return names;
}

namespace {


// One grade band: the lowest quality it accepts, its letter, the feedback text key, and the
// factors applied to the rep bonus and to the fee.
struct GradeRow {
    int min_quality;
    const char* grade;
    const char* feedback_key;
    double rep_factor;
    double fee_share;
};

const GradeRow& grade_for(int quality) {
    static const GradeRow rows[] = {
        {85, "S", "remix_feedback_s", 1.5, 1.0}, {70, "A", "remix_feedback_a", 1.2, 1.0},
        {55, "B", "remix_feedback_b", 1.0, 0.85}, {40, "C", "remix_feedback_c", 0.7, 0.6},
        {-1000000, "D", "remix_feedback_d", 0.3, 0.3},
    };
    // Rows are sorted by falling threshold and the first one met wins: quality 60 fails S (85) and
    // A (70) and gets B, which pays 0.85 of the fee.
    for (const auto& r : rows)
        if (quality >= r.min_quality) return r;
    // A quality below every threshold also gets row 4, the D row.
    return rows[4];
}

bool unlocked(const Player& p, const char* id) {
    // Matches skill ids by exact string comparison against the unlocked list.
    return std::find(p.skill_tree_unlocked.begin(), p.skill_tree_unlocked.end(), id) !=
           p.skill_tree_unlocked.end();
}

// Mirrors a change of the active or delivered commission onto its entry in
// the offer list, which holds the same commission.
void sync_offer(Player& player, const RemixOffer& offer) {
    // Only the first entry with the same id is overwritten; a commission missing from the list
    // changes nothing.
    for (auto& o : player.remix_offers)
        if (o.id == offer.id) {
            o = offer;
            return;
        }
}

std::string current_year() {
    // The year of the local wall clock, not of the game week; it fills the `year` field of the
    // remix's library record.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return std::to_string(local.tm_year + 1900);
}

}  // namespace

void init_remix_system(Player&) {}

RemixOffer* get_active_remix(Player& player) {
    // The pointer points into `player.active_remix` and is invalid once delivery resets it.
    return player.active_remix ? &*player.active_remix : nullptr;
}

const RemixOffer* get_active_remix(const Player& player) {
    return player.active_remix ? &*player.active_remix : nullptr;
}

namespace {

// One random entry of the catalogue file, or nothing. Never fails outwards.
std::optional<Json> pick_catalog_entry() {
    try {
        // Records that are not JSON objects count as no record, and a failing draw is swallowed,
        // so offer generation falls back to the stage table.
        std::optional<Json> entry = draw_catalog_element(rng());
        if (!entry || !entry->is_object()) return std::nullopt;
        return entry;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

// The fee is drawn around the stage's base fee: at stage 2 the base is 1200, so the fee is
// `randint(960, 1800)`; the deadline is the current week plus `randint(3, 6)`.
RemixOffer generate_remix_offer(const Player& player, int current_week) {
    static const int base_fees[] = {300, 600, 1200, 3000};
    static const std::vector<int> shares = {10, 15, 20, 25};
    Random& r = rng();
    const int stage = std::clamp(player.stage, 0, 3);
    const RemixArtist& row = r.choice(remix_artists_for_stage(stage));

    RemixOffer o;
    const double base = base_fees[stage];
    o.fee = static_cast<int>(r.randint(trunc_toward_zero(0.8 * base), trunc_toward_zero(1.5 * base)));
    o.streaming_pct = r.choice(shares);
    o.deadline = current_week + static_cast<int>(r.randint(3, 6));

    std::optional<Json> entry;
    // Seven in ten offers try the catalogue; any failure there gives an offer built wholly from
    // the stage row.
    if (r.random() < 0.7) entry = pick_catalog_entry();
    if (entry) {
        const Json& e = *entry;
        // The fallback name is drawn only when the record has no title.
        if (auto title = rec::opt_text(e, "title"))
            o.track_name = *title;
        else
            o.track_name = r.choice(TRACK_NAMES());
        o.artist = rec::text(e, "artist", row.name);
        o.style = rec::text(e, "style", row.style);
        o.orig_bpm = rec::num(e, "bpm", row.bpm);
        const std::string label = rec::text(e, "label", "");
        // An empty label in the record counts as missing and takes the stage row's label.
        o.label = label.empty() ? row.label : label;
        o.from_catalog = true;
    } else {
        o.track_name = r.choice(TRACK_NAMES());
        o.artist = row.name;
        o.style = row.style;
        o.orig_bpm = row.bpm;
        o.label = row.label;
        o.from_catalog = false;
    }
    // The rep bonus always comes from the stage row, even for a catalogue track.
    o.rep_bonus = row.rep_bonus;
    o.week_offered = current_week;
    o.status = "open";
    o.quality = 0;
    o.streams_earned = 0;
    // The id joins the week and a four-digit draw; nothing checks it against the ids already in
    // the list.
    o.id = "remix_" + std::to_string(current_week) + "_" + std::to_string(r.randint(1000, 9999));
    return o;
}

int expire_remix_offers(Player& player, int current_week) {
    int n = 0;
    for (auto& o : player.remix_offers)
        if (o.status == "open" && o.deadline < current_week) {
            o.status = "expired";
            ++n;
        }
    return n;
}

int count_open_remix_offers(const Player& player) {
    return static_cast<int>(std::count_if(player.remix_offers.begin(), player.remix_offers.end(),
                                          [](const RemixOffer& o) { return o.status == "open"; }));
}

Refusal check_accept_remix(const Player& player) {
    if (player.active_remix) return Outcome::refused("remix_already_active");
    return std::nullopt;
}

Outcome accept_remix(Player& player, const RemixOffer& offer) {
    if (auto no = check_accept_remix(player)) return *no;
    // The accepted copy is written to both places, so the listed entry is no longer "open" and
    // stops counting as an open offer.
    RemixOffer accepted = offer;
    accepted.status = "accepted";
    player.active_remix = accepted;
    sync_offer(player, accepted);
    return Outcome::ok("remix_accepted", {{"artist", accepted.artist}});
}

RemixGrade remix_grade_for(int quality) {
    const GradeRow& g = grade_for(quality);
    return {g.grade, g.feedback_key, g.rep_factor, g.fee_share};
}

int calc_remix_quality(const RemixDecisions& decisions, const Player& player) {
    std::string style = "techno";
    double orig_bpm = 128;
    if (decisions.offer) {
        style = utf8::to_lower(decisions.offer->style);
        orig_bpm = decisions.offer->orig_bpm;
    }

    // Every remix starts at 40. "kreativ" adds by mixing skills: legendary_set plus peak_hour sums
    // to 5 and gives +15, harmonic_mix alone gives +8, none gives +2; "original" gives a flat +8.
    int q = 40;
    if (decisions.struktur == "kreativ") {
        int mixing = 0;
        if (unlocked(player, "legendary_set")) mixing += 3;
        if (unlocked(player, "peak_hour")) mixing += 2;
        if (unlocked(player, "harmonic_mix")) mixing += 2;
        if (unlocked(player, "beat_matching")) mixing += 1;
        q += mixing >= 4 ? 15 : mixing >= 2 ? 8 : 2;
    } else {
        q += 8;
    }

    // Adapting the tempo pays more with a resident contract (+12 against +5); keeping it gives +8
    // for an original tempo of 118..150, otherwise +3.
    if (decisions.bpm == "anpassen")
        q += player.resident_contracts.empty() ? 5 : 12;
    else
        q += (orig_bpm >= 118 && orig_bpm <= 150) ? 8 : 3;

    struct ElementRow {
        const char* keyword;
        const char* element;
        int bonus;
    };
    // Order matters: the first fitting row wins.
    static const ElementRow element_rows[] = {
        {"vocal", "vocals", 15},   {"house", "vocals", 14},      {"melodic", "synths", 14},
        {"ambient", "synths", 13}, {"acid", "synths", 13},       {"acid", "bass", 12},
        {"techno", "drums", 13},   {"industrial", "drums", 14},  {"industrial", "bass", 12},
        {"hard", "drums", 14},     {"schranz", "drums", 15},     {"ebm", "bass", 13},
        {"dub", "bass", 14},       {"detroit", "synths", 12},    {"detroit", "drums", 11},
        {"minimal", "drums", 11},  {"minimal", "bass", 12},
    };
    // Without a fitting row the element gives 4. For style "Acid" with element bass the
    // acid/synths row is skipped and acid/bass gives 12; for "Detroit Techno" with drums the
    // techno row comes first and gives 13, not the detroit row's 11.
    int element_bonus = 4;
    for (const auto& row : element_rows)
        if (style.find(row.keyword) != std::string::npos && decisions.element == row.element) {
            element_bonus = row.bonus;
            break;
        }
    q += element_bonus;

    // A zero maximum makes the ratio 0 rather than dividing by zero. At effort "normal" a score of
    // 80 of 100 adds trunc(15 * 0.8) = 12; any effort other than "viel" or "normal" weighs 8.
    const double ratio =
        decisions.minigame_max > 0 ? decisions.minigame_score / decisions.minigame_max : 0.0;
    const double effort = decisions.zeit == "viel" ? 25 : decisions.zeit == "normal" ? 15 : 8;
    q += static_cast<int>(trunc_toward_zero(effort * ratio));

    if (unlocked(player, "daw_basics")) q += 4;
    if (unlocked(player, "arrangement")) q += 6;
    if (unlocked(player, "sound_design")) q += 6;
    if (unlocked(player, "remix_koenig")) q += 12;
    if (unlocked(player, "sample_kunst")) q += 5;
    if (unlocked(player, "synth_design")) q += 5;

    // Each production item adds 2, capped at 8 from four items on.
    q += std::min(8, 2 * static_cast<int>(player.prod_equipment.size()));

    // The first software entry naming "suite" or "standard" decides and ends the loop, so with
    // ["Standard X", "Suite Y"] the bonus is 3, not 6.
    for (const auto& sw : player.software) {
        const std::string id = utf8::to_lower(sw);
        if (id.find("suite") != std::string::npos) {
            q += 6;
            break;
        }
        if (id.find("standard") != std::string::npos) {
            q += 3;
            break;
        }
    }
    // Example before skills, gear and software: original structure, tempo kept at 130, Techno with
    // drums and 80 at normal effort gives 40+8+8+13+12 = 81; the result is held in 5..100.
    return std::clamp(q, 5, 100);
}

RemixResult submit_remix(Player& player, RemixDecisions decisions, int current_week) {
    RemixResult res;
    // With no active commission nothing changes and the result has feedback but no quality.
    if (!player.active_remix) {
        res.feedback = t("remix_no_active");
        return res;
    }
    RemixOffer commission = *player.active_remix;
    // Without a judged offer from the caller the active commission supplies the style and tempo
    // the score depends on.
    if (!decisions.offer) decisions.offer = commission;
    const int quality = calc_remix_quality(decisions, player);
    commission.quality = quality;

    const GradeRow& g = grade_for(quality);
    res.quality = quality;
    res.grade = g.grade;
    res.feedback = t(g.feedback_key, {{"artist", commission.artist}});
    // A fee of 1000 at grade B pays trunc(1000 * 0.85) = 850; a rep bonus of 20 at grade B adds
    // 20.
    res.earned = static_cast<int>(trunc_toward_zero(commission.fee * g.fee_share));
    res.rep_gain = static_cast<int>(trunc_toward_zero(commission.rep_bonus * g.rep_factor));

    // Reputation is capped at 100, and the fee is also queued as pending income so the week's
    // report lists it.
    player.reputation = std::min(100.0, player.reputation + res.rep_gain);
    player.money += res.earned;
    player.total_earned += res.earned;
    PendingIncome note;
    note.amount = res.earned;
    note.label = t("remix_label_log",
                   {{"track", commission.track_name.empty() ? std::string("?") : commission.track_name},
                    {"grade", res.grade}});
    player._pending_week_income.push_back(note);

    commission.status = "completed";
    commission.grade = res.grade;
    commission.feedback = res.feedback;
    commission.week_completed = current_week;
    commission.streams_earned = 0;
    // Quality 40, the C threshold, is the line for both streaming income and the week's remix
    // flag.
    commission.streaming_active = quality >= 40;
    player.completed_remixes.push_back(commission);
    sync_offer(player, commission);
    // The reset comes after the completed copy was stored and synced, since `commission` is a copy
    // and the active slot is no longer needed.
    player.active_remix.reset();
    if (quality >= 40) player._remix_done_this_week = true;

    Json entry = Json::object();
    entry["title"] = commission.track_name + " (Remix)";
    entry["artist"] = player.name;
    entry["label"] = commission.label;
    entry["year"] = current_year();
    entry["style"] = commission.style;
    entry["genre"] = "Electronic";
    entry["bpm"] = commission.orig_bpm;
    // Energy is quality/80 capped at 1; the price at quality 60 is 0.6 * 24.99 = 14.994, rounded
    // to 14.99, and never below 0.99.
    entry["energy"] = round_half_even(std::min(1.0, quality / 80.0), 2);
    entry["hype"] = round_half_even(std::min(1.0, quality / 100.0), 2);
    entry["price"] = round_half_even(std::max(0.99, quality / 100.0 * 24.99), 2);
    entry["catno"] = "";
    entry["have"] = 0;
    entry["want"] = 0;
    entry["thumb"] = "";
    entry["cover_b64"] = "";
    // The id depends only on player name and track title, so a second remix of the same title gets
    // the same id and is not added again below.
    entry["id"] = md5_hex(player.name + commission.track_name + "remix").substr(0, 8);
    entry["week_bought"] = current_week;
    entry["track_type"] = "remix";
    entry["original_artist"] = commission.artist;
    const bool known = std::any_of(player.music_library.begin(), player.music_library.end(),
                                   [&](const Json& t) {
                                       return t.is_object() && t.contains("id") && t["id"] == entry["id"];
                                   });
    if (!known) player.music_library.push_back(std::move(entry));
    return res;
}

namespace {

// The shared walk of the real week and the preview: `draw` gives the
// random whole number 500..3000 a remix's streams scale with.
template <class Draw>
StreamingWeek streaming_week(const Player& player, Draw&& draw,
                             std::vector<long long>* remix_streams) {
    // Released tracks earn 0.004 per stream; tracks with zero streams still count in the totals
    // but get no breakdown item.
    StreamingWeek w;
    for (const auto& tr : player.tracks) {
        if (!tr.released) continue;
        const long long streams = tr.weekly_streams;
        const double earned = static_cast<double>(streams) * 0.004;
        w.streams += streams;
        w.earned += earned;
        if (streams > 0)
            w.items.push_back({"track", tr.title.empty() ? std::string("?") : tr.title, streams, earned,
                               std::nullopt});
    }
    for (const auto& rm : player.completed_remixes) {
        if (!rm.streaming_active.value_or(false)) continue;
        // Age counts from `weeks_played`, starting at 1 in the delivery week. At quality 80, age
        // 10 and a draw of 1750, decay is 0.75 and streams are trunc(0.8 * 0.75 * 1750) = 1050,
        // earning 1050 * 0.004 * 20 / 100 = 0.84 at a 20 percent share; decay never falls under
        // 0.05.
        const int age = player.weeks_played - rm.week_completed.value_or(0) + 1;
        const double decay = std::max(0.05, 1.0 - age / 40.0);
        const long long streams = trunc_toward_zero(rm.quality / 100.0 * decay * draw());
        const double earned = static_cast<double>(streams) * 0.004 * rm.streaming_pct / 100.0;
        w.streams += streams;
        w.earned += earned;
        // One entry per streaming remix in list order, including zeros, so the caller can pair
        // them with the remixes.
        if (remix_streams) remix_streams->push_back(streams);
        if (streams > 0)
            w.items.push_back({"remix", "Remix: " + rm.artist + " – " + rm.track_name, streams, earned,
                               rm.streaming_pct});
    }
    return w;
}

}  // namespace

StreamingWeek calc_weekly_streaming(Player& player) {
    std::vector<long long> remix_streams;
    StreamingWeek w = streaming_week(
        player, [] { return static_cast<double>(rng().randint(500, 3000)); }, &remix_streams);
    // The index walks the same `streaming_active` filter as the walk above; the i-th drawn figure
    // belongs to the i-th active remix, and changing either filter alone breaks the pairing.
    size_t i = 0;
    for (auto& rm : player.completed_remixes) {
        if (!rm.streaming_active.value_or(false)) continue;
        rm.streams_earned += remix_streams[i++];
    }
    return w;
}

StreamingWeek estimate_weekly_streaming(const Player& player) {
    // 1750 is the midpoint of the 500..3000 draw.
    return streaming_week(player, [] { return 1750.0; }, nullptr);
}

// ---- The remix page's actions ------------------------------------------------

namespace {

RemixOffer* open_offer(Player& player, const std::string& offer_id) {
    // Only offers still "open" are found; accepted, declined and expired ones give null.
    for (RemixOffer& o : player.remix_offers)
        if (o.id == offer_id && o.status == "open") return &o;
    return nullptr;
}

const RemixOffer* open_offer(const Player& player, const std::string& offer_id) {
    // The mutable lookup only reads, so the const overload reuses it.
    return open_offer(const_cast<Player&>(player), offer_id);
}

}  // namespace

Refusal check_accept_remix_offer(const Player& player, const std::string& offer_id) {
    if (get_active_remix(player)) return Outcome::refused("remix_already_active");
    // The empty key makes this refusal silent.
    if (!open_offer(player, offer_id)) return Outcome::refused("");
    return std::nullopt;
}

Outcome accept_remix_offer(Player& player, const std::string& offer_id) {
    if (Refusal no = check_accept_remix_offer(player, offer_id)) return *no;
    // The offer is copied before acceptance rewrites its list entry; the outcome is built here
    // from that copy.
    const RemixOffer offer = *open_offer(player, offer_id);
    accept_remix(player, offer);
    return Outcome::ok("remix_accepted", {{"artist", offer.artist}});
}

Refusal check_decline_remix(const Player& player, const std::string& offer_id) {
    if (!open_offer(player, offer_id)) return Outcome::refused("");
    return std::nullopt;
}

Outcome decline_remix(Player& player, const std::string& offer_id) {
    if (Refusal no = check_decline_remix(player, offer_id)) return *no;
    // The "declined" status removes the offer from the open lookups and the open count.
    open_offer(player, offer_id)->status = "declined";
    return Outcome::ok("declined", {}, "YELLOW");
}

void start_remix_minigame(RemixDecisions& decisions, WaveCutRun& run) {
    // Until the run finishes, delivery stays refused because `minigame_done` is false.
    run.start(decisions.zeit);
    decisions.minigame_score = 0;
    decisions.minigame_done = false;
}

void finish_remix_minigame(RemixDecisions& decisions, const WaveCutRun& run) {
    // Called before the run is done it changes nothing, keeping the zero score.
    if (run.phase() != WaveCutRun::Phase::done) return;
    decisions.minigame_score = run.score();
    decisions.minigame_done = true;
}

bool choose_remix_effort(RemixDecisions& decisions, const WaveCutRun& run, const std::string& zeit) {
    // A run in progress keeps the effort its wave was built for.
    if (run.started() && run.phase() != WaveCutRun::Phase::done) return false;
    // Picking the current effort again keeps the score already earned.
    if (zeit == decisions.zeit) return true;
    decisions.zeit = zeit;
    // A score earned at another effort is not this effort's score.
    decisions.minigame_score = 0;
    decisions.minigame_done = false;
    return true;
}

Refusal check_deliver_remix(const Player& player, const RemixDecisions& decisions) {
    if (!get_active_remix(player)) return Outcome::refused("remix_no_active");
    if (!decisions.minigame_done) return Outcome::refused("remix_play_first", {}, "YELLOW");
    return std::nullopt;
}

Outcome deliver_remix(Player& player, RemixDecisions decisions, int current_week, RemixResult* result) {
    if (Refusal no = check_deliver_remix(player, decisions)) return *no;
    // The active commission replaces any offer the page passed in, so grading and the ledger text
    // use it.
    decisions.offer = *get_active_remix(player);
    // Money is read before paying so `book_moved` can book the difference as the remix fee.
    const double before = player.money;
    const RemixResult res = submit_remix(player, decisions, current_week);
    book_moved(player, before, "Remix",
               tx_text("tx_remix_fee", {{"artist", decisions.offer->artist}, {"track", decisions.offer->track_name}}));
    // Each delivery adds 2 burnout risk, capped at 100.
    player.burnout_risk = std::min(100.0, player.burnout_risk + 2);
    if (result) *result = res;
    return Outcome::ok("remix_submitted", {{"grade", res.grade},
                                           {"quality", static_cast<long long>(res.quality.value_or(0))},
                                           {"earned", static_cast<long long>(res.earned)},
                                           {"rep", static_cast<long long>(res.rep_gain)},
                                           {"feedback", res.feedback}});
}

}  // namespace tv
