/*
 * Turns a running career or an entry of the local list into the record sent to the highscore
 * service, writes it out as the request body, and reads the service's replies key by key, without
 * relying on any key being there or of the right kind. The display helpers turn those partly known
 * rows into text, with "?" for what is unknown. The consent flag and its date are read from and
 * stored in the home configuration through the config helpers.
 */
#include "core/game/highscore_submission.hpp"

#include <algorithm>
#include <ctime>

#include "core/base/config_files.hpp"
#include "core/base/numbers.hpp"
#include "core/base/record_fields.hpp"
#include "core/base/utf8.hpp"
#include "core/content/stages.hpp"
#include "core/player/player.hpp"

namespace tv {

namespace {

// A value that is not an object, a missing key or a value that is not a number all give none, so
// each caller chooses its own default.
std::optional<double> number_at(const Json& obj, const char* key) {
    if (!obj.is_object()) return std::nullopt;
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

// The service shows reputation on a scale of 100; a higher one would only
// be refused.
long long capped_reputation(double rep) { return trunc_toward_zero(std::min(100.0, rep)); }

}  // namespace

HighscoreSubmission submission_from_player(const Player& player, const std::string& version,
                                           const std::optional<std::string>& name) {
    HighscoreSubmission s;
    // A name passed in wins even when it is empty; either name is then cut to HIGHSCORE_NAME_MAX.
    s.player_name = utf8::truncate(name.value_or(player.name), HIGHSCORE_NAME_MAX);
    s.stage = player.stage;
    s.fans = player.total_fans();
    s.reputation = capped_reputation(player.reputation);
    // Truncation goes toward zero, so a debt of -12.7 is sent as -12, not -13.
    s.money = trunc_toward_zero(player.money);
    s.weeks = player.weeks_played;
    s.version = version;
    return s;
}

HighscoreSubmission submission_from_entry(const Json& entry, const std::string& version,
                                          const std::string& fallback_name) {
    HighscoreSubmission s;
    std::string name = fallback_name;
    // The fallback stays unless the entry is an object with a string name.
    if (entry.is_object())
        if (auto it = entry.find("name"); it != entry.end() && it->is_string()) name = it->get<std::string>();
    s.player_name = utf8::truncate(name, HIGHSCORE_NAME_MAX);
    // Stage and weeks keep the record's 0; any field that is missing or not a number also reads as
    // 0.
    s.fans = trunc_toward_zero(number_at(entry, "fans").value_or(0));
    s.reputation = capped_reputation(number_at(entry, "rep").value_or(0));
    s.money = trunc_toward_zero(number_at(entry, "money").value_or(0));
    s.version = version;
    return s;
}

std::string submission_body(const HighscoreSubmission& s) {
    Json j = Json::object();
    j["player_name"] = s.player_name;
    j["stage"] = s.stage;
    j["fans"] = s.fans;
    j["reputation"] = s.reputation;
    j["money"] = s.money;
    j["weeks"] = s.weeks;
    j["version"] = s.version;
    j["consent"] = s.consent;
    // An indent of -1 gives a single line, and ensure_ascii escapes every character outside ASCII.
    return dump_json(j, -1, /*ensure_ascii=*/true);
}

std::vector<GlobalScoreRow> read_global_scores(const Json& reply) {
    std::vector<GlobalScoreRow> rows;
    if (!reply.is_object()) return rows;
    auto list = reply.find("scores");
    if (list == reply.end() || !list->is_array()) return rows;
    // Every element gives a row, a non-object one too, so the rows match the list in count and
    // order.
    for (const Json& r : *list) {
        GlobalScoreRow row;
        if (r.is_object())
            if (auto it = r.find("player_name"); it != r.end() && it->is_string())
                row.player_name = it->get<std::string>();
        row.fans = number_at(r, "fans");
        row.stage = number_at(r, "stage");
        row.reputation = number_at(r, "reputation");
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string global_row_name(const GlobalScoreRow& row) { return row.player_name.value_or("?"); }

std::string fans_short(double fans) {
    // The thousands are cut, not rounded: 1999 fans gives 1.999, so "1k"; 999 stays "999".
    if (fans >= 1000) return std::to_string(trunc_toward_zero(fans / 1000)) + "k";
    return std::to_string(trunc_toward_zero(fans));
}

std::string reputation_text(const std::optional<double>& rep) {
    return rep ? std::to_string(trunc_toward_zero(*rep)) : "?";
}

std::string stage_name_clamped(const std::optional<double>& stage) {
    // A missing stage reads as 0, and the clamp keeps 7 or -2 inside the STAGES table, at its last
    // or first entry.
    const long long i = std::clamp<long long>(trunc_toward_zero(stage.value_or(0)), 0, STAGES.size() - 1);
    return std::string(STAGES[static_cast<std::size_t>(i)].name);
}

SubmissionReply read_submission_reply(const Json& reply) {
    SubmissionReply r;
    if (!reply.is_object()) return r;
    if (auto it = reply.find("message"); it != reply.end() && it->is_string()) r.message = it->get<std::string>();
    if (auto it = reply.find("rank"); it != reply.end()) r.rank = rec::whole_within(*it, rec::kWideFieldLimit);
    return r;
}

Json load_config() { return read_home_config(); }

bool has_consent() { return home_config_flag("highscore_consent"); }

bool save_highscore_consent(bool consented) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The date is the local calendar day; the 16-byte buffer holds the ten characters of
    // YYYY-MM-DD and its terminator.
    localtime_r(&now, &local);
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    // The decision and its date go out in a single update call.
    return update_home_config(Json{{"highscore_consent", consented}, {"highscore_consent_date", date}});
}

}  // namespace tv
