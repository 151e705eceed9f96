/*
 * Builds the label pages' shared widgets: buttons whose actions answer through answer_here, which
 * passes the section the label page last recorded, plus a plain-text label helper and a map from
 * tier to colour.
 */
#include "app/label/label_kit.hpp"

#include <QLabel>
#include <QPushButton>

#include "app/frame/kit.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "core/base/action.hpp"

namespace tv::ui::label_kit {

void answer_here(PageContext& app, const Outcome& outcome) {
    answer(app, TAB, outcome, app.last_label_section());
}

namespace {

QPushButton* kit_button(const QString& text, std::function<void()> run, bool primary) {
    QPushButton* b = primary ? orange_btn(text, std::move(run)) : dark_btn(text, std::move(run));
    // The kinds of the one global sheet instead of a sheet per button: the
    // demo offers and the tapes hold many of them.
    restyle_kind(b, primary ? "primary" : "secondary");
    return b;
}

}  // namespace

QPushButton* button(const QString& text, PageContext& app, std::function<Outcome()> action, bool primary) {
    PageContext* ctx = &app;
    // The context is held by pointer, so the PageContext must outlive the button.
    return kit_button(text, [ctx, action = std::move(action)] { answer_here(*ctx, action()); }, primary);
}

QPushButton* button(const QString& text, PageContext& app, std::function<Refusal()> check,
                    std::function<Question()> question, std::function<Outcome()> action, bool primary) {
    PageContext* ctx = &app;
    auto run = [ctx, check = std::move(check), question = std::move(question), action = std::move(action)] {
        // Both check() and question() run before go_ahead is called, since arguments are evaluated
        // first, so the question is built even when the check refuses.
        if (go_ahead(*ctx, check(), question())) answer_here(*ctx, action());
    };
    return kit_button(text, std::move(run), primary);
}

QLabel* plain(QLabel* label) {
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Tiers 1 to 5 map to fixed names; 0, negatives and anything above 5 fall back to other.
const char* tier_colour(int tier, const char* other) {
    switch (tier) {
        case 1: return "GREEN";
        case 2: return "CYAN";
        case 3: return "YELLOW";
        case 4: return "ORANGE";
        case 5: return "RED";
        default: return other;
    }
}

}  // namespace tv::ui::label_kit
