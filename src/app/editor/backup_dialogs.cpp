// Not built yet: the backup buttons do nothing.
#include "app/editor/editor_window.hpp"

namespace tv::editor {

void export_backup(QWidget*) {}
void import_backup(QWidget*, TabHost&) {}

}  // namespace tv::editor
