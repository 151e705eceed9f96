/*
 * Builds the skill-tree page: a header with points and the recent point log, a scroll area holding
 * a zoomable canvas, a detail panel and a branch legend. The canvas keeps references to the page's
 * layout_ and unlocked_ set, so a skill added to the set appears on its next repaint. A click on a
 * node, as opposed to a drag, emits skill_clicked, which rebuilds the detail panel through
 * show_detail. The panel's unlock button calls unlock, which records the skill and refreshes the
 * counts, the canvas, the panel and the top bar. The wheel zooms around the pointer, and viewport
 * resizes fit the zoom to the view's width until the wheel has been used once.
 */
#include "app/career/skilltree_page.hpp"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "core/base/numbers.hpp"
#include "core/growth/skilltree.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

using M = SkillTreeMetrics;

// A branch's colour; a branch without one is drawn grey, its texts lighter.
QColor branch_colour(const std::string& ast, bool text = false) {
    // Looks the branch up in AST_COLORS. A missing or non-string entry falls back to the "unknown"
    // colour, or to its text variant when text is true.
    const Json& colours = AST_COLORS();
    if (auto it = colours.find(ast); it != colours.end() && it->is_string()) return QColor(q(it->get<std::string>()));
    return QColor(text ? career_looks().BRANCH_TEXT_UNKNOWN : career_looks().BRANCH_UNKNOWN);
}

QString branch_name(const std::string& ast) {
    const Json& names = AST_NAMES();
    // A branch with no string entry in AST_NAMES is shown by its raw key.
    if (auto it = names.find(ast); it != names.end() && it->is_string()) return q(it->get<std::string>());
    return q(ast);
}

// Takes the colour by value, so the caller's colour keeps its own alpha.
QColor alpha(QColor c, int a) {
    c.setAlpha(a);
    return c;
}

int z_int(double v, double zoom) { return zoomed(v, zoom); }

QFont family_font(int points, bool bold) {
    QFont f(pal().FONT_FAMILY);
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

// "crowd_score" as "Crowd Score".
QString effect_label(const std::string& key) {
    // Underscores become spaces, empty words are dropped, and each word is capitalised with the
    // rest lowercased. For example, "MAX__bpm" becomes "Max Bpm".
    QStringList words = q(key).replace('_', ' ').split(' ', Qt::SkipEmptyParts);
    for (QString& w : words) w = w.left(1).toUpper() + w.mid(1).toLower();
    return words.join(' ');
}

// can_unlock returns a refusal that tests true when unlocking is refused (show_detail relies on
// the same test). A skill is therefore unlockable when no refusal comes back.
bool unlockable(const Player& p, const std::string& id) { return !can_unlock(p, id); }

// Unlocked and total skills of a branch (the special branch is never counted).
std::pair<int, int> branch_counts(const SkillTreeLayout& layout, const std::set<std::string>& unlocked,
                                  const std::string& ast) {
    // Counts only the nodes placed in the layout whose branch equals ast; a skill that is not
    // placed adds to neither count.
    int done = 0, total = 0;
    for (const PlacedSkill& n : layout.nodes) {
        if (n.skill->ast != ast) continue;
        ++total;
        if (unlocked.count(n.skill->id)) ++done;
    }
    return {done, total};
}

// The colour reaches make_label as its name string, which drops the alpha.
QLabel* coloured(const QString& text, const QColor& c, int size, bool bold = false, bool wrap = true) {
    return make_label(text, c.name(), size, bold, wrap);
}

}  // namespace

// ---------------------------------------------------------------- canvas

SkillCanvas::SkillCanvas(const Player& p, const SkillTreeLayout& layout, const std::set<std::string>& unlocked,
                         QScrollArea* view, QWidget* parent)
    : QWidget(parent), p_(p), layout_(layout), unlocked_(unlocked), view_(view), scroll_fix_(new QTimer(this)) {
    // With mouse tracking off, Qt delivers move events only while a button is held, which is all
    // the drag code needs. The canvas starts at the layout's size for the initial zoom.
    setObjectName("skill_canvas");
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(false);
    resize(zoomed_size());
    // The single-shot timer applies fix_scroll_, the scroll position computed by zoom_by, 20 ms
    // after the latest wheel step.
    scroll_fix_->setSingleShot(true);
    scroll_fix_->setInterval(20);
    connect(scroll_fix_, &QTimer::timeout, this, guarded("skill canvas scroll", [this] {
                view_->horizontalScrollBar()->setValue(fix_scroll_.x());
                view_->verticalScrollBar()->setValue(fix_scroll_.y());
            }));
    // The filter watches the viewport, not the canvas, so resizing the view reaches
    // fit_view_width.
    view_->viewport()->installEventFilter(this);
}

QSize SkillCanvas::zoomed_size() const { return {z_int(layout_.width, zoom_), z_int(layout_.height, zoom_)}; }

// Chooses a zoom that fits the first branch's right edge plus the left margin into the view. For
// example, a view 700 wide with needs of 1000 gives 0.70; a 1200-wide view gives 1.2, clamped to
// 1.0; a 300-wide view gives 0.3, clamped to 0.5. Once the user has zoomed with the wheel, this
// does nothing.
void SkillCanvas::fit_view_width(int view_width) {
    if (wheeled_ || layout_.branches.empty() || view_width <= 0) return;
    const BranchExtent& first = layout_.branches.front();
    const double needs = first.x + first.width + M::left;
    // In whole hundredths, as the wheel's steps are.
    const double fit = std::clamp(std::floor(view_width / needs * 100) / 100, 0.5, 1.0);
    // An unchanged zoom skips the resize and the repaint.
    if (fit == zoom_) return;
    zoom_ = fit;
    resize(zoomed_size());
    update();
}

bool SkillCanvas::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->viewport() && event->type() == QEvent::Resize)
        guard("skill canvas fit", [this] { fit_view_width(view_->viewport()->width()); });
    return QWidget::eventFilter(watched, event);
}

void SkillCanvas::select(const std::string& id) {
    selected_ = id;
    update();
}

void SkillCanvas::paintEvent(QPaintEvent* event) {
    guard("skill canvas paint", [this, event] {
        QPainter g(this);
        g.setRenderHint(QPainter::Antialiasing);
        paint(g, event->rect());
    });
}

// Paints in layers: the background, the branch divider lines and titles, the edges, and finally
// the nodes on top of the edges.
void SkillCanvas::paint(QPainter& g, const QRect& area) {
    const CareerLooks& k = career_looks();
    const double z = zoom_;
    g.fillRect(rect(), QColor(k.CANVAS_BG));

    for (const BranchExtent& b : layout_.branches) {
        const QColor c = branch_colour(b.ast);
        g.setPen(QPen(alpha(c, 30), 1));
        // Each branch's divider sits 40 layout units left of the branch column.
        const int x = z_int(b.x - 40, z);
        g.drawLine(x, 0, x, height());
        g.setPen(alpha(branch_colour(b.ast, true), 230));
        // Title fonts never go below 9 points; at zoom 0.5, 12 scales to 6 and is raised to 9.
        g.setFont(family_font(std::max(9, z_int(12, z)), true));
        const int cx = z_int(b.x + b.width / 2.0, z);
        // The title box is 200 px wide, centred on the middle of the branch column.
        g.drawText(QRect(cx - 100, z_int(8, z), 200, z_int(30, z)), Qt::AlignCenter, branch_name(b.ast));
    }

    auto draw_path = [&](const std::vector<CanvasPoint>& pts) {
        // The path starts at the first point, so skill_edge_path must return at least one.
        QPainterPath path(QPointF(pts[0].x, pts[0].y));
        for (size_t i = 1; i < pts.size(); ++i) path.lineTo(pts[i].x, pts[i].y);
        g.setBrush(Qt::NoBrush);
        g.drawPath(path);
    };
    for (const PlacedSkill& n : layout_.nodes) {
        const bool done = unlocked_.count(n.skill->id) > 0;
        const QColor c = branch_colour(n.skill->ast);
        // A required edge is solid and thicker at full alpha when both of its ends are unlocked;
        // otherwise it is dashed and faint.
        for (const std::string& req : n.skill->required) {
            const PlacedSkill* from = layout_.find(req);
            // A requirement that is not placed in the layout draws no edge.
            if (!from) continue;
            const bool both = done && unlocked_.count(req);
            QPen pen(alpha(c, both ? 255 : 120), both ? std::max(2, z_int(3, z)) : std::max(1, z_int(2, z)));
            pen.setStyle(both ? Qt::SolidLine : Qt::DashLine);
            g.setPen(pen);
            draw_path(skill_edge_path(*from, n, false, z));
        }
        // requires_also edges are always dashed and use the cross-edge colour rather than the
        // branch colour.
        for (const std::string& req : n.skill->requires_also) {
            const PlacedSkill* from = layout_.find(req);
            if (!from) continue;
            const bool both = done && unlocked_.count(req);
            QPen pen(alpha(QColor(k.CROSS_EDGE), both ? 200 : 100),
                     both ? std::max(2, z_int(2, z)) : std::max(1, z_int(1, z)));
            pen.setStyle(Qt::DashLine);
            g.setPen(pen);
            draw_path(skill_edge_path(*from, n, true, z));
        }
    }

    const QFont name_font = family_font(std::max(9, z_int(11, z)), true);
    const QFont cost_font = family_font(std::max(8, z_int(9, z)), false);
    QFont star_font("Arial");
    star_font.setPointSize(std::max(7, z_int(10, z)));
    for (const PlacedSkill& n : layout_.nodes) {
        const SkillDef& s = *n.skill;
        const QColor c = branch_colour(s.ast);
        const bool done = unlocked_.count(s.id) > 0;
        const bool selected = s.id == selected_;
        // A skill is open when it is not yet unlocked and nothing refuses it; open nodes get a
        // faint fill and a half-strength frame.
        const bool open = !done && unlockable(p_, s.id);
        const QRect box(z_int(n.x, z), z_int(n.y, z), z_int(M::node_w, z), z_int(M::node_h, z));
        // Only the part of the map in view is painted; its texts are the
        // cost of a repaint.
        if (!box.adjusted(-6, -6, 6, 6).intersects(area)) continue;
        // Legendary nodes get rounder corners, and the selection halo grows by 2 on top of that.
        const int radius = s.legendary ? 6 : 4;
        if (selected) {
            g.setPen(QPen(alpha(c, 40), 4));
            g.setBrush(Qt::NoBrush);
            g.drawRoundedRect(box.adjusted(-3, -3, 3, 3), radius + 2, radius + 2);
        }
        g.setBrush(done ? alpha(c, 100) : open ? alpha(c, 30) : QColor(k.NODE_BG));
        QPen frame;
        // Frame precedence: an unlocked legendary node first, then the selected node, then
        // unlocked, then open, then the plain frame.
        if (s.legendary && done) frame = QPen(QColor(k.LEGENDARY), 2);
        else if (selected) frame = QPen(QColor(k.NODE_SELECTED), 2);
        else if (done) frame = QPen(c, 2);
        else if (open) frame = QPen(alpha(c, 160), 1);
        else frame = QPen(QColor(k.NODE_FRAME), 1);
        g.setPen(frame);
        g.drawRoundedRect(box, radius, radius);
        if (s.legendary) {
            g.setPen(QColor(done ? k.LEGENDARY : k.LEGENDARY_DIM));
            g.setFont(star_font);
            g.drawText(QPoint(box.x() + 4, box.y() + z_int(14, z)), QString::fromUtf8("★"));
        }
        g.setPen(QColor(done || open ? pal().WHITE : k.NODE_NAME_DIM));
        g.setFont(name_font);
        const QRect name_box(box.x() + z_int(6, z), box.y() + z_int(4, z), box.width() - 2 * z_int(6, z),
                             box.height() - z_int(22, z));
        // Clipped to its box, never wrapped.
        g.drawText(name_box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   q(s.name()).remove(QString::fromUtf8("★ ")));
        g.setPen(QColor(done ? k.COST_DONE : open ? k.COST_OPEN : k.COST_DIM));
        g.setFont(cost_font);
        // The cost text sits in a 16-unit strip 2 units above the node's bottom edge, inset 6 from
        // the right.
        const QRect cost_box(box.x(), box.bottom() + 1 - z_int(2, z) - z_int(16, z), box.width() - z_int(6, z),
                             z_int(16, z));
        g.drawText(cost_box, Qt::AlignRight | Qt::AlignVCenter,
                   done ? QString::fromUtf8("✓") : QString::number(s.cost) + " SP");
    }
}

// Records the global press point and both scroll values. The drag measures from the global point,
// so the canvas moving under the pointer while it scrolls does not change the offset.
void SkillCanvas::mousePressEvent(QMouseEvent* event) {
    guard("skill canvas press", [&] {
        if (event->button() != Qt::LeftButton) return;
        pressed_ = true;
        moved_ = false;
        press_at_ = event->globalPosition().toPoint();
        press_scroll_ = {view_->horizontalScrollBar()->value(), view_->verticalScrollBar()->value()};
        setCursor(Qt::ClosedHandCursor);
    });
}

void SkillCanvas::mouseMoveEvent(QMouseEvent* event) {
    guard("skill canvas move", [&] {
        if (!pressed_) return;
        const QPoint d = event->globalPosition().toPoint() - press_at_;
        // A move of more than 3 px on either axis turns the press into a drag. A press that moves
        // (2, 2) still counts as a click.
        if (std::abs(d.x()) > 3 || std::abs(d.y()) > 3) moved_ = true;
        // The view scrolls opposite to the pointer, so the map follows the hand.
        view_->horizontalScrollBar()->setValue(press_scroll_.x() - d.x());
        view_->verticalScrollBar()->setValue(press_scroll_.y() - d.y());
    });
}

void SkillCanvas::mouseReleaseEvent(QMouseEvent* event) {
    guard("skill canvas release", [&] {
        if (event->button() != Qt::LeftButton) return;
        setCursor(Qt::PointingHandCursor);
        // Only a press that began on the canvas and never became a drag counts as a click;
        // releasing always ends the press.
        const bool click = pressed_ && !moved_;
        pressed_ = false;
        if (!click) return;
        const QPoint at = event->position().toPoint();
        // The hit test uses the release point in canvas coordinates and the current zoom. A click
        // on empty space selects nothing.
        if (const SkillDef* hit = skill_node_at(layout_, at.x(), at.y(), zoom_)) {
            select(hit->id);
            Q_EMIT skill_clicked(q(hit->id));
        }
    });
}

void SkillCanvas::wheelEvent(QWheelEvent* event) {
    event->accept();  // the wheel zooms; it never scrolls the view
    // Only the vertical wheel angle is passed on, so horizontal wheel input does not change the
    // zoom.
    guard("skill canvas wheel", [&] { zoom_by(event->angleDelta().y(), event->position()); });
}

void SkillCanvas::zoom_by(int angle, QPointF at) {
    const double next = skilltree_zoom_step(zoom_, angle);
    if (next == zoom_) return;
    // From here on, fit_view_width leaves the zoom to the user.
    wheeled_ = true;
    const double k = next / zoom_;
    const QPoint s(view_->horizontalScrollBar()->value(), view_->verticalScrollBar()->value());
    const QPointF v = at - QPointF(s);  // the pointer within the visible area
    zoom_ = next;
    resize(zoomed_size());
    // Stopping and restarting the timer keeps only the latest wheel step's target, which is
    // applied 20 ms later rather than at once.
    scroll_fix_->stop();
    fix_scroll_ = QPoint(static_cast<int>(trunc_toward_zero((s.x() + v.x()) * k - v.x())),
                         static_cast<int>(trunc_toward_zero((s.y() + v.y()) * k - v.y())));
    scroll_fix_->start();
    update();
}

// ---------------------------------------------------------------- page

SkilltreeTab::SkilltreeTab(Player& p, GameState&, PageContext& app, QWidget* parent)
    : BgWidget(parent),
      p_(p),
      app_(app),
      layout_(build_skilltree_layout(SKILLS())),
      unlocked_(p.skill_tree_unlocked.begin(), p.skill_tree_unlocked.end()) {
    // layout_ and unlocked_ are built in the initialiser list before the canvas receives
    // references to them; unlocked_ is a set made from the player's list of unlocked skills.
    setObjectName("skilltree_tab");
    const CareerLooks& k = career_looks();
    QVBoxLayout* lay = page_column(this, 10, 6);
    lay->setContentsMargins(10, 8, 10, 8);

    auto* head = new QHBoxLayout;
    head->addWidget(make_label(tq("skilltree_title"), k.SKILL_TITLE, 17, true, false));
    head->addStretch();
    points_ = make_label(points_text(), k.SKILL_POINTS, 13, true, false);
    points_->setObjectName("skill_points");
    head->addWidget(points_);
    lay->addLayout(head);
    log_ = make_label(log_text(), k.SKILL_DIM, 10);
    log_->setObjectName("skill_point_log");
    // The log line is hidden while the player has no point log.
    log_->setVisible(!p.skill_point_log.empty());
    lay->addWidget(log_);
    lay->addWidget(make_sep(k.SKILL_TITLE));

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* view = new QScrollArea;
    view->setObjectName("skill_view");
    set_kind(view, "skill_view");
    // A non-resizable scroll area leaves the canvas at its zoomed size, so a canvas larger than
    // the view scrolls.
    view->setWidgetResizable(false);
    canvas_ = new SkillCanvas(p_, layout_, unlocked_, view);
    view->setWidget(canvas_);
    connect(canvas_, &SkillCanvas::skill_clicked, this,
            guarded("skill detail", [this](const QString& id) { show_detail(id.toStdString()); }));
    row->addWidget(view, 3);
    panel_ = card("skill_detail");
    panel_->setFixedWidth(260);
    auto* panel_lay = new QVBoxLayout(panel_);
    panel_lay->setContentsMargins(0, 0, 0, 0);
    row->addWidget(panel_);
    lay->addLayout(row, 1);
    // Needs panel_ and its layout from the lines above, because fresh_panel adds the body to that
    // layout.
    show_empty_detail();

    auto* legend = new QHBoxLayout;
    for (const std::string& ast : SKILLTREE_BRANCHES()) {
        const QColor c = branch_colour(ast, true);
        const auto [done, total] = branch_counts(layout_, unlocked_, ast);
        legend->addWidget(coloured(QString::fromUtf8("●"), c, 13, false, false));
        QLabel* count = coloured(branch_name(ast) + " " + QString("%1/%2").arg(done).arg(total), c, 11, false, false);
        count->setObjectName(q("legend_" + ast));
        // The legend labels are kept by branch so that refresh_counts can rewrite them after an
        // unlock.
        legend_[ast] = count;
        legend->addWidget(count);
        legend->addSpacing(12);
    }
    legend->addStretch();
    legend->addWidget(make_label(tq("st_legend_controls"), k.SKILL_DIM, 10, false, false));
    lay->addLayout(legend);
}

int SkilltreeTab::get_sp() const { return calc_skill_points(p_); }

QString SkilltreeTab::log_text() const {
    const auto& log = p_.skill_point_log;
    QStringList last;
    // Shows at most the last four log entries, oldest first; with six entries, these are indices 2
    // to 5.
    for (size_t i = log.size() > 4 ? log.size() - 4 : 0; i < log.size(); ++i) last << q(skill_log_line_now(log[i]));
    return last.join("  ");
}

void SkilltreeTab::refresh_counts() {
    points_->setText(points_text());
    log_->setText(log_text());
    log_->setVisible(!p_.skill_point_log.empty());
    for (const auto& [ast, label] : legend_) {
        const auto [done, total] = branch_counts(layout_, unlocked_, ast);
        label->setText(branch_name(ast) + " " + QString("%1/%2").arg(done).arg(total));
    }
}

QString SkilltreeTab::points_text() const {
    return tq("st_available",
              {{"sp", get_sp()}, {"earned", p_.skill_points_earned}, {"spent", p_.skill_points_spent}});
}

// The panel's contents live in one body widget that a new view replaces; a
// replaced body leaves the tree at once, so no stale button can be found.
QVBoxLayout* SkilltreeTab::fresh_panel() {
    if (panel_body_) {
        panel_body_->hide();
        // Removing the parent takes the old body out of the panel at once, while deleteLater frees
        // it only after the current event. That matters when the click that triggers this came
        // from a button inside the old body.
        panel_body_->setParent(nullptr);
        panel_body_->deleteLater();
    }
    panel_body_ = new QWidget;
    panel_body_->setObjectName("skill_detail_body");
    set_kind(panel_body_, "transparent");
    panel_->layout()->addWidget(panel_body_);
    panel_body_->show();  // a layout shows a late child only on the next turn of the event loop
    auto* col = new QVBoxLayout(panel_body_);
    col->setContentsMargins(14, 14, 14, 14);
    col->setSpacing(8);
    return col;
}

void SkilltreeTab::show_empty_detail() {
    const CareerLooks& k = career_looks();
    QVBoxLayout* col = fresh_panel();
    col->addWidget(make_label(tq("skilltree_title"), k.SKILL_TITLE, 14, true));
    col->addWidget(make_sep(k.SKILL_TITLE));
    col->addWidget(make_label(tq("st_click_skill"), k.SKILL_DIM, 12));
    col->addStretch();
    col->addWidget(make_sep());
    col->addWidget(make_label(tq("st_legendary"), k.LEGENDARY, 11));
    col->addWidget(make_label(tq("skilltree_points_abbr"), k.SKILL_HEADING, 11));
    for (const std::string& ast : SKILLTREE_BRANCHES()) {
        const QColor c = branch_colour(ast, true);
        const auto [done, total] = branch_counts(layout_, unlocked_, ast);
        auto* r = new QHBoxLayout;
        r->addWidget(coloured(QString::fromUtf8("●"), c, 12, false, false));
        r->addWidget(coloured(tq("st_cat_" + ast), c, 11, false, false), 1);
        r->addWidget(coloured(QString("%1/%2").arg(done).arg(total), c, 11, false, false));
        col->addLayout(r);
    }
}

// Rebuilds the panel for one skill. An unknown id returns early and leaves the panel as it was.
void SkilltreeTab::show_detail(const std::string& skill_id) {
    const SkillDef* s = find_skill(skill_id);
    if (!s) return;
    const ThemePalette& c = pal();
    const CareerLooks& k = career_looks();
    const QColor colour = branch_colour(s->ast, true);
    const bool done = unlocked_.count(s->id) > 0;
    // A refusal that tests true means unlocking is refused, and its text explains why.
    const Refusal why = can_unlock(p_, s->id);
    QVBoxLayout* col = fresh_panel();
    QLabel* name = coloured(q(s->name()), colour, 15, true);
    name->setObjectName("skill_name");
    col->addWidget(name);
    col->addWidget(make_label(branch_name(s->ast), k.SKILL_DIM, 11));
    col->addWidget(make_sep(colour.name()));
    col->addWidget(make_label(q(s->desc()), k.SKILL_DESC, 12));
    col->addWidget(make_sep());
    // An unlocked skill shows a green "unlocked" line; otherwise the cost is shown with the
    // current points, in the locked colour when refused and yellow when not.
    QLabel* cost = done ? make_label(tq("st_unlocked"), c.GREEN, 13, true)
                        : make_label(tq("st_cost_sp", {{"cost", s->cost}, {"avail", get_sp()}}),
                                     why ? k.SKILL_COST_LOCKED : c.YELLOW, 13);
    cost->setObjectName("skill_cost");
    col->addWidget(cost);

    std::vector<QLabel*> effect_lines;
    // A boolean effect is listed by its raw key only when true. A float is listed as a percentage,
    // so 0.15 reads "+15%" in green and -0.1 reads "-10%" in red. Integer and other values are not
    // listed.
    for (const auto& [key, value] : s->effect.items()) {
        if (value.is_boolean()) {
            if (value.get<bool>()) effect_lines.push_back(make_label("  · " + q(key), c.GREEN, 11));
        } else if (value.is_number_float()) {
            const double v = value.get<double>();
            const QString pct = QString::number(round_half_even_int(v * 100)) + "%";
            effect_lines.push_back(
                make_label("  · " + effect_label(key) + ": " + (v > 0 ? "+" : "") + pct, v > 0 ? c.GREEN : c.RED, 11));
        }
    }
    if (!effect_lines.empty()) {
        col->addWidget(make_sep());
        col->addWidget(make_label(tq("shop_effects"), k.SKILL_HEADING, 11, true));
        for (size_t i = 0; i < effect_lines.size(); ++i) {
            // Effect labels are numbered after filtering, so the object names have no gaps.
            effect_lines[i]->setObjectName(QString("skill_effect_%1").arg(i));
            col->addWidget(effect_lines[i]);
        }
    }
    if (!s->required.empty()) {
        col->addWidget(make_sep());
        col->addWidget(make_label(tq("skilltree_requires"), k.SKILL_HEADING, 11, true));
        // Only the skill's required list appears here, not requires_also. A requirement that
        // find_skill cannot resolve is skipped.
        for (const std::string& req : s->required) {
            const SkillDef* r = find_skill(req);
            if (!r) continue;
            const bool have = unlocked_.count(req) > 0;
            col->addWidget(make_label(QString("  %1 %2").arg(have ? QString::fromUtf8("✓") : QString::fromUtf8("○"),
                                                              q(r->name())),
                                      have ? c.GREEN : k.SKILL_REQ_MISSING, 11));
        }
    }
    // The button appears only for a skill that is not unlocked and not refused. A refused skill
    // shows the refusal instead, and an unlocked skill with no refusal shows neither.
    if (!done && !why) {
        auto* btn = new QPushButton(btn_text(tq("unlock_cost", {{"cost", s->cost}})));
        btn->setObjectName("unlock_btn");
        set_kind(btn, "unlock");
        btn->setCursor(Qt::PointingHandCursor);
        const std::string id = s->id;
        // The id is captured by value, so the click handler does not depend on the SkillDef
        // pointer s.
        connect(btn, &QPushButton::clicked, this, guarded("skill unlock", [this, id] { unlock(id); }));
        col->addWidget(btn);
    } else if (why) {
        QLabel* reason = make_label(QString::fromUtf8("✗ ") + q(why->text()), c.RED, 11);
        reason->setObjectName("unlock_reason");
        col->addWidget(reason);
    }
    col->addStretch();
}

// Once unlock_skill reports done, inserting the id into unlocked_ is what the canvas paints as
// unlocked. The counts, the canvas and the panel are then refreshed, and show_detail shows the
// skill's new state without the button.
void SkilltreeTab::unlock(const std::string& skill_id) {
    const Outcome out = unlock_skill(p_, skill_id);
    show_outcome(app_, out);
    if (out.done) {
        unlocked_.insert(skill_id);
        refresh_counts();
        canvas_->update();
        show_detail(skill_id);
    }
    // The top bar is updated whether or not the unlock succeeded.
    app_.update_topbar();
}

BgWidget* make_skilltree_tab(Player& p, GameState& gs, PageContext& app) {
    // The page is parented to the app's page home.
    return new SkilltreeTab(p, gs, app, app.page_home());
}

}  // namespace tv::ui
