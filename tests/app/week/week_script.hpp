/*
 * Every dialog answer appends its name to log and then throws a runtime_error if throw_in holds
 * that name. A test can thus check the order of the dialogs and make any one of them fail. The
 * answers come from the public fields: end_week for the preview, bonus for each minigame and
 * crisis_page for the crisis.
 */
#pragma once
// Week dialogs answered by script: each call is logged by name, and a name in
// `throw_in` makes that dialog fail.

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/week/week_sequence.hpp"

class ScriptedWeek : public tv::ui::WeekDialogs {
public:
    std::vector<std::string> log;
    std::set<std::string> throw_in;
    bool end_week = true;
    double bonus = 0.05;
    std::optional<std::string> crisis_page;

    // The comma runs step first and then returns end_week; false stands for leaving the preview.
    bool finance_preview(tv::Player&) override { return step("preview"), end_week; }
    void day_night() override { step("day_night"); }
    double minigame(tv::Player&, const tv::BookingOffer& o) override {
        // The entry is logged with the venue, e.g. "minigame Club a", but throw_in matches only
        // "minigame".
        log.push_back("minigame " + o.venue_name);
        fail("minigame");
        return bonus;
    }
    void gig_results(const std::vector<tv::GigResult>& results, tv::Player&) override {
        std::string s = "results ";
        // One letter per result, with P for a probe gig: two normal gigs and a probe give "results
        // N,N,P".
        for (std::size_t i = 0; i < results.size(); ++i) s += std::string(i ? "," : "") + (results[i].is_probe_gig ? "P" : "N");
        log.push_back(s);
        fail("results");
    }
    void dilemma(const tv::WeeklyDecision&, tv::Player&) override { step("dilemma"); }
    std::function<void()> on_summary;
    void week_summary(tv::Player&, const tv::WeekResult&, int, int, int) override {
        // This runs before the summary is logged or fails, so a test sees the state the summary
        // opens on.
        if (on_summary) on_summary();
        step("summary");
    }
    void stage_up(const tv::StageUp&, tv::Player&) override { step("stage_up"); }
    void negotiation(const tv::Json&, tv::Player&) override { step("negotiation"); }
    void new_week(tv::Player&, int, int) override { step("new_week"); }
    void burnout(tv::Player&) override { step("burnout"); }
    std::optional<std::string> crisis(tv::Player&) override { return step("crisis"), crisis_page; }
    void game_over() override { step("game_over"); }

private:
    void step(const std::string& name) {
        log.push_back(name);
        fail(name);
    }
    void fail(const std::string& name) {
        if (throw_in.count(name)) throw std::runtime_error(name + " failed");
    }
};
