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

// The whole part of px × scale (the fraction dropped), at least 1.
int sc(double px);

// The top-left corner of a box of `size` centred in `area`: half of each
// difference, rounded down, also where the box is the larger one.
QPoint centred_in(const QRect& area, const QSize& size);

}  // namespace tv::ui
