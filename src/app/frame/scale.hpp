#pragma once
// The process-wide UI scale through which pixel sizes pass.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tv::ui {

// Sets the scale, kept within 0.8..2.0. Nothing else is rebuilt: the
// global style sheet keeps the factor it was built with.
void set_scale(double factor);

double ui_scale();

// The factor the width of the screen gives (1.0 until start-up sets it).
// The theme's own factor (its font size / 13) is taken times this one
// wherever the theme is applied, so the sheets, the font and every sc()
// agree, and an apply in the editor gives the scale the next start gives.
void set_screen_factor(double factor);
double screen_factor();

// The whole part of px × scale (the fraction dropped), at least 1.
int sc(double px);

// The top-left corner of a box of `size` centred in `area`: half of each
// difference, rounded down, also where the box is the larger one.
QPoint centred_in(const QRect& area, const QSize& size);

}  // namespace tv::ui
