#include "app/world/world_pages.hpp"

namespace tv::ui {

void register_world_pages() {
    static const bool registered = [] {
        return true;
    }();
    (void)registered;
}

}  // namespace tv::ui
