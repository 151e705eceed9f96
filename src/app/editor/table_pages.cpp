// Not built yet: empty pages stand in.
#include <QWidget>

#include "app/editor/editor_pages.hpp"

namespace tv::editor {

QWidget* build_equipment_page(const std::string&) { return new QWidget; }
QWidget* build_software_page() { return new QWidget; }
QWidget* build_events_page() { return new QWidget; }

}  // namespace tv::editor
