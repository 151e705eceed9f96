/*
 * Fills the page table once per process: the initializer of a function-local static calls each
 * page library's registration in a fixed order, so later calls to compose_pages register nothing
 * twice.
 */
#include "app/shell/pages.hpp"

#include "app/week/planning_pages.hpp"
#include "app/studio/studio_pages.hpp"
#include "app/career/career_pages.hpp"
#include "app/label/label_pages.hpp"
#include "app/world/world_pages.hpp"
#include "app/status/status_pages.hpp"

namespace tv::ui {

void compose_pages() {
    static const bool composed = [] {
        register_planning_pages();
        register_studio_pages();
        register_career_pages();
        register_label_pages();
        register_world_pages();
        register_status_pages();
        return true;
    }();
    (void)composed;
}

}  // namespace tv::ui
