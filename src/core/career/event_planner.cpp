#include "core/career/event_planner.hpp"

#include <algorithm>
#include <cmath>

#include "core/content/genres.hpp"
#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/player/player.hpp"
#include "core/base/named_format.hpp"
#include "core/base/random.hpp"
#include "core/base/record_fields.hpp"
#include "core/base/table_lookup.hpp"

namespace tv {

const std::vector<EventFormat>& EVENT_FORMATS() {
    static const std::vector<EventFormat> formats = {
        {"house_party", "HOUSE PARTY", "Kleine Party bei dir. Kein Risiko, kaum Gewinn.", 100, 0, 30, 10, 0.05},
        {"club_night", "EIGENE CLUB NIGHT", "Du mietest einen Club für einen Abend.", 800, 1, 200, 15, 0.15},
        {"rave", "WAREHOUSE RAVE", "Illegales oder halblegales Event. Hohes Risiko, hohe Belohnung.", 500, 1,
         400, 12, 0.35},
        {"open_air", "OPEN AIR FESTIVAL", "Eigenes Open-Air-Festival. Buch auch Support-Acts.", 5000, 2, 1500,
         25, 0.2},
        {"festival", "EIGENES FESTIVAL", "Multi-Stage-Festival. Riesiges Investment, riesige Belohnung.", 30000,
         3, 8000, 60, 0.25},
    };
    return formats;
}

const std::vector<SupportAct>& SUPPORT_ACTS() {
    static const std::vector<SupportAct> acts = {
        {"LOCAL OPENER", 100, 50},
        {"SCENE DJ", 400, 200},
        {"REGIONAL ACT", 1200, 800},
        {"NATIONAL ACT", 5000, 3000},
    };
    return acts;
}

Json SupportAct::to_dict() const {
    Json d = Json::object();
    d["name"] = name;
    d["cost"] = cost;
    d["draw"] = draw;
    return d;
}

SupportAct SupportAct::from_dict(const Json& d) {
    SupportAct a;
    if (!d.is_object()) return a;
    a.name = rec::text(d, "name", a.name);
    a.cost = rec::whole_int(d, "cost", a.cost);
    a.draw = rec::whole_int(d, "draw", a.draw);
    return a;
}

PlannedEvent::PlannedEvent(const std::string& format_id_, const Player& player, int current_week,
                           std::optional<SupportAct> support_act_, std::optional<std::string> genre_,
                           std::optional<double> ticket_price_) {
    const EventFormat* fmt = find_by_id(EVENT_FORMATS(), format_id_);
    if (!fmt) fmt = &EVENT_FORMATS().front();
    format_id = fmt->id;
    name = fmt->name;
    player_name = player.name;
    week_planned = current_week + 2;
    capacity = fmt->capacity;
    venue_cost = fmt->cost;
    ticket_price = (ticket_price_ && *ticket_price_ != 0) ? *ticket_price_ : fmt->ticket;
    risk = fmt->risk;
    if (genre_ && !genre_->empty()) {
        genre = *genre_;
    } else {
        const std::vector<std::string> genres = get_all_genres();
        genre = genres.empty() ? std::string("Techno") : rng().choice(genres);
    }
    support_act = std::move(support_act_);
    support_cost = support_act ? support_act->cost : 0;
    support_draw = support_act ? support_act->draw : 0;
    status = "planned";
    result.reset();
    profit = 0.0;
}

int PlannedEvent::break_even_attendance() const {
    if (ticket_price <= 0) return capacity;
    return static_cast<int>(std::ceil(total_cost() / ticket_price - 1e-9));
}

std::optional<EventSummary> PlannedEvent::simulate(Player& player) {
    if (status != "planned") return std::nullopt;
    Random& r = rng();

    const long long base_draw = std::min<long long>(
        capacity, trunc_toward_zero(static_cast<double>(player.total_fans()) * 0.03 + player.reputation * 5 + support_draw));
    const double crowd = clamp(player.reputation / 100.0 * 0.5 + r.uniform(-0.2, 0.3), 0.1, 1.0);
    long long attendance = trunc_toward_zero(static_cast<double>(base_draw) * crowd + support_draw);
    attendance = std::max<long long>(10, std::min<long long>(capacity, attendance));

    std::string grade;
    if (r.random() < risk) {
        attendance = trunc_toward_zero(static_cast<double>(attendance) * 0.3);
        grade = "PROBLEM";
    } else {
        grade = crowd > 0.7 ? "GREAT" : crowd > 0.4 ? "OK" : "WEAK";
    }

    const double income = static_cast<double>(attendance) * ticket_price;
    profit = income - total_cost();
    player.money += income;
    player.total_earned += std::max(0.0, profit);

    const long long fan_gain = trunc_toward_zero(static_cast<double>(attendance) * r.uniform(0.02, 0.08));
    player.fans_local += fan_gain / 2;
    player.fans_social += fan_gain / 2;

    if (profit > 0)
        player.reputation = std::min(100.0, player.reputation + crowd * 3);
    else
        player.reputation = std::max(0.0, player.reputation - 2);

    result = grade;
    status = "played";
    return EventSummary{static_cast<int>(attendance), profit, grade, fan_gain, name};
}

std::string PlannedEvent::result_text() const {
    const std::string head = name + ": ";
    if (status == "cancelled") return head + t("event_result_cancelled");
    if (status == "played") {
        std::string grade_text;
        if (!result)
            grade_text = "?";
        else if (*result == "GREAT")
            grade_text = t("event_result_great");
        else if (*result == "OK")
            grade_text = t("event_result_ok");
        else if (*result == "WEAK")
            grade_text = t("event_result_weak");
        else if (*result == "PROBLEM")
            grade_text = t("event_result_problem");
        else
            grade_text = *result;
        const std::string amount = format_value(TValue(profit), "+.0f").value_or("+0");
        return head + grade_text + " \u2014 " + amount + "€";
    }
    return head + t("plan_planned_events") + " (W" + std::to_string(week_planned) + ")";
}

int PlannedEvent::cancel(Player& player) {
    const int penalty = static_cast<int>(trunc_toward_zero(venue_cost * 0.5));
    if (player.money > 0) player.money -= std::min(static_cast<double>(penalty), player.money);
    status = "cancelled";
    return penalty;
}

Json PlannedEvent::to_dict() const {
    Json d = Json::object();
    d["format_id"] = format_id;
    d["name"] = name;
    d["player_name"] = player_name;
    d["week_planned"] = week_planned;
    d["capacity"] = capacity;
    d["venue_cost"] = venue_cost;
    d["ticket_price"] = rec::number(ticket_price);
    d["risk"] = risk;
    d["genre"] = genre;
    d["support_act"] = support_act ? support_act->to_dict() : Json(nullptr);
    d["support_cost"] = support_cost;
    d["support_draw"] = support_draw;
    d["status"] = status;
    d["result"] = result ? Json(*result) : Json(nullptr);
    d["profit"] = rec::number(profit);
    return d;
}

PlannedEvent PlannedEvent::from_dict(const Json& d) {
    PlannedEvent e;
    if (!d.is_object()) return e;
    e.format_id = rec::text(d, "format_id", e.format_id);
    e.name = rec::text(d, "name", e.name);
    e.player_name = rec::text(d, "player_name", e.player_name);
    e.week_planned = rec::whole_int(d, "week_planned", e.week_planned);
    e.capacity = rec::whole_int(d, "capacity", e.capacity);
    e.venue_cost = rec::whole_int(d, "venue_cost", e.venue_cost);
    e.ticket_price = rec::num(d, "ticket_price", e.ticket_price);
    e.risk = rec::num(d, "risk", e.risk);
    e.genre = rec::text(d, "genre", e.genre);
    if (auto it = d.find("support_act"); it != d.end() && it->is_object())
        e.support_act = SupportAct::from_dict(*it);
    e.support_cost = rec::whole_int(d, "support_cost", e.support_act ? e.support_act->cost : 0);
    e.support_draw = rec::whole_int(d, "support_draw", e.support_act ? e.support_act->draw : 0);
    e.status = rec::text(d, "status", e.status);
    e.result = rec::opt_text(d, "result");
    e.profit = rec::num(d, "profit", e.profit);
    return e;
}

}  // namespace tv
