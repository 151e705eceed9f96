#pragma once
// The builders of the editor's nine pages. The window calls each on the
// page's first visit and keeps the page until it closes.

#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace tv::editor {

// Progress of a long build: whole percent and an optional status text.
using ProgressFn = std::function<void(double pct, const QString& msg)>;

QWidget* build_catalogue_page(const ProgressFn& progress);  // catalogue_page.cpp
QWidget* build_equipment_page(const std::string& category);  // table_pages.cpp ("dj", "prod")
QWidget* build_software_page();                              // table_pages.cpp
QWidget* build_events_page();                                // table_pages.cpp
QWidget* build_clubs_page();                                 // clubs_page.cpp
// Made inside `parent` when given, the window's page area: built in place, each widget takes its
// looks from the window's sheet once instead of again when the page is moved in.
QWidget* build_assets_page(QWidget* parent = nullptr);       // assets_page.cpp
QWidget* build_theme_page(QWidget* parent = nullptr);        // theme_page.cpp
QWidget* build_styles_page();                                // styles_page.cpp

}  // namespace tv::editor
