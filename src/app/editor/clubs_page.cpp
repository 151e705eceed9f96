// Not built yet: an empty page stands in.
#include <QWidget>

#include "app/editor/editor_pages.hpp"

namespace tv::editor {

QWidget* build_clubs_page() { return new QWidget; }

}  // namespace tv::editor
