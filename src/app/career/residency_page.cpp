/*
 * Builds the residency tab as one widget that reads the player's residency data once, when it is
 * constructed. The constructor prepares that data, then adds the header, the active contracts, the
 * open applications and the clubs on offer, in that order. Buttons call the core actions (quit,
 * book a probe set, apply) and report their outcome. Booking a probe set switches tabs so a page
 * is built anew, while applying only hides the card that was clicked. The club cards are made
 * lazily by a LazyList from a copy of the club records held in clubs_.
 */
#include "app/career/residency_page.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/frame/scale.hpp"
#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/theme.hpp"
#include "core/base/numbers.hpp"
#include "core/base/record_fields.hpp"
#include "core/career/mixtape.hpp"
#include "core/career/residency.hpp"
#include "core/content/venues.hpp"
#include "core/content/world_venues.hpp"
#include "core/game/booking_actions.hpp"
#include "core/game/game_state.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

// Built anew on every switch; everything it shows is read at build time.
class ResidentTab : public BgWidget {
public:
    // init_resident_system runs before any section reads the player's contracts or applications.
    // The order of the calls that follow is the order of the sections on the page.
    ResidentTab(Player& p, GameState& gs, PageContext& app) : p_(p), gs_(gs), app_(app) {
        setObjectName("resident_tab");
        init_resident_system(p);
        QVBoxLayout* lay = page_column(this, 14, 8);
        header(lay);
        if (!p.resident_contracts.empty()) contracts(lay);
        applications(lay);
        clubs(lay);
    }

private:
    void header(QVBoxLayout* lay) {
        const ThemePalette& c = pal();
        auto* row = new QHBoxLayout;
        row->addWidget(make_label(tq("resident_title"), c.CYAN, 16, true, false));
        row->addStretch();
        // The contract count appears only when there is at least one contract, the same condition
        // under which contracts() is called.
        if (!p_.resident_contracts.empty())
            row->addWidget(make_label(tq("resident_active_contract_count", {{"n", p_.resident_contracts.size()}}),
                                      c.GREEN, 12, true, false));
        lay->addLayout(row);
        lay->addWidget(make_sep(c.CYAN));
    }

    // One card per contract, indexed by its position in resident_contracts. Both the check and the
    // action for quitting capture that index i.
    void contracts(QVBoxLayout* lay) {
        const ThemePalette& c = pal();
        lay->addWidget(make_label(tq("resident_active_contracts"), c.GREEN, 13, true));
        for (size_t i = 0; i < p_.resident_contracts.size(); ++i) {
            const ResidentContract& k = p_.resident_contracts[i];
            QFrame* f = card(QString("contract_%1").arg(i), "stripe", "offer_covered");
            lay->addWidget(f);
            auto* col = new QVBoxLayout(f);
            col->setContentsMargins(12, 8, 12, 8);
            col->setSpacing(4);
            // A contract with an empty club name shows "?"; any other name is passed through
            // name_now before it is shown.
            const std::string club = k.club_name.empty() ? std::string("?") : name_now(k.club_name);
            QLabel* name = make_label(q(club), c.WHITE, 13, true);
            name->setObjectName(QString("contract_name_%1").arg(i));
            col->addWidget(name);
            auto* row = new QHBoxLayout;
            col->addLayout(row);
            row->addWidget(make_label(tq("resident_fee_abend", {{"amount", fmt_money(k.fee)}}), c.YELLOW, 12, true, false));
            row->addWidget(make_label(tq("resident_since_week", {{"week", k.since_week}}), c.GRAY3, 11, false, false));
            row->addStretch();
            // asking_action_button receives three callbacks: a check on the contract at index i, a
            // builder for the confirmation question, and the quit action. The question captures
            // the club name and fee by value, so its text is fixed when the card is built.
            QPushButton* quit = asking_action_button(
                tq("btn_cancel_contract"), app_, "resident", [this, i] { return check_quit_residency(p_, i); },
                [club, fee = k.fee] {
                    return Question{tq("resident_end_q_title"),
                                    tq("resident_end_q_text", {{"club", club}, {"amount", fmt_money(fee)}}),
                                    tq("btn_cancel_contract")};
                },
                [this, i] { return quit_residency(p_, i); });
            quit->setObjectName(QString("quit_%1").arg(i));
            row->addWidget(quit);
        }
        lay->addWidget(make_sep());
    }

    void applications(QVBoxLayout* lay) {
        const ThemePalette& c = pal();
        // Only applications whose status is one of these three are listed. Each status is paired
        // with a palette name, which picks both the card's panel kind and the colour of the status
        // label.
        static const std::pair<const char*, const char*> states[] = {
            {"pending", "YELLOW"}, {"probeset", "ORANGE"}, {"invited", "CYAN"}};
        bool headed = false;
        for (size_t i = 0; i < p_.resident_applications.size(); ++i) {
            const ResidentApplication& a = p_.resident_applications[i];
            const std::string& status = a.status;
            const auto* st = std::find_if(std::begin(states), std::end(states),
                                          [&](const auto& s) { return status == s.first; });
            // Any other status is skipped. Because i still counts every application, the object
            // names can leave gaps, for example application_0 followed by application_2.
            if (st == std::end(states)) continue;
            // The heading goes in once, before the first listed application. The closing separator
            // at the end is added only if something was listed.
            if (!headed) lay->addWidget(make_label(tq("resident_open"), c.YELLOW, 13, true));
            headed = true;
            QFrame* f = card(QString("application_%1").arg(i), "stripe", QString("panel_%1").arg(st->second));
            lay->addWidget(f);
            auto* row = new QHBoxLayout(f);
            row->setContentsMargins(12, 7, 12, 7);
            row->setSpacing(10);
            row->addWidget(make_label(q(name_now(a.club_name)), c.WHITE, 12, false, false), 1);
            // The status label's key is built from the status itself, for example
            // "resident_state_invited".
            auto* state = make_label(tq(std::string("resident_state_") + status), colour_named(st->second), 11, true, false);
            state->setObjectName(QString("application_state_%1").arg(i));
            row->addWidget(state);
            if (a.mixtape) {
                // The grade comes from the mixtape's quality record; "?" is used when it has no
                // grade.
                const std::string grade = rec::text(a.mixtape->quality, "grade", "?");
                row->addWidget(make_label(q(a.mixtape->name) + " (" + q(grade) + ")", c.GRAY3, 10, false, false));
            }
            // Only an application in the "probeset" state gets the button that accepts the probe
            // set.
            if (status == "probeset") {
                auto* accept = orange_btn(tq("booking_probeset_accept"), [this, i] {
                    const Outcome out = book_probe_set(p_, gs_, i);
                    show_outcome(app_, out);
                    app_.update_topbar();
                    // On success the app moves to the booking tab; otherwise it switches to this
                    // tab again, which builds a fresh page showing the new state.
                    app_.switch_tab(out ? "booking" : "resident", true);
                });
                accept->setObjectName(QString("probeset_%1").arg(i));
                row->addWidget(accept);
            }
        }
        if (headed) lay->addWidget(make_sep());
    }

    void clubs(QVBoxLayout* lay) {
        const ThemePalette& c = pal();
        const std::vector<Json> available = get_available_resident_clubs(p_);
        const std::vector<Json> locked = locked_resident_clubs(available);
        // Weeks left until the club rotation, computed from the number of weeks played.
        const int weeks = weeks_to_rotation(p_.weeks_played);
        auto* head = new QHBoxLayout;
        auto* count = make_label(tq("resident_available_slots", {{"n", available.size()}}), c.CYAN, 13, true, false);
        count->setObjectName("resident_slots");
        head->addWidget(count);
        head->addStretch();
        // A result of 4 picks the "soon" text; any other value is shown as a count of weeks.
        auto* hint = make_label(weeks == 4 ? tq("resident_rotation_soon") : tq("resident_rotation", {{"weeks", weeks}}),
                                c.GRAY3, 10, false, false);
        hint->setObjectName("resident_rotation");
        head->addWidget(hint);
        lay->addLayout(head);
        if (available.empty()) {
            auto* none = make_label(tq("resident_no_clubs_searching"), c.GRAY3, 12);
            none->setObjectName("resident_no_clubs");
            lay->addWidget(none);
        } else {
            auto* list = new LazyList(this);
            list->setObjectName("resident_clubs");
            lay->addWidget(list, 1);
            // The cards are made as the list scrolls: the user's own clubs can make it long.
            clubs_ = available;
            list->set_rows(clubs_.size(), [this, list](size_t i) { club_card(list, clubs_[i]); }, 3);
        }
        if (!locked.empty()) {
            lay->addWidget(make_sep());
            auto* l = make_label(tq("resident_locked_count", {{"n", locked.size()}}), c.GRAY, 11);
            l->setObjectName("resident_locked");
            lay->addWidget(l);
        }
        // The stretch is added only when there is no list, because the list already takes the
        // spare height with its stretch factor of 1.
        if (available.empty()) lay->addStretch();
    }

    // Builds one club's card into the lazy list. The card holds the name and fee row, a
    // sound-profile box, the operator line, and either a status line or an apply button.
    void club_card(LazyList* list, const Json& club) {
        const ThemePalette& c = pal();
        // The club's key is "club_id", falling back to "id", and then to an empty string.
        const std::string id = rec::text(club, "club_id", rec::text(club, "id", ""));
        const bool urgent = rec::flag(club, "urgent", false);
        // A club counts as already applied to only while a matching application is still in one of
        // the three open states shown above.
        const bool already = std::any_of(p_.resident_applications.begin(), p_.resident_applications.end(), [&](const ResidentApplication& a) {
            if (a.club_key() != id) return false;
            return a.status == "pending" || a.status == "probeset" || a.status == "invited";
        });
        const bool contract = std::any_of(p_.resident_contracts.begin(), p_.resident_contracts.end(),
                                          [&](const ResidentContract& k) { return k.club_id == id; });
        // Accent precedence: a contract or an open application greys the card; otherwise an urgent
        // club is orange and any other club is cyan.
        const std::string accent = already || contract ? "GRAY3" : urgent ? "ORANGE" : "CYAN";
        QFrame* f = accent_card(QString("club_%1").arg(q(id)), accent);
        list->place(f);
        auto* col = new QVBoxLayout(f);
        col->setContentsMargins(12, 10, 12, 10);
        col->setSpacing(5);

        auto* name_row = new QHBoxLayout;
        col->addLayout(name_row);
        name_row->addWidget(make_label(q(club_name_now(club).empty() ? std::string("?") : club_name_now(club)), c.WHITE, 14, true, false), 1);
        if (urgent) name_row->addWidget(make_label(tq("resident_urgent_badge"), c.ORANGE, 10, true, false));
        // The fee is shown as a range from base_fee to max_fee, with each end 0 when the record
        // lacks it.
        const QString fees = q(fmt_money(rec::num(club, "base_fee", 0)) + "–" + fmt_money(rec::num(club, "max_fee", 0)));
        auto* fee = make_label(tq("resident_fee_abend", {{"amount", fees.toStdString()}}), c.YELLOW, 12, true, false);
        fee->setObjectName(QString("club_fee_%1").arg(q(id)));
        name_row->addWidget(fee);

        const ClubProfile& profile = get_club_profile(id);
        QFrame* box = card(QString("club_profile_%1").arg(q(id)), "data_box");
        col->addWidget(box);
        auto* pv = new QVBoxLayout(box);
        pv->setContentsMargins(10, 8, 10, 8);
        pv->setSpacing(4);
        // The tempo bar marks the middle of the club's BPM range, rounded half to even. For
        // example, 120 and 125 average to 122.5, which becomes 122 on the 80–200 scale.
        const long long mid = round_half_even_int((profile.bpm_min + profile.bpm_max) / 2.0);
        auto* tempo = profile_row(pv, tq("library_bpm"), {80, 200, int(mid)}, accent,
                                  QString("%1-%2").arg(profile.bpm_min).arg(profile.bpm_max), c.CYAN);
        tempo->setObjectName(QString("club_tempo_%1").arg(q(id)));
        // energy_min is stored as a fraction. For example, 0.65 becomes 65, which is below 70 but
        // at least 50, so the bar is YELLOW.
        const long long energy = round_half_even_int(profile.energy_min * 100);
        const std::string energy_accent = energy >= 70 ? "GREEN" : energy >= 50 ? "YELLOW" : "GRAY3";
        QProgressBar* en = profile_row(pv, tq("shop_energy"), {0, 100, int(energy)}, energy_accent,
                                       QString("%1% min").arg(energy), colour_named(energy_accent));
        en->setObjectName(QString("club_energy_%1").arg(q(id)));
        auto* sound = new QHBoxLayout;
        pv->addLayout(sound);
        auto* sound_label = make_label(tq("shop_sound"), c.GRAY3, 10, false, false);
        sound_label->setMinimumWidth(sc(60));
        sound->addWidget(sound_label);
        // At most four preferred sound tags are shown, each in the card's accent colour.
        for (size_t s = 0; s < profile.preferred.size() && s < 4; ++s) {
            sound->addWidget(tag_label(q(profile.preferred[s]), colour_named(accent), 9, "solid"));
        }
        sound->addStretch();

        col->addWidget(make_label(tq("resident_betreiber") + " " + personality(rec::text(club, "personality")) +
                                      "  |  " + tq("resident_min_rep") + " " +
                                      QString::number(rec::num(club, "min_rep", 0)),
                                  c.GRAY3, 10));
        // A contract takes precedence over an open application. Only a club with neither gets the
        // apply button.
        if (contract) {
            col->addWidget(make_label(tq("resident_already_resident"), c.GREEN, 11));
        } else if (already) {
            col->addWidget(make_label(tq("resident_applied_pending"), c.YELLOW, 11));
        } else {
            auto* apply = new QPushButton(btn_text(tq("btn_apply")));
            apply->setObjectName(QString("apply_%1").arg(q(id)));
            set_kind(apply, "resident_apply");
            // The click handler keeps its own copy of the club record rather than a reference into
            // clubs_.
            const Json row = club;
            connect(apply, &QPushButton::clicked, this, guarded("ResidentTab.apply", [this, row, f] {
                        const Outcome out = apply_residency(p_, row);
                        show_outcome(app_, out);
                        // The page stays as it is until its next build; only the card goes.
                        if (out) f->hide();
                    }));
            auto* foot = new QHBoxLayout;
            foot->addStretch();
            foot->addWidget(apply);
            col->addLayout(foot);
        }
    }

    // A progress bar's range (lo to hi) and the value placed on it.
    struct Scale {
        int lo, hi, value;
    };

    // A caption, a bar on its scale and the bar's text in one row of the sound profile.
    static QProgressBar* profile_row(QVBoxLayout* box, const QString& caption, Scale scale, const std::string& accent,
                                     const QString& value, const QString& value_colour) {
        const ThemePalette& c = pal();
        auto* row = new QHBoxLayout;
        box->addLayout(row);
        auto* cap = make_label(caption, c.GRAY3, 10, false, false);
        cap->setMinimumWidth(sc(60));  // "Energie" takes more
        row->addWidget(cap);
        auto* bar = new QProgressBar;
        bar->setTextVisible(false);
        bar->setFixedHeight(8);
        bar->setRange(scale.lo, scale.hi);
        // The value is clamped into the range, so a BPM midpoint of 210 fills the bar to its end
        // at 200.
        bar->setValue(std::clamp(scale.value, scale.lo, scale.hi));
        set_kind(bar, "profile_bar");
        set_accent(bar, accent);
        row->addWidget(bar, 1);
        row->addWidget(make_label(value, value_colour, 10, false, false));
        return bar;
    }

    // Maps the four known operator words to their own keys. Any other word, including an empty
    // one, gets the "other" text.
    static QString personality(const std::string& word) {
        for (const char* known : {"fair", "generous", "tough", "very_tough"})
            if (word == known) return tq(std::string("resident_personality_") + known);
        return tq("resident_personality_other");
    }

    Player& p_;
    GameState& gs_;
    PageContext& app_;
    std::vector<Json> clubs_;  // the clubs on offer, as the list makes their cards
};

}  // namespace

// Each call returns a new page, so every switch to this tab shows data read at that moment.
BgWidget* make_resident_tab(Player& p, GameState& gs, PageContext& app) { return new ResidentTab(p, gs, app); }

}  // namespace tv::ui
