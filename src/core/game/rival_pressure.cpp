/*
 * Runs one rival's weekly pressure on a human player. _ai_compete picks a human at random and
 * gates the whole turn on rival_aggression. It then rolls each kind of pressure on its own, so
 * several can land in the same week. The helpers in the unnamed namespace each carry out one kind,
 * posting news that keeps its key and values; three of them also push a toast into
 * `_rival_toasts`. Each roll sits behind its own && conditions, so how many random draws a week
 * uses depends on the players' state.
 */
#include "core/game/rival_pressure.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/base/random.hpp"
#include "core/base/record_fields.hpp"
#include "core/career/label.hpp"
#include "core/game/game_state.hpp"
#include "core/game/release.hpp"

namespace tv {

namespace {

// News whose text follows a language switch: key and values kept beside it.
void post(GameState& gs, const std::string& key, const TParams& params, const Player& about,
          const std::string& type) {
    gs.add_news(t(key, params), &about, type, key, params_json(params));
}

template <class R>
std::vector<R*> pending(std::vector<R>& records) {
    std::vector<R*> out;
    for (R& r : records)
        if (r.status == "pending") out.push_back(&r);
    return out;
}

void steal_offer(GameState& gs, Player& rival, Player& human) {
    auto& offers = human.booking_offers;
    // Highest fee comes first and ties keep their old order. The human's list stays in that order
    // afterwards, and the top offer is the one taken.
    std::stable_sort(offers.begin(), offers.end(),
                     [](const BookingOffer& a, const BookingOffer& b) { return a.fee > b.fee; });
    const BookingOffer taken = offers.front();
    offers.erase(offers.begin());
    // The offer's city loses 2 reputation, or berlin when the offer has no city.
    if (human.city_rep) human.city_rep->add(taken.city_id.empty() ? "berlin" : taken.city_id, -2);
    if (rng().randbelow(2) == 0)
        post(gs, "news_ai_stolen", {{"ai", rival.name}, {"venue", taken.venue_name}, {"fee", taken.fee}},
             rival, "bad");
    else
        post(gs, "news_ai_faster", {{"venue", taken.venue_name}, {"ai", rival.name}}, rival, "bad");
    gs._rival_toasts.push_back({"\U0001F3A4", t("toast_booking_stolen", {{"name", rival.name}}), "bad"});
}

void take_demo(GameState& gs, Player& rival, Player& human, LabelDemo& demo) {
    demo.status = "rejected";
    demo.rejection_reason = t("rival_label_stolen_reason");
    std::string label = "?";
    // The label's name comes from the roster, then from the demo's own name, and otherwise stays
    // "?".
    if (const LabelRosterEntry* row = find_label(demo.label_id))
        label = row->name;
    else if (demo.label_name)
        label = *demo.label_name;
    post(gs, "news_rival_label_stolen", {{"ai", rival.name}, {"label", label}, {"human", human.name}},
         rival, "bad");
    gs._rival_toasts.push_back(
        {"\U0001F4DC", t("toast_rival_label_stolen", {{"ai", rival.name}, {"label", label}}), "bad"});
}

void delay_application(GameState& gs, Player& rival, Player& human, ResidentApplication& app) {
    // An application without a reply week counts as due in two weeks, and the delay is added to
    // that; due week 10 with a draw of 3 becomes 13.
    const int due = app.response_week.value_or(gs.current_week + 2);
    app.response_week = due + static_cast<int>(rng().randint(2, 4));
    const std::string club = app.club_name;
    post(gs, "news_rival_resident_block", {{"ai", rival.name}, {"club", club}, {"human", human.name}},
         rival, "bad");
    gs._rival_toasts.push_back(
        {"\U0001F4CD", t("toast_rival_resident_block", {{"ai", rival.name}, {"club", club}}), "bad"});
}

void push_release(GameState& gs, Player& rival, const Player& human) {
    // Only the first unreleased track of quality above 0.4, in list order, is pushed; without one
    // nothing happens.
    auto it = std::find_if(rival.tracks.begin(), rival.tracks.end(),
                           [](const Track& tr) { return !tr.released && tr.quality > 0.4; });
    if (it == rival.tracks.end()) return;
    // A rival is not human, so this enters the chart as a rival entry. The fan gap below already
    // includes the fans this release brought.
    release_track(gs, rival, *it);
    const long long ai_fans = rival.total_fans();
    const long long human_fans = human.total_fans();
    const std::string diff = ai_fans > human_fans
                                 ? t("news_ai_fans_more", {{"n", fmt_fans(ai_fans - human_fans)}})
                                 : t("news_ai_fans_behind", {{"n", fmt_fans(human_fans - ai_fans)}});
    post(gs, "news_ai_release", {{"ai", rival.name}, {"title", it->title}, {"diff", diff}}, rival,
         "neutral");
}

void lead_news(GameState& gs, Player& rival, Player& human) {
    const long long ai_fans = rival.total_fans();
    const long long human_fans = human.total_fans();
    // A tie posts nothing, and the human's lead is reported only when their reputation is also
    // higher.
    if (ai_fans > human_fans)
        post(gs, "news_ai_leads",
             {{"ai", rival.name}, {"fans", fmt_fans(ai_fans)}, {"gap", fmt_fans(ai_fans - human_fans)}},
             rival, "bad");
    else if (human_fans > ai_fans && human.reputation > rival.reputation)
        post(gs, "news_human_leads",
             {{"human", human.name}, {"ai", rival.name}, {"gap", fmt_fans(human_fans - ai_fans)}},
             human, "good");
}

}  // namespace

double rival_aggression(const Player& rival, const Player& human) {
    // A human 40,000 fans ahead gives 0.8, which is clamped to 0.08, so 0.20; 2,000 ahead gives
    // 0.16; a rival lead goes negative and leaves 0.12.
    const double lead = static_cast<double>(human.total_fans() - rival.total_fans()) / 50000.0;
    return 0.12 + clamp(lead, 0.0, 0.08);
}

void _ai_compete(GameState& gs, Player& rival) {
    std::vector<Player*> humans;
    for (Player& p : gs.players)
        if (p.is_human) humans.push_back(&p);
    if (humans.empty()) return;
    Random& r = rng();
    Player& human = *r.choice(humans);

    if (!(r.random() <= rival_aggression(rival, human))) return;

    if (!human.booking_offers.empty() && r.random() < 0.18) steal_offer(gs, rival, human);

    const std::vector<LabelDemo*> demos = pending(human.label_demos);
    // Taking a demo needs the rival's reputation above the human's minus 10, while delaying a
    // residency reply needs it above the human's plus 5.
    if (!demos.empty() && rival.reputation > human.reputation - 10 && r.random() < 0.08)
        take_demo(gs, rival, human, *r.choice(demos));

    const std::vector<ResidentApplication*> apps = pending(human.resident_applications);
    if (!apps.empty() && rival.reputation > human.reputation + 5 && r.random() < 0.1)
        delay_application(gs, rival, human, *r.choice(apps));

    // Fan drain needs more than 1.5 times the human's fans; the human's home city, or berlin,
    // loses 1 reputation.
    if (static_cast<double>(rival.total_fans()) > 1.5 * static_cast<double>(human.total_fans()) &&
        r.random() < 0.07) {
        if (human.city_rep) human.city_rep->add(human.home_city.empty() ? "berlin" : human.home_city, -1);
        post(gs, "news_rival_fan_drain",
             {{"ai", rival.name}, {"human", human.name}, {"ai_fans", fmt_fans(rival.total_fans())}},
             rival, "bad");
    }

    if (!rival.tracks.empty() && r.random() < 0.08) push_release(gs, rival, human);

    if (r.random() < 0.05) lead_news(gs, rival, human);
}

}  // namespace tv
