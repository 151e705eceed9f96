#pragma once
// The page area of the editor window for the editor's benchmarks: its style
// sheet parsed once, as the window's is, at the window's size.

#include <QWidget>

#include "app/editor/editor_kit.hpp"
#include "app/frame/looks.hpp"

namespace tvbench {

inline QWidget& editor_page_area() {
    static QWidget* area = [] {
        auto* w = new QWidget;
        tv::ui::use_editor_sheet(w, tv::editor::editor_font());
        w->resize(1360, 720);
        w->show();
        return w;
    }();
    return *area;
}

}  // namespace tvbench
