#include "app/week/set_planner_page.hpp"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/marquee_label.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/scroll_widget.hpp"
#include "app/frame/theme.hpp"
#include "app/week/planning_pages.hpp"
#include "core/content/venues.hpp"
#include "core/economy/set_scoring.hpp"
#include "core/game/game_state.hpp"
#include "core/game/set_actions.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

QString field(const Json& t, const char* key) {
    if (!t.is_object()) return "?";
    const auto it = t.find(key);
    return it != t.end() && it->is_string() && !it->get<std::string>().empty() ? q(it->get<std::string>()) : "?";
}

double hype(const Json& t) {
    if (!t.is_object()) return 0;
    const auto it = t.find("hype");
    return it != t.end() && it->is_number() ? it->get<double>() : 0;
}

}  // namespace

SetPlanerTab::SetPlanerTab(Player& p, GameState& /*gs*/, PageContext& app, QWidget* parent)
    : BgWidget(parent), p_(p), app_(app) {
    setObjectName("set_tab");
    const ThemePalette& c = pal();
    QVBoxLayout* lay = page_column(this);
    lay->addWidget(make_label(tq("set_title"), c.CYAN, 15, true));
    bookings_ = set_bookings(p);
    if (bookings_.empty()) {
        lay->addWidget(make_sep());
        lay->addWidget(make_label(tq("set_no_bookings"), c.GRAY3, 12));
        lay->addWidget(make_label(tq("set_no_booking"), c.GRAY3, 11));
        lay->addStretch();
        return;
    }
    lay->addWidget(make_sep());
    lay->addLayout(booking_chooser());

    // Each box hangs in the page before it is filled, so nothing inside is
    // styled a second time when its box moves in.
    auto* panels = new QHBoxLayout;
    lay->addLayout(panels, 1);
    QFrame* left = card("set_panel");
    panels->addWidget(left, 1);
    fill_set_panel(left);
    QFrame* right = card("library_panel");
    panels->addWidget(right, 1);
    fill_library_panel(right);
    lay->addWidget(make_label(tq("set_legend"), c.GRAY3, 10));

    choose_booking(0);
}

QHBoxLayout* SetPlanerTab::booking_chooser() {
    auto* sel = new QHBoxLayout;
    sel->addWidget(make_label(tq("booking_gig_select"), pal().ORANGE, 13, true, false));
    auto* combo = new QComboBox;
    combo->setObjectName("booking_combo");
    set_kind(combo, "chooser");
    for (const auto& b : bookings_) combo->addItem(q(b.label));
    connect(combo, &QComboBox::currentIndexChanged, this,
            guarded("SetPlanerTab.choose", [this](int i) { choose_booking(i); }));
    sel->addWidget(combo, 1);
    return sel;
}

void SetPlanerTab::fill_set_panel(QFrame* left) {
    const ThemePalette& c = pal();
    auto* ll = new QVBoxLayout(left);
    set_head_ = make_label("", c.CYAN, 13, true);
    ll->addWidget(set_head_);
    expected_ = make_label("", c.GRAY3, 10);
    ll->addWidget(expected_);
    ll->addWidget(make_sep(c.CYAN));
    set_list_ = new ScrollWidget(left);
    ll->addWidget(set_list_, 1);
    score_ = make_label("", c.GREEN, 11, true);
    score_->setObjectName("set_score");
    ll->addWidget(score_);
    warnings_ = make_label("", c.RED, 10);
    warnings_->setObjectName("set_warnings");
    ll->addWidget(warnings_);
    auto* btns = new QHBoxLayout;
    auto* save_b = new QPushButton(btn_text(tq("set_save_btn")));
    save_b->setObjectName("set_save");
    set_kind(save_b, "save");
    connect(save_b, &QPushButton::clicked, this, guarded("SetPlanerTab.save", [this] { save(); }));
    auto* clear_b = new QPushButton(btn_text(tq("set_clear_btn")));
    clear_b->setObjectName("set_clear");
    set_kind(clear_b, "clear");
    connect(clear_b, &QPushButton::clicked, this, guarded("SetPlanerTab.clear", [this] { clear(); }));
    btns->addWidget(save_b);
    btns->addWidget(clear_b);
    ll->addLayout(btns);
}

void SetPlanerTab::fill_library_panel(QFrame* right) {
    const ThemePalette& c = pal();
    auto* rl = new QVBoxLayout(right);
    rl->addWidget(make_label(tq("library_title"), c.ORANGE, 13, true));
    search_ = new QLineEdit;
    search_->setObjectName("set_search");
    search_->setPlaceholderText(tq("lib_search_placeholder"));
    connect(search_, &QLineEdit::textChanged, this,
            guarded("SetPlanerTab.search", [this](const QString& s) { _refresh_library(s); }));
    rl->addWidget(search_);
    auto* frow = new QHBoxLayout;
    frow->addWidget(make_label(tq("filter_label"), c.GRAY3, 10, false, false));
    for (const char* word : {"Techno", "House", "Minimal", "Industrial", "Melodic", "all"}) {
        // The style names read the same in every language.
        auto* b = new QPushButton(tq(std::string_view(word) == "all" ? "set_filter_all" : word));
        b->setObjectName(QString("style_%1").arg(word));
        b->setCheckable(true);
        b->setFixedHeight(22);
        set_kind(b, "filter_word");
        const QString w = word;
        connect(b, &QPushButton::clicked, this, guarded("SetPlanerTab.style", [this, w] { toggle_style(w); }));
        frow->addWidget(b);
    }
    frow->addStretch();
    rl->addLayout(frow);
    lib_list_ = new LazyList(right);
    rl->addWidget(lib_list_, 1);
    count_ = make_label("", c.GRAY3, 10);
    count_->setObjectName("lib_count");
    rl->addWidget(count_);
}

void SetPlanerTab::choose_booking(int index) {
    if (index < 0 || index >= int(bookings_.size())) return;
    chosen_ = index;
    // A copy: edits stay on the page until Save or Clear.
    set_ = get_set_for_booking(p_, bookings_[size_t(index)].id);
    profile_ = get_venue_profile(bookings_[size_t(index)].venue_id);
    _refresh_set();
    _refresh_library(search_->text());
}

void SetPlanerTab::toggle_style(const QString& word) {
    if (word == "all" || (style_ && q(*style_) == word))
        style_.reset();
    else
        style_ = word.toStdString();
    _refresh_library(search_->text());
}

void SetPlanerTab::add_track(const Json& track) {
    const Outcome out = add_to_set(set_, track);
    if (!out) {
        show_outcome(app_, out);
        return;
    }
    _refresh_set();
    _refresh_library(search_->text());
}

void SetPlanerTab::remove_track(size_t index) {
    if (index >= set_.size()) return;
    set_.erase(set_.begin() + long(index));
    _refresh_set();
    _refresh_library({});
}

void SetPlanerTab::save() { show_outcome(app_, save_set(p_, bookings_[size_t(chosen_)].id, set_)); }

void SetPlanerTab::clear() {
    const SetBooking& b = bookings_[size_t(chosen_)];
    if (!set_.empty() && !check_clear_set(p_, b.id)) {
        const Question question{tq("set_clear_q_title", {{"venue", b.venue_name}}),
                                tq("set_clear_q_text", {{"n", set_.size()}}), tq("set_clear_btn")};
        if (!ask_first(app_.dialog_parent(), question)) return;
    }
    const Outcome out = clear_set(p_, b.id);
    show_outcome(app_, out);
    if (!out) return;
    set_.clear();
    _refresh_set();
    _refresh_library({});
}

namespace {

// The card builders below make every widget inside a card that already
// hangs in its list: a widget is styled again, with all it holds, each time
// it or a box around it moves into another parent, and a card that is
// filled first and placed after would style its contents twice.
QWidget* value_column(const Json& t, const Player& p, QWidget* card) {
    const ThemePalette& c = pal();
    auto* w = new QWidget(card);
    w->setFixedWidth(90);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(make_label("BPM " + q(bpm_text(t)), c.CYAN, 10, false, false));
    const double h = hype(t);
    v->addWidget(make_label(QString("HYPE %1%").arg(round_half_even_int(h * 100)),
                            h > 0.7 ? c.GREEN : h > 0.4 ? c.YELLOW : c.RED, 10, false, false));
    const bool harmonic = std::find(p.skill_tree_unlocked.begin(), p.skill_tree_unlocked.end(), "harmonic_mix") !=
                          p.skill_tree_unlocked.end();
    if (QLabel* badge = _key_badge(t, p.skill_djing, harmonic)) {
        auto* row = new QHBoxLayout;
        row->addWidget(make_label("KEY", c.GRAY3, 9, false, false));
        row->addWidget(badge);
        v->addLayout(row);
    }
    return w;
}

// The artist above the title; marks after the title go into `title_row`.
QWidget* names(const Json& t, QWidget* card, QHBoxLayout** title_row = nullptr) {
    const ThemePalette& c = pal();
    auto* w = new QWidget(card);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* artist = new MarqueeLabel(field(t, "artist"), c.GRAY3, pal().FONT_FAMILY, sc(10), false);
    artist->setFixedHeight(15);
    v->addWidget(artist);
    auto* row = new QHBoxLayout;
    v->addLayout(row);
    auto* title = new MarqueeLabel(field(t, "title"), c.WHITE, pal().FONT_FAMILY, sc(11), true);
    title->setFixedHeight(17);
    row->addWidget(title, 1);
    if (title_row) *title_row = row;
    return w;
}

}  // namespace

void SetPlanerTab::_refresh_set() {
    const ThemePalette& c = pal();
    const SetBooking& b = bookings_[size_t(chosen_)];
    set_head_->setText(tq("set_for_venue") + " " + q(name_now(b.venue_name)));
    QStringList styles;
    for (size_t i = 0; i < profile_.styles.size() && i < 3; ++i) styles << q(profile_.styles[i]);
    expected_->setText(tq("set_expected") + " " + styles.join(" / ") + "  |  BPM: " +
                       q(bpm_text(Json{{"bpm", profile_.bpm_lo}})) + "–" + q(bpm_text(Json{{"bpm", profile_.bpm_hi}})));
    set_list_->clear();
    if (set_.empty()) {
        set_list_->add(make_label(tq("eg_warn_no_set"), c.RED, 12));
        score_->setText("");
        warnings_->setText("");
        return;
    }
    for (size_t i = 0; i < set_.size(); ++i) {
        const Json& t = set_[i];
        const bool fits = track_fits_venue(t, profile_);
        QFrame* card = tv::ui::card(QString("set_card_%1").arg(i), "stripe", fits ? "set_fits" : "set_misfit");
        set_list_->add(card);
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(6, 3, 6, 3);
        auto* pos = make_label(QString("%1.").arg(i + 1), c.GRAY3, 12, true, false);
        pos->setFixedWidth(22);
        row->addWidget(pos);
        row->addWidget(names(t, card), 1);
        row->addWidget(value_column(t, p_, card));
        auto* x = dark_btn("✕", [this, i] { remove_track(i); });
        x->setObjectName(QString("set_remove_%1").arg(i));
        x->setFixedWidth(28);
        set_padding(x, "2px");
        row->addWidget(x);
    }
    const SetScore s = calc_set_score(set_, b.venue_id);
    const QString col = s.score >= 0.7 ? c.GREEN : s.score >= 0.5 ? c.YELLOW : c.RED;
    score_->setText(tq("set_score_label") + " " + QString::number(round_half_even_int(s.score * 100)) + "% – " +
                    q(s.label));
    score_->setProperty("color", col);
    restyle_label(score_, col, 11, true);
    QStringList w;
    for (const auto& x : s.warnings) w << q(x);
    warnings_->setText(w.join(" | "));
}

void SetPlanerTab::_refresh_library(const QString& query) {
    shown_ = collection_for_set(p_.music_library, set_, query.toStdString(), style_, profile_);
    count_->setText(QString("%1 ").arg(shown_.size()) + tq("lib_tracks_in_lib"));
    lib_list_->set_rows(shown_.size(), [this](size_t i) { add_library_card(i); }, LIBRARY_CHUNK);
    if (shown_.empty()) lib_list_->add(make_label(tq("library_no_tracks"), pal().GRAY3, 12));
}

void SetPlanerTab::add_library_card(size_t i) {
    const ThemePalette& c = pal();
    const Json& t = shown_[i];
    const bool fits = track_fits_venue(t, profile_);
    QFrame* card = tv::ui::card(QString("lib_card_%1").arg(i), "stripe", fits ? "lib_fits" : "lib_misfit");
    lib_list_->place(card);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(6, 3, 6, 3);
    QHBoxLayout* title_row = nullptr;
    QWidget* text = names(t, card, &title_row);
    auto* badges = new QWidget(text);
    title_row->addWidget(badges);
    auto* bl = new QHBoxLayout(badges);
    bl->setContentsMargins(0, 0, 0, 0);
    const std::string type = t.is_object() ? t.value("track_type", std::string()) : std::string();
    if (type == "own_production") {
        QLabel* s = tag_label("★", c.CYAN, 10, "own");
        s->setFixedWidth(16);
        bl->addWidget(s);
    } else if (type == "remix") {
        QLabel* s = tag_label("RMX", c.ORANGE, 9, "remix");
        s->setFixedWidth(28);
        bl->addWidget(s);
    }
    if (fits) bl->addWidget(make_label("✓", c.GREEN, 9, false, false));
    row->addWidget(text, 1);
    row->addWidget(value_column(t, p_, card));
    const Json copy = t;
    auto* add = dark_btn("+ SET", [this, copy] { add_track(copy); });
    add->setObjectName(QString("lib_add_%1").arg(i));
    add->setFixedWidth(62);
    row->addWidget(add);
}

BgWidget* make_set_tab(Player& p, GameState& gs, PageContext& app) {
    return new SetPlanerTab(p, gs, app, page_home(app));
}

}  // namespace tv::ui
