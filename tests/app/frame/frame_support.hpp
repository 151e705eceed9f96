#pragma once
// Shared by the frame's widget tests: one QApplication for the program, a
// theme and language as a fresh start would have them, and helpers that act
// on a modal dialog once it shows.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QString>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/frame/main_window.hpp"

namespace tvtest {

// The program's one application, made by `make` on first use and named
// `name`; later calls return it whatever they pass.
QApplication& program_app(const char* name, QApplication* (*make)(int& argc, char** argv));

QApplication& qapp();

// The built-in theme loaded, the snapshot retaken, scale 1.0, the
// application style sheet as start-up sets it.
void fresh_look();

// Marks the agreement accepted in the test's home folder.
void accept_agreement();

// The crash-log entries written so far in this test's home folder.
int crash_entries();

// Pollers of modal dialogs end with their test: a late one would act on the
// next test's dialog.
void track_poller(QTimer* timer);
void stop_pollers();

// Runs `act` on the first modal dialog of type D that shows within `ms`;
// returns a flag that tells whether it ran.
template <class D>
std::shared_ptr<bool> on_modal(std::function<void(D&)> act, int ms = 3000) {
    auto ran = std::make_shared<bool>(false);
    auto* timer = new QTimer;
    track_poller(timer);
    auto left = std::make_shared<int>(ms / 5);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act, ran, left] {
        if (auto* d = dynamic_cast<D*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            *ran = true;
            act(*d);
            return;
        }
        if (--*left <= 0) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
    return ran;
}

// How a test answers the question an action asks before it loses something.
enum class Answer { yes, no, escape };

// Clicks `button`, answers the question that shows, and returns its heading
// and text as shown, one line each; empty when no question showed.
inline QString answer_question(QWidget* button, Answer answer) {
    auto shown_text = std::make_shared<QString>();
    on_modal<QDialog>([shown_text, answer](QDialog& d) {
        if (d.objectName() != "delete_dialog") return;
        QStringList lines;
        for (QLabel* l : d.findChildren<QLabel*>()) lines << l->text();
        *shown_text = lines.join('\n');
        if (answer == Answer::escape)
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            d.findChild<QPushButton*>(answer == Answer::yes ? "delete_yes" : "delete_no")->click();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    return *shown_text;
}

// A value as a failure message shows it.
inline std::string shown(const QString& s) { return '"' + s.toStdString() + '"'; }
template <class T>
std::string shown(const T& v) {
    return ::testing::PrintToString(v);
}

// Answers the next question the game asks before it loses something (its
// own "delete_dialog") by its yes or its no button; `before` runs first, to
// set up an answer to what the yes brings. Returns whether it was asked.
inline std::shared_ptr<bool> on_question(bool yes, std::function<void()> before = {}) {
    auto asked = std::make_shared<bool>(false);
    on_modal<QDialog>([asked, yes, before](QDialog& d) {
        auto* b = d.objectName() == "delete_dialog" ? d.findChild<QPushButton*>(yes ? "delete_yes" : "delete_no") : nullptr;
        if (!b) return d.reject();
        *asked = true;
        if (before) before();
        b->click();
    });
    return asked;
}

// Runs the event loop until `value()` equals `want`, for ASSERT_TRUE: a
// time-out fails the test that waited, naming the last value seen. QtTest's
// own waiting macros only return from the function when they give up, which
// a GoogleTest body takes for a pass. For a plain condition, ASSERT_TRUE
// around QTest::qWaitFor does.
template <class F, class T>
::testing::AssertionResult becomes(F value, const T& want, int ms = 5000) {
    auto last = value();
    if (QTest::qWaitFor([&] { return (last = value()) == want; }, ms)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "still " << shown(last) << " instead of " << shown(want) << " after " << ms
                                         << " ms";
}

// Deletes what deleteLater scheduled.
void flush_deletes();
// Runs what is posted until no widget under `root` moves or resizes any
// more: a page or dialog is laid out and ready for its picture.
void settle_layout(QWidget* root);
// The widget's window is exposed, laid out and painted, and the window
// system has taken the paint: a screenshot taken now shows what a player
// sees. False when the window never came on screen.
[[nodiscard]] bool ready_for_picture(QWidget* w);

// A window with the agreement already accepted, shown at 1280 × 800.
std::unique_ptr<tv::ui::TonvelarApp> make_window();

// A seeded new game with one rival, started in the window; the tutorial is
// switched off unless `tutorial` is set. The dashboard is on screen after it.
void start_game(tv::ui::TonvelarApp& w, bool tutorial = false);

}  // namespace tvtest
