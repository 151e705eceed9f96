// The press page: up to three articles about the player's career and the
// game's news feed, newest first.

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

#include "app/career/growth_pages.hpp"
#include "app/frame/bg_widget.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/theme.hpp"
#include "core/content/venues.hpp"
#include "core/game/game_state.hpp"
#include "core/game/press.hpp"

namespace tv::ui {

namespace {

std::string news_accent(const std::string& type) {
    return type == "good" ? "GREEN" : type == "bad" ? "RED" : "GRAY3";
}

// A keyed entry is translated anew (the language may have changed since),
// with its player in front (unless the text names them), a user's club or a translated venue in its
// values named anew; a line of pieces reads in the current language as a
// plain one would; a plain one shows its stored text. The week stands
// beside the line (news_card), so the line does not say it again; only an
// entry without a week number keeps its stored week in front.
QString news_text(const NewsEntry& e) {
    if (!e.text_key) return q(e.text);
    if (*e.text_key == "news_parts" && e.text_params.is_object() && e.text_params.contains("parts"))
        return q(stored_text(e.text_params["parts"]));
    QString s;
    if (e.week <= 0 && !e.week_str.empty()) s = q(e.week_str) + " ";
    TParams params = params_from_json(e.text_params);
    for (auto& [name, value] : params)
        if (const auto* text = std::get_if<std::string>(&value.get())) value = TValue(name_now(*text));
    const QString body = tq(*e.text_key, params);
    // A text that names its player already is not preceded by the name again.
    if (e.player && !body.contains(q(*e.player))) s += q(*e.player) + " ";
    return s + body;
}

QWidget* article_card(const PressArticle& a, size_t i) {
    const ThemePalette& c = pal();
    QFrame* f = card(QString("article_%1").arg(i), "stripe", "press");
    auto* col = new QVBoxLayout(f);
    col->setContentsMargins(14, 10, 14, 10);
    col->setSpacing(4);
    QLabel* head = make_label(q(a.headline), c.WHITE, 13, true);
    head->setObjectName(QString("headline_%1").arg(i));
    col->addWidget(head);
    col->addWidget(make_label(q(a.text), c.GRAY3, 11));
    col->addWidget(make_label(q(a.source) + tq("press_week_suffix", {{"week", a.week}}), c.GRAY, 10));
    return f;
}

void news_card(LazyList* list, const NewsEntry& e, size_t i) {
    const ThemePalette& c = pal();
    const std::string accent = news_accent(e.type);
    QFrame* f = card(QString("news_%1").arg(i), "edge_card");
    set_accent(f, accent);
    list->place(f);
    auto* row = new QHBoxLayout(f);
    row->setContentsMargins(10, 5, 10, 5);
    QLabel* text = make_label(news_text(e), colour_named(accent), 12);
    text->setObjectName(QString("news_text_%1").arg(i));
    row->addWidget(text, 1);
    // Weeks start at 1: an entry read from a plain line has none.
    if (e.week > 0) row->addWidget(make_label("W" + QString::number(e.week), c.GRAY, 11, false, false));
}

}  // namespace

BgWidget* make_presse_tab(Player& p, GameState& gs, PageContext& app) {
    const ThemePalette& c = pal();
    auto* page = new BgWidget(app.page_home());
    page->setObjectName("presse_tab");
    QVBoxLayout* lay = page_column(page, 16, 10);
    lay->setContentsMargins(16, 14, 16, 14);
    lay->addWidget(make_label(tq("presse_title"), c.YELLOW, 18, true));
    lay->addWidget(make_sep(c.YELLOW));
    const std::vector<PressArticle> articles = _generate_press_articles(p, gs);
    if (!articles.empty()) {
        lay->addWidget(make_label(tq("presse_current"), c.CYAN, 13, true));
        for (size_t i = 0; i < articles.size(); ++i) lay->addWidget(article_card(articles[i], i));
        lay->addWidget(make_sep());
    }
    lay->addWidget(make_label(tq("presse_news"), c.GRAY2, 13, true));
    if (gs.news_feed.empty()) {
        lay->addWidget(make_label(tq("presse_no_news"), c.GRAY3, 13));
        lay->addStretch();
        return page;
    }
    auto* list = new LazyList;
    const auto& feed = gs.news_feed;
    const size_t shown = std::min<size_t>(40, feed.size());
    list->set_rows(shown, [list, &feed](size_t i) { news_card(list, feed[feed.size() - 1 - i], i); }, 12);
    lay->addWidget(list, 1);
    return page;
}

}  // namespace tv::ui
