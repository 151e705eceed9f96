#include "app/shell/pages.hpp"

#include "app/week/planning_pages.hpp"

namespace tv::ui {

void compose_pages() {
    static const bool composed = [] {
        register_planning_pages();
        return true;
    }();
    (void)composed;
}

}  // namespace tv::ui
