/*
 * Builds the mixtape workshop: the player picks records from the music library into a working
 * tracklist, scores it against a chosen residency club, saves it as a mixtape and hands saved
 * mixtapes in to resident applications. The constructor builds three panels and then fills them in
 * a fixed order. The collection and tracklist are painted CardLists whose row indices map through
 * `listed_`, `shown_` and `tracklist_`; the saved mixtapes and the applications are LazyLists
 * filled a few rows at a time. The tracklist lives only in this widget, while mixtapes and
 * applications belong to the Player. Toggling a track refreshes the collection, tracklist, score
 * and chance; saving, handing in and deleting rebuild both the saved and the application lists.
 */
#include "app/career/mixtape_page.hpp"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

#include "app/frame/card_list.hpp"
#include "app/frame/choice_box.hpp"
#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "core/base/numbers.hpp"
#include "core/base/record_fields.hpp"
#include "core/base/utf8.hpp"
#include "core/career/mixtape.hpp"
#include "core/career/residency.hpp"
#include "core/content/venues.hpp"
#include "core/content/world_venues.hpp"
#include "core/game/game_state.hpp"
#include "core/game/set_planning.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

// Rows made at a time, about what each list shows at once.
constexpr size_t SAVED_CHUNK = 3;
constexpr size_t APPS_CHUNK = 4;

// Grades outside S, A, B, C, D and F are shown in white.
QString mixtape_grade_colour(const std::string& grade) {
    const ThemePalette& c = pal();
    if (grade == "S") return looks().GRADE_S;
    if (grade == "A") return c.GREEN;
    if (grade == "B") return c.CYAN;
    if (grade == "C") return c.YELLOW;
    if (grade == "D") return c.ORANGE;
    if (grade == "F") return c.RED;
    return c.WHITE;
}

// The status of a handed-in application as text and palette name.
std::pair<QString, std::string> status_look(const std::string& status) {
    // The colour is returned as a palette name, not a colour, because it also builds the card kind
    // "panel2_<name>". A status not in the table shows its raw word in GRAY3.
    static const std::pair<const char*, const char*> table[] = {
        {"pending", "YELLOW"}, {"invited", "CYAN"},    {"accepted", "GREEN"},
        {"rejected", "RED"},   {"probeset", "ORANGE"}, {"negotiating", "GRAY3"}};
    for (const auto& [word, colour] : table)
        if (status == word) return {tq(std::string("mix_status_") + word), colour};
    return {q(status), "GRAY3"};
}

// A record missing `key` shows `fallback`, "?" unless given. The text is shortened by
// `utf8::truncate` to `n`.
QString cut(const Json& record, const char* key, size_t n, const std::string& fallback = "?") {
    return q(utf8::truncate(rec::text(record, key, fallback), n));
}

// A record with no style or an empty one counts as "Techno" everywhere: in the filter entries, in
// filtering, and on the painted row.
std::string style_of(const Json& record) {
    const std::string s = rec::text(record, "style", "");
    return s.empty() ? std::string("Techno") : s;
}

// The harmonic-mix skill is unlocked when its id appears in the player's skill tree list; it
// changes how key badges look.
bool has_harmonic_mix(const Player& p) {
    return std::find(p.skill_tree_unlocked.begin(), p.skill_tree_unlocked.end(), "harmonic_mix") !=
           p.skill_tree_unlocked.end();
}

// The stored score of a mixtape; an empty record when it has none.
const Json& quality_of(const Mixtape& mixtape) {
    // A static empty object lets a reference be returned. Callers then fall back to grade "F" and
    // score 0 for a mixtape without a stored score.
    static const Json none = Json::object();
    return mixtape.quality.is_object() ? mixtape.quality : none;
}

// A small square button of a card.
QPushButton* square_button(const QString& text, const QString& name, int side, const char* kind) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setFixedSize(side, side);
    set_kind(b, kind);
    return b;
}

ChoiceBox* combo(const QString& name, bool small) {
    auto* box = new ChoiceBox;
    box->setObjectName(name);
    set_kind(box, "mix_combo", small ? "small" : "");
    return box;
}

// Every row's button alike: one text in one look.
CardList::ButtonOf same_button(const QString& text, const RowButton::Look& look) {
    RowButton b;
    b.text = text;
    b.look = look;
    return [b](size_t) { return b; };
}

// Row heights in pixels of the two painted lists, with 4 and 3 pixels between rows at their
// `set_rows` calls.
constexpr int LIBRARY_ROW = 50;
constexpr int TRACK_ROW = 40;

// The key badge in its look, its left edge at `x`, vertically in `line`;
// returns its width, 0 for none.
int paint_key_badge(QPainter& painter, int x, const QRect& line, const Json& record, double skill_djing,
                    bool harmonic) {
    // When `key_badge_look` gives nothing, nothing is painted and 0 is returned, so callers
    // reserve no room.
    const auto badge = key_badge_look(record, skill_djing, harmonic);
    if (!badge) return 0;
    painter.setFont(painted_font(9, true));
    // The badge is the bold 9-point text width plus 6 pixels of padding, inset one pixel at the
    // top and bottom of `line`.
    const int w = painter.fontMetrics().horizontalAdvance(badge->text) + 6;
    const QRect b(x, line.top() + 1, w, line.height() - 2);
    painter.setPen(QColor(badge->colour));
    painter.setBrush(QColor(badge->ground));
    painter.drawRoundedRect(b, 2, 2);
    painter.drawText(b, Qt::AlignCenter, badge->text);
    return w;
}

// The widest of the texts at a painted size.
int text_width(QPainter& painter, const QStringList& texts, int size, bool bold = false) {
    painter.setFont(painted_font(size, bold));
    int w = 0;
    for (const QString& t : texts) w = std::max(w, painter.fontMetrics().horizontalAdvance(t));
    return w;
}

// One line of a `two_lines` label: its text, colour, unscaled size and weight.
struct Line {
    QString text;
    QString colour;
    int size;
    bool bold;
};

// Two lines of a card in one label: every label costs a pass of the style
// sheet, and a list card holds several.
// Its text carries its whole look, so the label needs no style sheet of its
// own (each one costs a pass of its own when the page is shown).
QLabel* two_lines(const Line& top, const Line& bottom) {
    // The text is HTML-escaped, so a name with "<" or "&" shows literally. The size is scaled
    // through `sc` like the rest of the page.
    auto span = [](const Line& l) {
        return QString("<span style=\"color:%1; font-size:%2px; font-weight:%3; font-family:'%4';\">%5</span>")
            .arg(l.colour)
            .arg(sc(l.size))
            .arg(l.bold ? "bold" : "normal", pal().FONT_FAMILY, l.text.toHtmlEscaped());
    };
    auto* label = new QLabel(span(top) + "<br>" + span(bottom));
    label->setTextFormat(Qt::RichText);
    return label;
}

}  // namespace

// `init_resident_system` runs before any club or application is read. An empty music library gets
// only a note, and no panels are built.
MixtapeTab::MixtapeTab(Player& p, GameState& gs, PageContext& app, QWidget* parent)
    : BgWidget(parent), p_(p), gs_(gs), app_(app) {
    setObjectName("mixtape_tab");
    init_resident_system(p);
    const ThemePalette& c = pal();
    QVBoxLayout* lay = page_column(this, 14, 8);
    auto* head = new QHBoxLayout;
    head->addWidget(make_label(tq("mixtape_title"), c.ORANGE, 17, true, false));
    head->addStretch();
    head->addWidget(make_label(tq("mix_tracks_count", {{"n", p.music_library.size()}}), c.GRAY3, 12, false, false));
    lay->addLayout(head);
    lay->addWidget(make_sep(c.ORANGE));
    if (p.music_library.empty()) {
        auto* none = make_label(tq("mix_no_collection"), c.GRAY3, 13);
        none->setObjectName("mix_no_collection");
        lay->addWidget(none);
        lay->addStretch();
        return;
    }
    // `build_panels` creates every widget the later steps use. `rebuild_library` reads the style
    // filter, and the club info runs last because it also computes the chance.
    build_panels();
    rebuild_library();
    rebuild_saved();
    rebuild_apps();
    update_club_info();
}

void MixtapeTab::build_panels() {
    const ThemePalette& c = pal();
    auto* panels = new QHBoxLayout;
    panels->setSpacing(10);
    // The cast relies on the page's layout being the QVBoxLayout made by `page_column` in the
    // constructor.
    static_cast<QVBoxLayout*>(layout())->addLayout(panels, 1);
    // Each panel hangs in the page before it is filled, so its contents are styled once.
    QFrame* left = card("mix_collection_panel");
    QFrame* middle = card("mix_tracklist_panel");
    QFrame* right = card("mix_application_panel");
    for (QFrame* f : {left, middle, right}) panels->addWidget(f, 1);

    auto* l = new QVBoxLayout(left);
    l->setContentsMargins(10, 10, 10, 10);
    l->setSpacing(6);
    l->addWidget(make_label(tq("library_collection"), c.ORANGE, 13, true));
    auto* filter = new QHBoxLayout;
    filter->addWidget(make_label(tq("style_label"), c.GRAY3, 11, false, false));
    style_ = combo("mix_style_filter", false);
    style_->addItem(tq("shop_all_styles"));
    std::set<std::string> styles;
    // The set makes the style entries unique and sorted. Each entry carries its style as data; the
    // leading "all styles" entry carries none, which `rebuild_library` reads as no filter.
    for (const Json& r : p_.music_library) styles.insert(style_of(r));
    for (const std::string& s : styles) style_->addItem(q(s), q(s));
    filter->addWidget(style_, 1);
    l->addLayout(filter);
    harmonic_ = has_harmonic_mix(p_);
    library_ = new CardList(left);
    library_->setObjectName("mix_library");
    library_->set_button(
        26, 26, same_button("+", {looks().MIX_ADD_BG, c.WHITE, looks().MIX_ADD_BG, c.GREEN, c.WHITE, 14}),
        guarded("MixtapeTab.add", [this](size_t row) {
            if (row < listed_.size()) toggle_track(shown_[listed_[row]]);
        }));
    l->addWidget(library_, 1);

    auto* m = new QVBoxLayout(middle);
    m->setContentsMargins(10, 10, 10, 10);
    m->setSpacing(6);
    track_title_ = make_label(tq("set_tracklist"), c.CYAN, 13, true);
    track_title_->setObjectName("mix_tracklist_title");
    m->addWidget(track_title_);
    track_list_ = new CardList(middle);
    track_list_->setObjectName("mix_tracklist");
    track_list_->set_button(22, 22, same_button("×", {c.PANEL2, c.RED, c.PANEL2, c.RED, c.WHITE, 13}),
        guarded("MixtapeTab.remove", [this](size_t row) {
            // A copy of the record is passed because `toggle_track` changes `tracklist_`, the
            // vector this element lives in.
            if (row < tracklist_.size()) toggle_track(Json(tracklist_[row]));
        }));
    m->addWidget(track_list_, 1);
    QFrame* box = card("mix_analysis", "data_box");
    m->addWidget(box);
    auto* b = new QVBoxLayout(box);
    b->setContentsMargins(8, 8, 8, 8);
    b->setSpacing(4);
    score_ = make_label(tq("mixtape_score"), c.WHITE, 13, true);
    score_->setObjectName("mix_score");
    grade_ = make_label(tq("mixtape_grade"), c.GRAY3, 12);
    grade_->setObjectName("mix_grade");
    detail_ = make_label("", c.GRAY3, 10);
    detail_->setObjectName("mix_detail");
    for (QLabel* x : {score_, grade_, detail_}) b->addWidget(x);
    auto* name_row = new QHBoxLayout;
    name_row->addWidget(make_label(tq("profil_name"), c.GRAY3, 11, false, false));
    name_ = new QLineEdit;
    name_->setObjectName("mix_name");
    set_kind(name_, "name_field");
    name_->setPlaceholderText(tq("mix_name_placeholder"));
    name_row->addWidget(name_, 1);
    m->addLayout(name_row);
    QPushButton* save = orange_btn(tq("mix_save_btn"), [this] { _save_mixtape(); });
    save->setObjectName("mix_save");
    m->addWidget(save);

    auto* r = new QVBoxLayout(right);
    r->setContentsMargins(10, 10, 10, 10);
    r->setSpacing(6);
    r->addWidget(make_label(tq("resident_application"), c.GREEN, 13, true));
    r->addWidget(make_sep(c.GREEN));
    r->addWidget(make_label(tq("reise_club"), c.GRAY3, 11));
    club_ = combo("mix_club", false);
    clubs_ = mixtape_clubs(p_);
    // Each club entry carries its index into `clubs_` as data, and a club with no current name
    // shows "?". The placeholder added when there are no clubs has no data, so `chosen_club`
    // returns null for it.
    for (size_t i = 0; i < clubs_.size(); ++i) club_->addItem(q(club_name_now(clubs_[i]).empty() ? std::string("?") : club_name_now(clubs_[i])), int(i));
    if (clubs_.empty()) club_->addItem(tq("mix_no_club_available"));
    r->addWidget(club_);
    club_line_ = make_label("", c.GRAY3, 11);
    club_line_->setObjectName("mix_club_line");
    r->addWidget(club_line_);
    chance_ = make_label("", c.WHITE, 12, true);
    chance_->setObjectName("mix_chance");
    r->addWidget(chance_);
    r->addWidget(make_sep());
    r->addWidget(make_label(tq("mixtape_my_list"), c.ORANGE, 12, true));
    saved_ = new LazyList(right);
    saved_->setObjectName("mix_saved_list");
    r->addWidget(saved_, 1);
    r->addWidget(make_sep());
    r->addWidget(make_label(tq("resident_applications"), c.CYAN, 12, true));
    apps_ = new LazyList(right);
    apps_->setObjectName("mix_apps_list");
    r->addWidget(apps_, 1);

    // A new style filter rebuilds the collection list; a new club refreshes the club line and the
    // chance.
    connect(style_, &ChoiceBox::currentIndexChanged, this,
            guarded("MixtapeTab.filter", [this](int) { rebuild_library(); }));
    connect(club_, &ChoiceBox::currentIndexChanged, this,
            guarded("MixtapeTab.club", [this](int) { update_club_info(); }));
}

// Null when the combo was never built, when the current entry has no data (the placeholder), or
// when its index falls outside `clubs_`.
const Json* MixtapeTab::chosen_club() const {
    if (!club_) return nullptr;
    const QVariant data = club_->currentData();
    if (!data.isValid()) return nullptr;
    const int i = data.toInt();
    return i >= 0 && size_t(i) < clubs_.size() ? &clubs_[size_t(i)] : nullptr;
}

// Prefers "club_id" and falls back to "id", then to an empty string. It is nullopt only when no
// club is chosen.
std::optional<std::string> MixtapeTab::chosen_club_id() const {
    const Json* club = chosen_club();
    if (!club) return std::nullopt;
    return rec::text(*club, "club_id", rec::text(*club, "id", ""));
}

void MixtapeTab::rebuild_library() {
    // Invalid data means the "all styles" entry, which keeps every record.
    const QVariant filter = style_->currentData();
    shown_.clear();
    for (const Json& r : p_.music_library)
        if (!filter.isValid() || q(style_of(r)) == filter.toString()) shown_.push_back(r);
    // Slowest first; records without a bpm count as 0. Equal tempos keep their library order
    // because the sort is stable.
    std::stable_sort(shown_.begin(), shown_.end(), [](const Json& a, const Json& b) {
        return rec::num(a, "bpm", 0) < rec::num(b, "bpm", 0);
    });
    list_library();
}

void MixtapeTab::list_library() {
    // `listed_` holds indices into `shown_` of the records not already in the tracklist. With five
    // shown records and `shown_[1]` in the tracklist it is {0,2,3,4}, so row 1 paints `shown_[2]`.
    listed_.clear();
    for (size_t i = 0; i < shown_.size(); ++i)
        if (!in_tracklist(tracklist_, shown_[i])) listed_.push_back(i);
    library_->set_rows(listed_.size(), LIBRARY_ROW, 4, [this](QPainter& painter, const QRect& box, size_t row) {
        paint_library_row(painter, box, row);
    });
}

size_t MixtapeTab::visible_records() const { return listed_.size(); }

void MixtapeTab::paint_library_row(QPainter& painter, const QRect& box, size_t row) const {
    const ThemePalette& c = pal();
    const Json& r = shown_[listed_[row]];
    paint_card(painter, box, c.PANEL2, c.BORDER, 3, 2);
    // Leaves the 3-pixel card stripe plus 8 on the left, and on the right room for the 26-pixel
    // add button with its margins.
    const QRect inner = box.adjusted(3 + 8, 5, -(8 + 26 + 6), -5);
    const QString tempo = q(bpm_text(r)) + " BPM";
    // The style whole ("Minimal Techno", not "Minimal Tech"); only one longer
    // than a third of the row ends in "…".
    const QString style = q(style_of(r));
    // The fact column is at least as wide as the tempo and as wide as the style, but the style may
    // take no more than a third of the row. Tempo 60, style 140 and an inner width of 300 give
    // min(140, max(60, 100)) = 100.
    const int facts = std::min(std::max(text_width(painter, {tempo}, 10), text_width(painter, {style}, 9)),
                               std::max(text_width(painter, {tempo}, 10), inner.width() / 3));
    const QRect fact_box(inner.right() - facts, inner.top(), facts, inner.height());
    // The fact column holds three lines: tempo, style, then the key badge.
    const int line = inner.height() / 3;
    const QRect text_box(inner.left(), inner.top(), fact_box.left() - 6 - inner.left(), inner.height());
    paint_text(painter, text_box.adjusted(0, 0, 0, -text_box.height() / 2), cut(r, "title", 28), c.WHITE, 11, true);
    paint_text(painter, text_box.adjusted(0, text_box.height() / 2, 0, 0), cut(r, "artist", 25), c.GRAY3, 10);
    paint_text(painter, QRect(fact_box.left(), fact_box.top(), facts, line), tempo, c.CYAN, 10);
    paint_text(painter, QRect(fact_box.left(), fact_box.top() + line, facts, line), style, c.YELLOW, 9);
    paint_key_badge(painter, fact_box.left(), QRect(fact_box.left(), fact_box.top() + 2 * line, facts, line), r,
                    p_.skill_djing, harmonic_);
}

void MixtapeTab::toggle_track(const Json& record) {
    // A refused toggle shows its message and leaves every list as it was.
    const Outcome out = toggle_mixtape_track(tracklist_, record);
    if (!out) {
        show_outcome(app_, out);
        return;
    }
    // The collection is re-listed first so the record leaves or returns there. Then the tracklist
    // and the score are redrawn to match.
    track_title_->setText(tq("mix_tracklist_count", {{"n", tracklist_.size()}}));
    list_library();
    rebuild_tracklist();
    update_analyse();
}

void MixtapeTab::rebuild_tracklist() {
    track_list_->set_rows(tracklist_.size(), TRACK_ROW, 3, [this](QPainter& painter, const QRect& box, size_t row) {
        paint_track_row(painter, box, row);
    });
}

void MixtapeTab::paint_track_row(QPainter& painter, const QRect& box, size_t row) const {
    const ThemePalette& c = pal();
    const Json& r = tracklist_[row];
    paint_card(painter, box, looks().MIX_TRACK_BG, c.CYAN, 3, 2);
    QRect inner = box.adjusted(3 + 8, 4, -(8 + 22 + 6), -4);
    // Positions count from 1.
    const QString pos = QString("%1.").arg(row + 1);
    const int pos_w = text_width(painter, {pos}, 10);
    paint_text(painter, QRect(inner.left(), inner.top(), pos_w, inner.height()), pos, c.GRAY3, 10);
    inner.setLeft(inner.left() + pos_w + 6);
    const double energy = rec::num(r, "energy", 0);
    // Energy is shown as five blocks. 0.75 gives 3.75, truncated to 3 full and 2 empty; the clamp
    // keeps out-of-range energies at exactly five characters.
    const long long full = std::clamp<long long>(trunc_toward_zero(energy * 5), 0, 5);
    const QString bar = QString("▓").repeated(int(full)) + QString("░").repeated(int(5 - full));
    const QString tempo = q(bpm_text(r));
    // At least one pixel wide, so the fact rectangles are never empty.
    const int facts = std::max(text_width(painter, {tempo, bar}, 10), 1);
    const auto badge = key_badge_look(r, p_.skill_djing, harmonic_);
    int badge_w = 0;
    // Room for the badge: its text, its 6-pixel padding and a 6-pixel gap before it.
    if (badge) badge_w = text_width(painter, {badge->text}, 9, true) + 6 + 6;
    // The tempo and energy column sits right-aligned just before any badge.
    const int fact_left = inner.right() - badge_w - facts;
    const int half = inner.height() / 2;
    const QRect text_box(inner.left(), inner.top(), fact_left - 6 - inner.left(), inner.height());
    paint_text(painter, text_box.adjusted(0, 0, 0, -half), cut(r, "title", 26), c.WHITE, 11);
    paint_text(painter, text_box.adjusted(0, half, 0, 0), cut(r, "artist", 22), c.GRAY3, 9);
    paint_text(painter, QRect(fact_left, inner.top(), facts, half), tempo, c.CYAN, 10);
    paint_text(painter, QRect(fact_left, inner.top() + half, facts, half), bar,
               energy > 0.7 ? c.GREEN : energy > 0.4 ? c.YELLOW : c.GRAY3, 10);
    if (badge) {
        const int line = inner.height() / 2;
        paint_key_badge(painter, fact_left + facts + 6,
                        QRect(fact_left + facts + 6, inner.center().y() - line / 2, badge_w - 6, line), r,
                        p_.skill_djing, harmonic_);
    }
}

void MixtapeTab::update_analyse() {
    // Scored against the chosen club's id, or against no club when none is chosen.
    const MixtapeQuality quality = calc_mixtape_quality(tracklist_, chosen_club_id());
    const QString colour = mixtape_grade_colour(quality.grade);
    score_->setText(tq("mix_score_line", {{"score", quality.score}}));
    restyle_label(score_, colour, 13, true, true);
    grade_->setText(tq("grade_var", {{"grade", quality.grade}}));
    restyle_label(grade_, colour, 12, false, true);
    // A tracklist too short for sub-scores keeps the last averages shown.
    if (!quality.details.empty()) detail_->setText(q(mixtape_detail_text(quality)));
    update_chance();
}

void MixtapeTab::update_chance() {
    const Json* club = chosen_club();
    if (!club || tracklist_.empty()) {
        chance_->setText("");
        return;
    }
    const MixtapeQuality quality = calc_mixtape_quality(tracklist_, chosen_club_id());
    const int chance = calc_resident_chance(p_, *club, quality);
    const ThemePalette& c = pal();
    chance_->setText(tq("chance_pct", {{"chance", chance}}));
    // 61 and up is green, 36 to 60 yellow, below that red.
    restyle_label(chance_, chance > 60 ? c.GREEN : chance > 35 ? c.YELLOW : c.RED, 12, true, true);
}

void MixtapeTab::update_club_info() {
    const Json* club = chosen_club();
    // With no club chosen, the club line keeps its previous text.
    if (!club) return;
    // The dereference holds because `chosen_club` was non-null just above, and then
    // `chosen_club_id` returns a value.
    const ClubProfile& profile = get_club_profile(*chosen_club_id());
    QStringList styles;
    // At most the club's first two preferred styles are named.
    for (size_t i = 0; i < profile.preferred.size() && i < 2; ++i) styles << q(profile.preferred[i]);
    club_line_->setText(tq("mix_club_line",
                           {{"lo", profile.bpm_min}, {"hi", profile.bpm_max}, {"styles", styles.join(", ").toStdString()}}));
    update_chance();
}

void MixtapeTab::_save_mixtape() {
    // The name is trimmed first. The outcome is always shown, but the lists are rebuilt only when
    // saving succeeded.
    const Outcome out = save_mixtape(p_, gs_.current_week, tracklist_, name_->text().trimmed().toStdString(),
                                     chosen_club_id());
    show_outcome(app_, out);
    if (!out) return;
    rebuild_saved();
    rebuild_apps();
}

void MixtapeTab::rebuild_saved() {
    // Recomputed before the cards are made, so each card offers only the applications still
    // waiting.
    waiting_ = waiting_applications(p_);
    // The cards are built lazily, SAVED_CHUNK at a time, each through `add_saved_card` with its
    // mixtape index.
    saved_->set_rows(p_.mixtapes.size(), [this](size_t i) { add_saved_card(i); }, SAVED_CHUNK);
}

void MixtapeTab::add_saved_card(size_t i) {
    const ThemePalette& c = pal();
    const Mixtape& m = p_.mixtapes[i];
    const Json& quality = quality_of(m);
    const std::string grade = rec::text(quality, "grade", "F");
    QFrame* f = card(QString("mix_saved_%1").arg(i), "stripe", "mix_saved");
    saved_->place(f);
    auto* col = new QVBoxLayout(f);
    col->setContentsMargins(8, 6, 8, 6);
    col->setSpacing(3);
    auto* top = new QHBoxLayout;
    col->addLayout(top);
    const size_t n = m.tracklist.size();
    // The second line is the track count and the stored average bpm, rounded half to even; a
    // missing value shows 0.
    top->addWidget(two_lines({q(m.name), c.WHITE, 12, true},
                             {tq("mix_saved_line", {{"n", n}, {"bpm", round_half_even_int(rec::num(quality, "avg_bpm", 0))}}),
                              c.GRAY3, 10, false}),
                   1);
    auto* grade_label = make_label(QString("%1 (%2)").arg(q(grade)).arg(rec::whole(quality, "score", 0)),
                                   mixtape_grade_colour(grade), 12, true, false);
    grade_label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    top->addWidget(grade_label, 0, Qt::AlignTop);
    QPushButton* del = square_button("✕", QString("mix_saved_delete_%1").arg(i), 22, "mix_delete");
    del->setToolTip(tq("mix_delete_tip"));
    connect(del, &QPushButton::clicked, this, guarded("MixtapeTab.delete", [this, i] { confirm_delete(i); }));
    top->addWidget(del, 0, Qt::AlignTop);
    // Without waiting applications the card shows a note instead of the application picker.
    if (waiting_.empty()) {
        col->addWidget(make_label(tq("mix_no_open_applications"), c.GRAY3, 10));
        return;
    }
    auto* row = new QHBoxLayout;
    col->addLayout(row);
    ChoiceBox* apps = combo(QString("mix_saved_apps_%1").arg(i), true);
    // Each entry carries its index into `resident_applications` as data.
    for (size_t a : waiting_)
        apps->addItem("⏳ " + q(name_now(p_.resident_applications[a].club_name)), qulonglong(a));
    row->addWidget(apps, 1);
    QPushButton* apply = dark_btn(tq("btn_apply"));
    apply->setObjectName(QString("mix_saved_apply_%1").arg(i));
    connect(apply, &QPushButton::clicked, this, guarded("MixtapeTab.apply", [this, apps, i] {
                const QVariant a = apps->currentData();
                // An empty picker has no current data and is refused before anything is handed in.
                if (!a.isValid()) return show_outcome(app_, Outcome::refused("reise_no_club"));
                hand_in(size_t(a.toULongLong()), i, true);
            }));
    row->addWidget(apply);
}

void MixtapeTab::hand_in(size_t app_index, size_t mixtape_index, bool from_saved_card) {
    // A stale mixtape index, for example after a deletion, is refused with a message.
    if (mixtape_index >= p_.mixtapes.size()) return show_outcome(app_, Outcome::refused("mixtape_no_selected"));
    Outcome out = hand_in_mixtape(p_, gs_.current_week, app_index, p_.mixtapes[mixtape_index]);
    // A successful hand-in from a saved card replaces the message with one naming the club, shown
    // in cyan.
    if (out && from_saved_card)
        out = Outcome::ok("mix_sent_reply_info",
                          {{"club", name_now(p_.resident_applications[app_index].club_name)}}, "CYAN");
    show_outcome(app_, out);
    // Both lists offer the application: a stale entry in either would hand it in again.
    rebuild_saved();
    rebuild_apps();
}

void MixtapeTab::confirm_delete(size_t mixtape_index) {
    if (mixtape_index >= p_.mixtapes.size()) return;
    // A copy is kept because `delete_mixtape` changes `p_.mixtapes`, which a reference would point
    // into.
    const Mixtape mixtape = p_.mixtapes[mixtape_index];
    const std::string name = mixtape.name;
    // A mixtape named by a pending or open application only adds a warning to the question. It can
    // still be deleted once confirmed.
    const bool in_use = std::any_of(p_.resident_applications.begin(), p_.resident_applications.end(), [&](const ResidentApplication& a) {
        return (a.status == "pending" || a.status == "open") && a.mixtape && a.mixtape->name == name;
    });
    const Question question{tq("mixtape_delete_confirm"), "\"" + q(name) + "\"" + tq("mix_delete_forever"), tq("btn_delete"),
                            in_use ? tq("mix_delete_in_use") : QString()};
    // A cancelled question changes nothing.
    if (!ask_first(app_.dialog_parent(), question)) return;
    show_outcome(app_, delete_mixtape(p_, mixtape));
    rebuild_saved();
    rebuild_apps();
}

void MixtapeTab::rebuild_apps() {
    // One row per heading and per application: open ones first, then the others.
    app_rows_.clear();
    std::vector<AppRow> others;
    for (size_t i = 0; i < p_.resident_applications.size(); ++i) {
        if (p_.resident_applications[i].status == "open") {
            // Each heading is added once, just before the first application of its group.
            if (app_rows_.empty()) app_rows_.push_back({AppRow::waiting_heading, 0});
            app_rows_.push_back({AppRow::waiting, i});
        } else {
            if (others.empty()) others.push_back({AppRow::submitted_heading, 0});
            others.push_back({AppRow::submitted, i});
        }
    }
    app_rows_.insert(app_rows_.end(), others.begin(), others.end());
    // Rows are built lazily, APPS_CHUNK at a time; each index points into `app_rows_`, not into
    // the applications.
    apps_->set_rows(app_rows_.size(), [this](size_t r) { add_app_row(r); }, APPS_CHUNK);
}

void MixtapeTab::add_app_row(size_t r) {
    const ThemePalette& c = pal();
    const size_t i = app_rows_[r].app;
    // Heading rows carry app 0, but their cases return before it is used.
    switch (app_rows_[r].kind) {
    case AppRow::waiting_heading:
        apps_->place(make_label(tq("mix_waiting_header"), c.ORANGE, 11, true));
        return;
    case AppRow::submitted_heading:
        apps_->place(make_label(tq("mix_submitted_header"), c.CYAN, 11, true));
        return;
    // A waiting row breaks out of the switch to be built by the code below it.
    case AppRow::waiting:
        break;
    case AppRow::submitted: {
        const ResidentApplication& a = p_.resident_applications[i];
        const auto [text, colour] = status_look(a.status);
        // The card kind is "panel2_" plus the palette name from `status_look`, so the card's look
        // follows the status colour.
        QFrame* f = card(QString("mix_submitted_%1").arg(i), "stripe", q("panel2_" + colour));
        apps_->place(f);
        auto* row = new QHBoxLayout(f);
        row->setContentsMargins(8, 5, 8, 5);
        row->setSpacing(8);
        row->addWidget(make_label(q(name_now(a.club_name)), c.WHITE, 11, true, false), 1);
        auto* status = make_label(text, colour_named(colour), 11, false, false);
        status->setObjectName(QString("mix_status_%1").arg(i));
        row->addWidget(status);
        return;
    }
    }
    const ResidentApplication& a = p_.resident_applications[i];
    QFrame* f = card(QString("mix_waiting_%1").arg(i), "stripe", "mix_waiting");
    apps_->place(f);
    auto* col = new QVBoxLayout(f);
    col->setContentsMargins(8, 6, 8, 6);
    col->setSpacing(4);
    col->addWidget(two_lines({q(name_now(a.club_name)), c.WHITE, 12, true},
                             {tq("mix_no_mixtape_assigned"), c.GRAY3, 10, false}));
    // With no saved mixtapes the row asks for one to be made first instead of offering a picker.
    if (p_.mixtapes.empty()) {
        col->addWidget(make_label(tq("mix_create_first"), c.RED, 10));
        return;
    }
    auto* row = new QHBoxLayout;
    col->addLayout(row);
    ChoiceBox* tapes = combo(QString("mix_waiting_combo_%1").arg(i), true);
    for (size_t m = 0; m < p_.mixtapes.size(); ++m) {
        const Mixtape& tape = p_.mixtapes[m];
        const Json& quality = quality_of(tape);
        // Each entry shows the mixtape's name, grade and score ("F" and 0 when unscored), and
        // carries its index in `p_.mixtapes` as data.
        tapes->addItem(QString("%1  [%2 / %3]")
                           .arg(q(tape.name), q(rec::text(quality, "grade", "F")))
                           .arg(rec::whole(quality, "score", 0)),
                       qulonglong(m));
    }
    row->addWidget(tapes, 1);
    auto* submit = new QPushButton(btn_text(tq("mix_submit_btn")));
    submit->setObjectName(QString("mix_submit_%1").arg(i));
    set_kind(submit, "mix_submit");
    connect(submit, &QPushButton::clicked, this, guarded("MixtapeTab.submit", [this, tapes, i] {
                const QVariant m = tapes->currentData();
                if (!m.isValid()) return show_outcome(app_, Outcome::refused("mixtape_no_selected"));
                hand_in(i, size_t(m.toULongLong()), false);
            }));
    row->addWidget(submit);
}

// Returns a new page with no parent; it is filled at once by the constructor.
BgWidget* make_mixtape_tab(Player& p, GameState& gs, PageContext& app) { return new MixtapeTab(p, gs, app); }

}  // namespace tv::ui
