// The session's last phase: the four production decisions with their
// preview, the confirmation that makes the track, and its naming.

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/theme.hpp"
#include "app/studio/production_session.hpp"
#include "core/base/format.hpp"
#include "core/base/numbers.hpp"
#include "core/economy/harmony.hpp"
#include "core/game/game_state.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

// "+0.04", "0" or "-0.05".
QString effect_text(double v) {
    // Only exactly zero gets the bare "0". Positive values gain "+", and negatives keep the sign
    // from fmt_number, so 0.04 becomes "+0.04".
    if (v == 0) return "0";
    return q((v > 0 ? "+" : "") + fmt_number(v, 2));
}

// The hype arrives already formatted so the key group can pass a range instead of a single figure.
QString option_text(const std::string& key, double quality, const QString& hype) {
    return tq(key) + "  (Q:" + effect_text(quality) + "  Hype:" + hype + ")";
}

}  // namespace

// Sets phase 4 and rebuilds the frame with four radio groups: sample, structure and master from
// PRODUCTION_OPTIONS, then key from key_choices_for matched against KEY_CHOICE_EFFECTS.
void StudioSessionDialog::start_decisions() {
    const ThemePalette& c = pal();
    s_.phase = 4;
    set_status(4, tq("prod_decision_phase_title"), c.PURPLE);
    QVBoxLayout* col = fresh_frame();
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);

    QVBoxLayout* list = scroll_column(col, 3);
    list->setContentsMargins(6, 4, 6, 4);
    QWidget* inner = list->parentWidget();

    // Both vectors are cleared so that group index g and its id list refer to this build only.
    groups_.clear();
    group_ids_.clear();
    auto add_group = [&](const std::string& label, const std::vector<std::pair<std::string, QString>>& options) {
        // A separator goes before every group except the first.
        if (!groups_.empty()) list->addWidget(make_sep());
        list->addWidget(make_label(tq(label), c.CYAN, 12, true));
        auto* group = new QButtonGroup(inner);
        std::vector<std::string> ids;
        for (size_t i = 0; i < options.size(); ++i) {
            auto* r = new QRadioButton(options[i].second);
            r->setObjectName(q("opt_" + options[i].first));
            set_kind(r, "studio_choice");
            // Checking the first option gives every non-empty group a choice before the player
            // picks one.
            r->setChecked(i == 0);
            // The button id equals the option's position, which current_choice uses as an index
            // into ids.
            group->addButton(r, static_cast<int>(i));
            list->addWidget(r);
            ids.push_back(options[i].first);
        }
        connect(group, &QButtonGroup::idToggled, this, guarded("StudioSession.choice", [this](int, bool on) {
                    // idToggled fires for both the button turned off and the one turned on, so
                    // only the "on" signal recomputes the preview.
                    if (on) update_preview();
                }));
        groups_.push_back(group);
        group_ids_.push_back(ids);
    };
    for (const char* label : {"prod_sample_label", "prod_structure_label", "prod_master_label"}) {
        std::vector<std::pair<std::string, QString>> options;
        for (const ProductionOption& o : PRODUCTION_OPTIONS())
            if (o.group == label) options.emplace_back(o.id, option_text(o.id, o.quality, effect_text(o.hype)));
        add_group(label, options);
    }
    // The experimental key's hype goes either way, so it is written as a range.
    const QString either_way = QString::fromUtf8("±") + q(fmt_number(0.10, 2));
    std::vector<std::pair<std::string, QString>> keys;
    // Keys follow the order of key_choices_for. A choice with no matching effect gets no button,
    // and a choice with several matches gets one button per match.
    for (const std::string& choice : key_choices_for(p_))
        for (const KeyChoiceEffect& k : KEY_CHOICE_EFFECTS())
            if (k.choice == choice)
                keys.emplace_back(choice, option_text("prod_key_" + choice, k.quality,
                                                      choice == "experimental" ? either_way : effect_text(k.hype)));
    add_group("prod_key_label", keys);
    list->addStretch();

    auto* row = new QHBoxLayout;
    preview_ = make_label({}, c.WHITE, 12, true, false);
    preview_->setObjectName("decision_preview");
    row->addWidget(preview_);
    cost_ = make_label({}, c.RED, 12, true, false);
    cost_->setObjectName("decision_cost");
    row->addWidget(cost_);
    row->addStretch();
    col->addLayout(row);
    update_preview();
    // The action button now runs confirm.
    set_action(QString::fromUtf8("✓  ") + tq("prod_confirm_btn"), &StudioSessionDialog::confirm);
}

ProductionChoice StudioSessionDialog::current_choice() const {
    ProductionChoice c;
    // Group g fills fields[g], so this order must match the order in which start_decisions adds
    // its groups.
    std::string* fields[] = {&c.sample, &c.structure, &c.master, &c.key};
    for (size_t g = 0; g < groups_.size() && g < 4; ++g) {
        const int id = groups_[g]->checkedId();
        // A group with nothing checked, or an id beyond its list, leaves that field at its
        // default.
        if (id >= 0 && static_cast<size_t>(id) < group_ids_[g].size()) *fields[g] = group_ids_[g][static_cast<size_t>(id)];
    }
    return c;
}

void StudioSessionDialog::update_preview() {
    const ProductionChoice c = current_choice();
    const ProductionResult r = preview_result(p_, s_, c, gs_.market.get());
    preview_->setText(tq("prod_quality_preview", {{"q", round_half_even_int(r.quality * 100)}}) + "   " +
                      tq("prod_hype_preview", {{"h", round_half_even_int(r.hype * 100)}}));
    const double cost = choice_cost(c);
    // Only a negative cost is shown, cut toward zero to whole units, so -123.7 becomes -123. Zero
    // or a positive cost leaves the label empty.
    cost_->setText(cost < 0 ? q(fmt_money_whole(double(static_cast<long long>(cost)))) : QString());
}

void StudioSessionDialog::confirm() {
    const Outcome o = confirm_production(p_, s_, current_choice(), gs_);
    // When confirm_production is not done, its outcome is shown, the choices stay on screen and
    // the dialog stays open for another try.
    if (!o.done) {
        show_outcome(app_, o);
        return;
    }
    action_->setEnabled(false);
    show_finished();
}

void StudioSessionDialog::show_finished() {
    const ThemePalette& c = pal();
    // show_finished expects confirm_production to have set s_.track_index.
    const Track& track = p_.tracks[*s_.track_index];
    QVBoxLayout* col = fresh_frame();
    col->setSpacing(3);
    col->addWidget(make_label(tq("studio_track_name_prompt"), c.GRAY2, 12, true));
    name_edit_ = new QLineEdit;
    name_edit_->setObjectName("track_name");
    name_edit_->setPlaceholderText(q(s_.default_title));
    name_edit_->setMaxLength(60);
    name_edit_->setMinimumWidth(400);
    name_edit_->setFixedHeight(36);
    set_kind(name_edit_, "name_field");
    col->addWidget(name_edit_);
    col->addWidget(make_label(tq("studio_track_name_hint"), c.GRAY, 10));
    col->addWidget(make_label(tq("prod_track_done"), c.GREEN, 15, true));
    col->addWidget(make_label("\"" + q(s_.default_title) + "\"", c.WHITE, 14, true));
    const double quality = track.quality;
    // Exactly 0.85 grades as top, not as the label grade, because each test is strict. For
    // example, 0.78 also grades top.
    const char* grade = quality > 0.85  ? "studio_quality_label"
                        : quality > 0.7 ? "studio_quality_top"
                        : quality > 0.5 ? "studio_quality_solid"
                                        : "studio_quality_mediocre";
    // The colour thresholds differ from the grades: 0.45 grades mediocre but is shown in yellow.
    const QString colour = quality > 0.7 ? c.GREEN : quality > 0.4 ? c.YELLOW : c.GRAY3;
    col->addWidget(make_label(tq("genre_quality", {{"genre", s_.genre}, {"quality", t(grade)}}), colour, 12));
    auto* figures = make_label(tq("studio_result_quality", {{"quality", round_half_even_int(quality * 100)},
                                                            {"hype", round_half_even_int(track.hype * 100)}}),
                               colour, 12, true);
    figures->setObjectName("result_figures");
    col->addWidget(figures);
    col->addWidget(make_label(tq("studio_release_hint"), c.GRAY3, 12));
    col->addStretch();
    // The name field gets the focus so that typing goes straight into it.
    name_edit_->setFocus();
    restyle_label(status_, c.GREEN, 13, true);
    status_->setText(tq("session_done"));
    set_action(tq("done"), &StudioSessionDialog::name_track);
    app_.update_topbar();
}

void StudioSessionDialog::name_track() {
    // The text is passed as typed, even when empty, and name_production decides what it means.
    const Outcome o = name_production(p_, s_, name_edit_->text().toStdString());
    show_outcome(app_, o);
    PageContext* app = &app_;
    // The top bar update waits for the next event loop turn. It captures only the context pointer,
    // so the call does not go through this dialog.
    QTimer::singleShot(0, app_.dialog_parent(), guarded("StudioSession.topbar", [app] { app->update_topbar(); }));
    accept();
}

}  // namespace tv::ui
