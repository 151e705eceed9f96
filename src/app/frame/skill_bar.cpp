/*
 * Lays out one labelled value as a row: a fixed-width name, a bar that takes the leftover width
 * and a fixed-width number in the accent colour, so stacked bars line up.
 */
#include "app/frame/skill_bar.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

#include "app/frame/kit.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "core/base/numbers.hpp"

namespace tv::ui {

SkillBar::SkillBar(const QString& label, double value, const std::string& accent, double max_val, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    // Names shorter than 12 characters are padded with spaces; longer ones are kept whole, not
    // cut.
    name_ = make_label(label.leftJustified(12, ' '), pal().GRAY3, 13);
    name_->setFixedWidth(sc(115));
    row->addWidget(name_);

    // The bar drops the fraction; the number beside it rounds half to even.
    bar_ = new QProgressBar;
    bar_->setRange(0, static_cast<int>(trunc_toward_zero(max_val)));
    bar_->setValue(static_cast<int>(trunc_toward_zero(value)));
    bar_->setTextVisible(false);
    bar_->setFixedHeight(12);
    set_kind(bar_, "skill_bar");
    set_accent(bar_, accent);
    row->addWidget(bar_, 1);

    // With 67.5 the bar stands at 67 and this reads 68; with 66.5 both show 66.
    value_ = make_label(QString::number(round_half_even_int(value)), colour_named(accent), 13, true);
    value_->setFixedWidth(sc(32));
    row->addWidget(value_);
}

}  // namespace tv::ui
