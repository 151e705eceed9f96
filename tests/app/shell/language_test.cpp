// Each language shows only itself. A career played for a year, with the
// user's own gear, software, event, style and club, is opened in one
// language: every page (each of its sub-tabs), every dialog of the window,
// the start screens and the content editor with its record dialog are
// built, and each text a player can see there (labels, buttons, lists,
// tables, tabs, tool tips, window titles) is looked at. The language is
// then switched on the settings page, without a restart, and everything is
// built and looked at again. A text fails when it holds a word only the
// other language's texts have, is a whole text only the other language has,
// is one of the user's texts of the other language, or, in English, has a
// letter only German writes. Words a language's own file could hold by
// mistake (an English text left in the German file) are caught by lists of
// words and phrases of one language only. Numbers and money must take the
// language's form: no decimal point in German, no decimal comma in English,
// no "EUR" written out. What a widget paints itself is read from its paint
// calls. Names of places, clubs, rivals, labels and tracks are the same in
// both languages and are left out. A failure names the place and the widget.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPlainTextEdit>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <algorithm>
#include <set>
#include <utility>

#include "app/editor/editor_window.hpp"
#include "app/label/artist_negotiation_dialog.hpp"
#include "app/start/save_dialogs.hpp"
#include "app/studio/production_session.hpp"
#include "core/game/label_actions.hpp"
#include "app/frame/eula_dialog.hpp"
#include "app/frame/exit_dialog.hpp"
#include "app/frame/page_table.hpp"
#include "app/frame/qt_language.hpp"
#include "app/frame/tutorial_dialog.hpp"
#include "app/start/credits_dialog.hpp"
#include "app/start/scanner_dialog.hpp"
#include "app/start/setup_dialog.hpp"
#include "app/start/start_menu.hpp"
#include "core/base/json_io.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"
#include "core/career/label.hpp"
#include "core/career/event_planner.hpp"
#include "core/content/genres.hpp"
#include "app/frame/publisher.hpp"
#include "core/content/catalogs.hpp"
#include "core/content/names.hpp"
#include "core/content/venues.hpp"
#include "core/content/stages.hpp"
#include "core/game/press.hpp"
#include "core/growth/network.hpp"
#include "core/content/world_venues.hpp"
#include "core/game/calendar.hpp"
#include "core/growth/tutorial.hpp"
#include "every_screen.hpp"
#include "played_career.hpp"
#include "start_support.hpp"

using namespace tv;
using namespace tv::ui;

namespace {

// What only one language says: its whole texts and its words (three letters
// and more, placeholders left out) that no text of the other language has,
// and phrases.
struct OnlyIn {
    std::set<QString> texts;
    std::set<QString> words;
    std::vector<QString> phrases;
};

// Words and phrases of one language that the other never uses. The words
// found by comparing the two files miss a text left untranslated in a file
// (it is then in both); these lists do not. Loanwords both languages use
// ("Gig", "Label", "Stage", "Score", "House" as a style) are not in them.
struct OneLanguage {
    std::vector<const char*> words;
    std::vector<const char*> phrases;
};

const OneLanguage& only_english() {
    static const OneLanguage lists{
        {"the", "and", "with", "your", "you", "this", "that", "from", "have", "first", "one", "year", "week", "weeks",
         "played", "reached", "tree", "tap", "taps", "hero", "advance", "recouped", "seasoned", "respected", "legend",
         "million", "touring", "money", "moves", "residencies", "artist", "virality"},
        {"stage up", "skill tree", "house party", "club name", "on tour", "first gig", "local hero", "[space]"}};
    return lists;
}

const OneLanguage& only_german() {
    static const OneLanguage lists{
        {"und", "der", "das", "mit", "für", "nicht", "kein", "keine", "eigene", "eigenes", "verdient", "erreicht",
         "gespielt", "woche", "wochen", "abend", "spielstand", "stadt", "oder", "auch", "noch", "schon", "jetzt", "dein",
         "deine", "deinen", "ist", "sind", "wird", "werden", "bei", "nach", "über", "zum", "zur", "einen", "einer",
         "eine", "grafik", "kredit", "miete", "reise", "ausrüstung", "musik", "gelegenheit"},
        {"[leertaste]", "eigene grafik"}};
    return lists;
}

const OneLanguage& one_language(const std::string& code) { return code == "de" ? only_german() : only_english(); }

// The words of a text in lower case, leaving out what is no word of a
// language: addresses, file names and paths, ids ("club_bahnhof").
QStringList words_of(const QString& text) {
    static const QRegularExpression not_words(
        "\\S*://\\S*|\\S+\\.(game|com|org|png|jpg|json|mp4|mp3|qm|pdf)\\b|\\S*/\\S*/\\S*|\\S*_\\S*");
    QStringList out;
    QString word;
    for (const QChar c : QString(text).remove(not_words).remove('&') + ' ') {
        if (c.isLetter()) {
            word += c.toLower();
        } else {
            if (word.size() >= 3) out << word;
            word.clear();
        }
    }
    return out;
}

QString text_of(const Json& v) {
    static const QRegularExpression placeholder("\\{[^{}]*\\}");
    if (!v.is_string()) return {};
    return QString::fromStdString(v.get<std::string>()).remove(placeholder).trimmed();
}

// The texts of a language: its translation file and the user's texts in it.
std::vector<QString> texts_in(const std::string& code, const tvstart::CustomTexts& custom) {
    std::vector<QString> out;
    const Json file = read_json_file(assets_dir() / "lang" / (code + ".json"), Json::object());
    for (auto it = file.begin(); it != file.end(); ++it)
        if (it.key() != "_meta") out.push_back(text_of(it.value()));
    for (const QString& text : code == "de" ? custom.german : custom.english) out.push_back(text);
    return out;
}

OnlyIn only_in(const std::string& own, const std::string& other, const tvstart::CustomTexts& custom) {
    std::set<QString> their_texts, their_words;
    for (const QString& text : texts_in(other, custom)) {
        their_texts.insert(text);
        for (const QString& w : words_of(text)) their_words.insert(w);
    }
    OnlyIn out;
    for (const QString& text : texts_in(own, custom)) {
        if (!text.isEmpty() && !their_texts.count(text)) out.texts.insert(text);
        for (const QString& w : words_of(text))
            if (!their_words.count(w)) out.words.insert(w);
    }
    for (const char* w : one_language(own).words) out.words.insert(QString::fromUtf8(w));
    for (const char* ph : one_language(own).phrases) out.phrases.push_back(QString::fromUtf8(ph));
    return out;
}

// A number or an amount of money not in the form of `code`: a decimal point
// in German ("0.50", "×1.02"; "1.234" groups thousands, "26.06.2026" is a
// date), a decimal comma in English, the euro sign on the wrong side, or
// "EUR" written out. Versions ("1.2.3", "LGPL-2.1") are no amounts. Empty
// when fine.
QString number_form_fault(const QString& text, const std::string& code) {
    static const QRegularExpression version("\\d+\\.\\d+\\.\\d+|[A-Za-z]+-\\d+(\\.\\d+)+");
    static const QRegularExpression point("(?<![\\d.,])\\d+\\.\\d{1,2}(?![\\d.])");
    static const QRegularExpression comma("(?<![\\d.,])\\d+,\\d{1,2}(?![\\d,])");
    static const QRegularExpression sign_first("€-?\\d");
    static const QRegularExpression sign_after("\\d\\s?€");
    static const QRegularExpression eur("\\bEUR\\b");
    const QString t = QString(text).remove(version);
    if (t.contains(eur)) return "\"EUR\" written out";
    if (code == "de") {
        if (const auto m = point.match(t); m.hasMatch()) return "decimal point \"" + m.captured() + "\"";
        if (const auto m = sign_first.match(t); m.hasMatch()) return "English money \"" + m.captured() + "\"";
    } else {
        if (const auto m = comma.match(t); m.hasMatch()) return "decimal comma \"" + m.captured() + "\"";
        if (const auto m = sign_after.match(t); m.hasMatch()) return "German money \"" + m.captured() + "\"";
    }
    return {};
}

// A paint engine that keeps the texts drawn through it and draws nothing:
// what a widget paints itself (painted lists, maps, charts) becomes texts
// the finder can read.
class TextRecorder : public QPaintEngine {
public:
    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    QStringList texts;
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
    Type type() const override { return QPaintEngine::User; }
};

class TextDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine_; }
    QStringList take() { return std::exchange(engine_.texts, {}); }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
            case PdmHeight:
                return 4000;
            case PdmWidthMM:
            case PdmHeightMM:
                return 1000;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDepth:
                return 32;
            case PdmNumColors:
                return 1 << 24;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
            default:
                return 0;
        }
    }

private:
    mutable TextRecorder engine_;
};

// The texts `w` paints itself, its children left out. Only the game's own
// widgets paint texts of their own; Qt's are read through their properties.
QStringList painted_texts(QWidget* w) {
    const QWidget* owner = w;
    if (qobject_cast<QAbstractScrollArea*>(w->parentWidget()) &&
        static_cast<QAbstractScrollArea*>(w->parentWidget())->viewport() == w)
        owner = w->parentWidget();
    if (QString(owner->metaObject()->className()).startsWith('Q')) return {};
    if (qobject_cast<const QAbstractScrollArea*>(w)) return {};  // its viewport paints
    static TextDevice device;
    w->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    return device.take();
}

QString widget_name(const QWidget* w) {
    QStringList chain;
    for (const QWidget* at = w; at && chain.size() < 3; at = at->parentWidget())
        chain.prepend(at->objectName().isEmpty() ? QString(at->metaObject()->className()) : at->objectName());
    return chain.join("/");
}

// Names that read the same in both languages: places, clubs, venues,
// rivals, labels, tracks and their artists, styles, stages, support acts,
// gear and its ids, contacts' names, the languages' own names, the
// publisher, the background music and licences, the bar's "REP" the
// rules give both languages, and the game's own English names and captions
// (each piece of them between its values).
std::vector<QString> proper_names(const GameState& gs) {
    std::vector<QString> names;
    auto add = [&](const std::string& s) {
        if (!s.empty()) names.push_back(QString::fromStdString(s));
    };
    for (const Player& p : gs.players) {
        add(p.name);
        for (const Track& track : p.tracks) add(track.title);
        for (const LibraryTrack& record : p.music_library) {
            add(record.value("title", std::string()));
            add(record.value("artist", std::string()));
        }
        if (p.label_contract) add(p.label_contract->label_name);
        if (p.own_label) {
            add(p.own_label->name);
            for (const SignedArtist& a : p.own_label->artists) add(a.name);
        }
        for (const RemixOffer& r : p.remix_offers) {
            add(r.artist);
            add(r.label);
            add(r.track_name);
        }
    }
    for (const Json& v : VENUES()) add(v.value("name", std::string()));
    for (const std::string& outlet : PRESS_OUTLETS()) add(outlet);
    for (const auto* table : {&EQUIPMENT_CATALOG(), &SOFTWARE_CATALOG(), &DISTRIBUTOR_CATALOG()})
        for (const Json& row : *table) {
            add(row.value("id", std::string()));
            if (!row.contains("name_key")) add(row.value("name", std::string()));
        }
    for (const char* name : {kPublisherName, "Werkhof Nights", "Sunrise Set", "MIT", tvstart::kLongLabelName}) add(name);
    for (const WorldCity& c : WORLD_CITIES()) add(c.name);
    for (const auto& [city, clubs] : WORLD_CLUBS().items())
        for (const Json& club : clubs) add(club.value("name", std::string()));
    for (const std::string& n : AI_NAMES()) add(n);
    for (const std::string& n : TRACK_TITLES()) add(n);
    for (const LabelRosterEntry& l : LABEL_ROSTER()) add(l.name);
    for (const auto& [code, name] : LANGUAGES()) add(name);
    for (const std::string& n : get_all_genres()) add(n);
    for (const Stage& s : STAGES) add(std::string(s.name));
    for (const SupportAct& a : SUPPORT_ACTS()) add(a.name);
    for (const std::string& n : NPC_FIRST_NAMES()) add(n);
    for (const std::string& n : NPC_LAST_NAMES()) add(n);
    add("REP: ");
    static const QRegularExpression value("\\{[^{}]*\\}");
    for (const std::string& key : SAME_IN_EVERY_LANGUAGE())
        for (const QString& piece : QString::fromStdString(t_in("en", key)).split(value, Qt::SkipEmptyParts))
            if (!piece.trimmed().isEmpty()) add(piece.trimmed().toStdString());
    // The longest first, so a club named after its city goes as a whole.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return names;
}

class LanguageFinder {
public:
    // Looks for the other language in the game shown in `code`.
    LanguageFinder(const std::string& code, const tvstart::CustomTexts& custom, const GameState& gs)
        : code_(code), other_(only_in(code == "en" ? "de" : "en", code, custom)), names_(proper_names(gs)) {}

    // Every visible text of `root`, and of each sub-tab of the tab widgets
    // in it.
    void check(QWidget* root, const QString& place) {
        look_at(root, place);
        for (QTabWidget* tabs : root->findChildren<QTabWidget*>()) {
            if (!tabs->isVisibleTo(root)) continue;
            const int was = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (i == was) continue;
                tabs->setCurrentIndex(i);
                tvtest::flush_deletes();
                look_at(tabs->currentWidget(), place + " / " + tabs->tabText(i));
            }
            tabs->setCurrentIndex(was);
        }
        ++places_;
    }

    std::vector<std::string> found;
    int places() const { return places_; }

    std::string report() const {
        std::string all;
        for (const std::string& f : found) all += "  " + f + "\n";
        return std::to_string(found.size()) + " texts of the other language in the " + code_ + " game:\n" + all;
    }

private:
    void look_at(QWidget* root, const QString& place) {
        if (!root) return;
        QList<QWidget*> all = root->findChildren<QWidget*>();
        all.prepend(root);
        for (QWidget* w : all) {
            if (w != root && !w->isVisibleTo(root)) continue;
            if (auto* l = qobject_cast<QLabel*>(w))
                look(w, place, l->textFormat() == Qt::PlainText ? l->text() : QTextDocumentFragment::fromHtml(l->text()).toPlainText());
            else if (auto* b = qobject_cast<QAbstractButton*>(w))
                look(w, place, QString(b->text()).remove('&'));
            else if (auto* g = qobject_cast<QGroupBox*>(w))
                look(w, place, QString(g->title()).remove('&'));
            else if (auto* e = qobject_cast<QLineEdit*>(w)) {
                look(w, place, e->placeholderText());
                // What the game fills in and the player cannot change.
                if (e->isReadOnly()) look(w, place, e->text());
            } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
                look(w, place, spin->text());
            else if (auto* c = qobject_cast<QComboBox*>(w))
                for (int i = 0; i < c->count(); ++i) look(w, place, c->itemText(i));
            else if (auto* t = qobject_cast<QTabBar*>(w))
                for (int i = 0; i < t->count(); ++i) look(w, place, t->tabText(i));
            else if (auto* te = qobject_cast<QTextEdit*>(w))
                look(w, place, te->toPlainText());
            else if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
                look(w, place, pe->toPlainText());
            else if (auto* view = qobject_cast<QAbstractItemView*>(w))
                look_at_items(view, place);
            look(w, place, w->toolTip());
            if (w->isWindow()) look(w, place, w->windowTitle());
            for (const QString& painted : painted_texts(w)) look(w, place, painted);
        }
    }

    void look_at_items(QAbstractItemView* view, const QString& place) {
        const QAbstractItemModel* model = view->model();
        if (!model) return;
        const int rows = std::min(model->rowCount(), 60);
        for (int c = 0; c < model->columnCount(); ++c) {
            look(view, place, model->headerData(c, Qt::Horizontal).toString());
            for (int r = 0; r < rows; ++r) {
                look(view, place, model->index(r, c).data().toString());
                look(view, place, model->index(r, c).data(Qt::ToolTipRole).toString());
            }
        }
    }

    void look(QWidget* w, const QString& place, const QString& text) {
        static const QRegularExpression letters("[äöüßÄÖÜ]");
        if (text.trimmed().isEmpty()) return;
        // The file dialog is Qt's words, looked at in a test of their own; a
        // message box says the game's.
        if (qobject_cast<QFileDialog*>(w->window())) return;
        QString common = text;
        for (const QString& name : names_) common.remove(name);
        QString why;
        // Qt's own buttons of a message box carry their shortcut marks on purpose.
        if (eats_ampersand(w) && !qobject_cast<QMessageBox*>(w->window())) why = "a shortcut mark eats its \"&\"";
        if (why.isEmpty() && code_ == "en" && common.contains(letters)) why = "letter";
        // A whole line that is a name (the stage "INTERNATIONAL") is no text of a language.
        for (const QString& line : QStringList(text.trimmed()) + text.split('\n'))
            if (why.isEmpty() && other_.texts.count(line.trimmed()) &&
                std::find(names_.begin(), names_.end(), line.trimmed()) == names_.end())
                why = "text";
        for (const QString& word : words_of(common))
            if (why.isEmpty() && other_.words.count(word)) why = "word \"" + word + "\"";
        for (const QString& phrase : other_.phrases)
            if (why.isEmpty() && common.toLower().contains(phrase)) why = "phrase \"" + phrase + "\"";
        if (why.isEmpty()) why = number_form_fault(common, code_);
        if (why.isEmpty()) return;
        const std::string entry = (place + ": " + widget_name(w) + ": \"" + text.left(160) + "\" (" + why + ")").toStdString();
        if (seen_.insert(entry).second) found.push_back(entry);
    }

    // A button, tab or group title whose "&" Qt takes as a shortcut mark:
    // the game has no shortcut marks, so its "&" would not show.
    static bool eats_ampersand(QWidget* w) {
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w)) text = g->title();
        else if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i) text += t->tabText(i) + " ";
        return text.replace("&&", "").contains('&');
    }

    std::string code_;
    OnlyIn other_;
    std::vector<QString> names_;
    std::set<std::string> seen_;
    int places_ = 0;
};

std::unique_ptr<GameWindow> window_with_career() {
    auto w = tvstart::make_window();
    w->set_game(tvstart::played_career());
    w->set_calendar(std::make_unique<GameCalendar>(w->gs()->current_year()));
    w->tutorial() = TutorialSystem{};
    w->tutorial().active = false;
    w->_start_game();
    (void)QTest::qWaitFor([&] { return w->active_tab() == std::optional<std::string>("dashboard"); }, 5000);
    tvtest::flush_deletes();
    return w;
}

// A modal dialog opened by `open`, handed to `visit` and closed.
void visit_modal(const tvstart::ScreenVisit& visit, const std::function<void()>& open) {
    tvstart::DialogWatch watch(visit);
    open();
    tvtest::flush_deletes();
}

// What the window's walk leaves out: the start screens, Qt's own dialogs and
// the content editor with its record dialog and style picker.
void visit_more_screens(GameWindow& w, const tvstart::ScreenVisit& visit) {
    {
        StartMenu menu(3);
        menu.resize(1280, 720);
        menu.show();
        tvtest::flush_deletes();
        visit(&menu, "start menu");
    }
    auto shown = [&](QDialog& d, const QString& place) {
        d.show();
        tvtest::flush_deletes();
        visit(&d, place);
        d.reject();
    };
    {
        SetupDialog d(&w);
        shown(d, "dialog setup");
    }
    {
        ScannerDialog d(&w);
        shown(d, "dialog scanner");
    }
    {
        CreditsDialog d(&w);
        shown(d, "dialog credits");
    }
    {
        EulaDialog d(&w);
        shown(d, "dialog agreement");
    }
    {
        ExitDialog d(&w);
        shown(d, "dialog exit");
    }
    {
        CatalogHintDialog d(&w);
        shown(d, "dialog catalog hint");
    }
    const std::vector<TutorialStep> steps = get_tutorial_steps();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        TutorialDialog d(steps[i], static_cast<int>(i), static_cast<int>(steps.size()), &w);
        shown(d, QString("dialog tutorial %1").arg(i));
    }
    visit_modal(visit, [&] {
        QMessageBox::question(&w, "Tonvelar", QString::fromStdString(t("exit_dialog_title")), QMessageBox::Yes | QMessageBox::No);
    });
    {
        QFileDialog d(&w);
        d.setOption(QFileDialog::DontUseNativeDialog);
        d.setAcceptMode(QFileDialog::AcceptSave);
        shown(d, "dialog file");
    }

    editor::EditorWindow editor(&w);
    editor.show();
    tvstart::DialogWatch watch(visit);
    for (int i = 0; i < editor.tab_host().count(); ++i) {
        editor.switch_to(i);
        tvtest::flush_deletes();
        QWidget* page = editor.page(i);
        visit(&editor, QString("editor page %1").arg(i));
        if (!page) continue;
        // The record dialog over the page's first own entry.
        for (QTableWidget* table : page->findChildren<QTableWidget*>()) {
            if (table->rowCount() == 0 || !table->isVisibleTo(page)) continue;
            Q_EMIT table->cellDoubleClicked(table->rowCount() - 1, 0);
            tvtest::flush_deletes();
        }
        // The style picker of the clubs' form.
        if (auto* styles = page->findChild<QAbstractButton*>("ed_club_styles")) {
            styles->click();
            tvtest::flush_deletes();
        }
    }
    editor.reject();
}

// A production from its start to the naming of the track, each phase
// looked at; an incident's popup on the way too.
void visit_studio_session(GameWindow& w, const tvstart::ScreenVisit& visit) {
    Player& p = *w.gs()->current_player();
    p._prod_done_week = -1;
    tvstart::DialogWatch watch(visit);
    watch.answers["studio_session"] = [](QDialog&) {};  // driven below
    StudioSessionDialog d(p, *w.gs(), w, &w);
    d.show();
    tvtest::flush_deletes();
    visit(&d, "dialog studio session");
    auto* action = d.findChild<QPushButton*>("session_action");
    if (!action) return;
    auto phase = [&d] { return d.session().phase; };
    auto wait_phase = [&](int n) { return QTest::qWaitFor([&] { return phase() == n; }, 8000); };
    QTest::mouseClick(action, Qt::LeftButton);
    for (int i = 0; i < 3; ++i) {
        (void)QTest::qWaitFor([&] { return !d.click_locked(); }, 3000);
        QTest::mouseClick(action, Qt::LeftButton);
    }
    visit(&d, "dialog studio session: beat");
    if (!wait_phase(2)) return;
    QTest::mouseClick(action, Qt::LeftButton);
    visit(&d, "dialog studio session: melody");
    const std::vector<std::string> notes = d.session().sequence;
    if (auto* first = notes.empty() ? nullptr : d.findChild<QPushButton*>(QString::fromStdString("note_" + notes.front())))
        (void)QTest::qWaitFor([&] { return first->isEnabled(); }, 8000);
    for (const std::string& note : notes)
        if (auto* b = d.findChild<QPushButton*>(QString::fromStdString("note_" + note))) QTest::mouseClick(b, Qt::LeftButton);
    if (!wait_phase(3)) return;
    visit(&d, "dialog studio session: mix");
    QTest::mouseClick(action, Qt::LeftButton);
    if (!wait_phase(4)) return;
    visit(&d, "dialog studio session: decisions");
    QTest::mouseClick(action, Qt::LeftButton);
    if (!wait_phase(5)) return;
    visit(&d, "dialog studio session: finished");
    QTest::mouseClick(action, Qt::LeftButton);
    tvtest::flush_deletes();
}

void visit_all(GameWindow& w, LanguageFinder& finder) {
    auto check = [&](QWidget* screen, const QString& place) { finder.check(screen, place); };
    tvstart::visit_every_screen(w, check);
    visit_more_screens(w, check);
    visit_studio_session(w, check);
    {
        RecapDialog d(*w.gs(), &w);
        d.show();
        tvtest::flush_deletes();
        check(&d, "dialog recap");
    }
    Player& p = *w.gs()->current_player();
    if (const std::vector<std::size_t> tapes = pending_tapes(p); !tapes.empty()) {
        ArtistNegotiationDialog d(p, *w.gs(), w, tapes.front(), &w);
        d.show();
        tvtest::flush_deletes();
        check(&d, "dialog artist negotiation");
    }
}

// Chooses the language on the settings page, as a player does.
void switch_on_settings_page(GameWindow& w, const std::string& code) {
    w.switch_tab("settings", true);
    tvtest::flush_deletes();
    auto* box = w.findChild<QComboBox*>("language_box");
    ASSERT_TRUE(box);
    box->setCurrentIndex(box->findData(QString::fromStdString(code)));
    ASSERT_EQ(get_current_language(), code);
    (void)QTest::qWaitFor([&] { return w.findChild<QComboBox*>("language_box") != box; }, 2000);
    tvtest::flush_deletes();
}

void play_in_then_switch(const std::string& first, const std::string& second) {
    tvstart::fresh_start();
    load_language(first);
    follow_language_in_qt();
    const tvstart::CustomTexts custom = tvstart::write_custom_content();
    auto w = window_with_career();
    {
        // What the year is there to show.
        const Player& p = *w->gs()->current_player();
        EXPECT_GE(p.gig_history.size(), 20u);
        EXPECT_GE(std::count_if(p.tracks.begin(), p.tracks.end(), [](const Track& t) { return t.released; }), 5);
        EXPECT_TRUE(p.label_contract.has_value());
        EXPECT_TRUE(p.own_label && !p.own_label->artists.empty());
        EXPECT_FALSE(p.loans.empty());
        EXPECT_FALSE(p.planned_events.empty());
        EXPECT_FALSE(p._all_transactions.empty());
        EXPECT_FALSE(p.skill_tree_unlocked.empty());
    }

    LanguageFinder before(first, custom, *w->gs());
    visit_all(*w, before);
    EXPECT_GT(before.places(), int(page_rows().size()) + 30);
    EXPECT_TRUE(before.found.empty()) << before.report();

    switch_on_settings_page(*w, second);
    LanguageFinder after(second, custom, *w->gs());
    after.check(w.get(), "page settings, right after the switch");
    visit_all(*w, after);
    EXPECT_TRUE(after.found.empty()) << "after the switch: " << after.report();
    tvtest::stop_pollers();
}

}  // namespace

// Each file keeps to its language, also for texts no page shows in the
// played year: no German text holds a word or phrase only English uses, no
// English text one only German uses, and none writes "EUR" out or a number
// in the other language's form. Names are left out as on the pages.
TEST(Language, EachFileKeepsToItsLanguage) {
    tvstart::fresh_start();
    const GameState none;
    const std::vector<QString> names = proper_names(none);
    std::vector<std::string> found;
    for (const auto& [code, other] : {std::pair<std::string, std::string>{"de", "en"}, {"en", "de"}}) {
        const OneLanguage& foreign = one_language(other);
        const Json file = read_json_file(assets_dir() / "lang" / (code + ".json"), Json::object());
        for (auto it = file.begin(); it != file.end(); ++it) {
            QString text = text_of(it.value());
            for (const QString& name : names) text.remove(name);
            QString why;
            for (const QString& word : words_of(text))
                for (const char* w : foreign.words)
                    if (why.isEmpty() && word == QString::fromUtf8(w)) why = "word \"" + word + "\"";
            for (const char* phrase : foreign.phrases)
                if (why.isEmpty() && text.toLower().contains(QString::fromUtf8(phrase)))
                    why = QString("phrase \"") + phrase + "\"";
            if (why.isEmpty()) why = number_form_fault(text, code);
            if (!why.isEmpty())
                found.push_back(code + ".json " + it.key() + ": \"" + text_of(it.value()).toStdString() + "\" (" +
                                why.toStdString() + ")");
        }
    }
    std::string all;
    for (const std::string& f : found) all += "  " + f + "\n";
    EXPECT_TRUE(found.empty()) << found.size() << " texts of the other language:\n" << all;
}

TEST(Language, EnglishGameThenGermanAfterASwitch) { play_in_then_switch("en", "de"); }

TEST(Language, GermanGameThenEnglishAfterASwitch) { play_in_then_switch("de", "en"); }

// Qt's own buttons and captions follow the game's language both ways.
TEST(Language, QtsOwnTextsFollowTheLanguage) {
    tvstart::fresh_start();
    struct Case {
        const char* code;
        QString yes;
        QString no;
        QString file_name;
    };
    for (const Case& c : {Case{"de", "&Ja", "&Nein", "Datei&name:"}, Case{"en", "&Yes", "&No", "File &name:"},
                          Case{"de", "&Ja", "&Nein", "Datei&name:"}}) {
        load_language(c.code);
        ASSERT_TRUE(follow_language_in_qt()) << "Qt's German file is missing: run scripts/setup";
        QMessageBox box(QMessageBox::Question, "Tonvelar", "?", QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(box.button(QMessageBox::Yes)->text(), c.yes) << c.code;
        EXPECT_EQ(box.button(QMessageBox::No)->text(), c.no) << c.code;
        QFileDialog files;
        files.setOption(QFileDialog::DontUseNativeDialog);
        auto* name = files.findChild<QLabel*>("fileNameLabel");
        ASSERT_TRUE(name);
        EXPECT_EQ(name->text(), c.file_name) << c.code;
    }
    load_language("de");
}
