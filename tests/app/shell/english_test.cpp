// An English game shows no German. Every page of a game some weeks in and
// every dialog of the window is opened in English; each text a player can
// see there (labels, buttons, lists, tabs, tool tips, window titles) must
// not be the German text of a key whose English text differs, nor hold a
// letter only German has. A failure names the place and the widget.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextDocumentFragment>

#include <algorithm>
#include <map>
#include <set>

#include "app/frame/page_table.hpp"
#include "core/base/json_io.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"
#include "core/content/world_venues.hpp"
#include "every_screen.hpp"
#include "start_support.hpp"

using namespace tv;
using namespace tv::ui;

namespace {

// The German texts that an English game must not show: the German text of
// a key whose English differs, unless some key says it in English too
// ("Social Media" is the English of one key and the German of another).
std::set<QString> german_only_texts() {
    const Json de = read_json_file(assets_dir() / "lang" / "de.json", Json::object());
    const Json en = read_json_file(assets_dir() / "lang" / "en.json", Json::object());
    auto text = [](const Json& v) { return v.is_string() ? QString::fromStdString(v.get<std::string>()).trimmed() : QString(); };
    std::set<QString> english;
    for (const Json& v : en) english.insert(text(v));
    std::set<QString> out;
    for (auto it = de.begin(); it != de.end(); ++it) {
        const QString german = text(it.value());
        if (!german.isEmpty() && !english.count(german)) out.insert(german);
    }
    return out;
}

QString widget_name(const QWidget* w) {
    QStringList chain;
    for (const QWidget* at = w; at && chain.size() < 3; at = at->parentWidget())
        chain.prepend(at->objectName().isEmpty() ? QString(at->metaObject()->className()) : at->objectName());
    return chain.join("/");
}

// Places and clubs keep their own names in every language ("München",
// "Rote Sonne München"): their letters are no German left in the game.
std::vector<QString> proper_names() {
    std::vector<QString> names;
    for (const WorldCity& c : WORLD_CITIES()) names.push_back(QString::fromStdString(c.name));
    for (const auto& [city, clubs] : WORLD_CLUBS().items())
        for (const Json& club : clubs)
            if (club.contains("name") && club["name"].is_string())
                names.push_back(QString::fromStdString(club["name"].get<std::string>()));
    // The longest first, so a club named after its city goes as a whole.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return names;
}

class GermanFinder {
public:
    GermanFinder() : german_(german_only_texts()), names_(proper_names()) {}

    // Every visible text of `root` and what it holds.
    void check(QWidget* root, const QString& place) {
        QList<QWidget*> all = root->findChildren<QWidget*>();
        all.prepend(root);
        for (QWidget* w : all) {
            if (w != root && !w->isVisibleTo(root)) continue;
            if (auto* l = qobject_cast<QLabel*>(w))
                look(w, place, l->textFormat() == Qt::PlainText ? l->text() : QTextDocumentFragment::fromHtml(l->text()).toPlainText());
            else if (auto* b = qobject_cast<QAbstractButton*>(w))
                look(w, place, b->text());
            else if (auto* g = qobject_cast<QGroupBox*>(w))
                look(w, place, g->title());
            else if (auto* e = qobject_cast<QLineEdit*>(w))
                look(w, place, e->placeholderText());
            else if (auto* c = qobject_cast<QComboBox*>(w))
                for (int i = 0; i < c->count(); ++i) look(w, place, c->itemText(i));
            else if (auto* t = qobject_cast<QTabBar*>(w))
                for (int i = 0; i < t->count(); ++i) look(w, place, t->tabText(i));
            else if (auto* list = qobject_cast<QListWidget*>(w))
                for (int i = 0; i < list->count(); ++i) look(w, place, list->item(i)->text());
            look(w, place, w->toolTip());
            if (w->isWindow()) look(w, place, w->windowTitle());
        }
        ++places_;
    }

    std::vector<std::string> found;
    int places() const { return places_; }

private:
    void look(QWidget* w, const QString& place, const QString& text) {
        static const QRegularExpression letters("[äöüßÄÖÜ]");
        if (text.trimmed().isEmpty()) return;
        QString common = text;
        for (const QString& name : names_) common.remove(name);
        bool german = common.contains(letters) || german_.count(text.trimmed()) > 0;
        for (const QString& line : text.split('\n')) german = german || german_.count(line.trimmed()) > 0;
        if (!german) return;
        const std::string entry = (place + ": " + widget_name(w) + ": \"" + text + "\"").toStdString();
        if (seen_.insert(entry).second) found.push_back(entry);
    }
    std::set<QString> german_;
    std::vector<QString> names_;
    std::set<std::string> seen_;
    int places_ = 0;
};

}  // namespace

TEST(English, NoPageOrDialogShowsGerman) {
    tvstart::fresh_start();
    load_language("en");
    auto w = tvstart::game_some_weeks_in();
    GermanFinder finder;
    tvstart::visit_every_screen(*w, [&](QWidget* screen, const QString& place) { finder.check(screen, place); });
    EXPECT_GT(finder.places(), int(page_rows().size()) + 15);
    std::string all;
    for (const std::string& f : finder.found) all += "  " + f + "\n";
    EXPECT_TRUE(finder.found.empty()) << finder.found.size() << " German texts in the English game:\n" << all;
}
