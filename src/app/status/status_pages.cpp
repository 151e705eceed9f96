#include "app/status/status_pages.hpp"

namespace tv::ui {

void register_status_pages() {
    static const bool registered = [] {
        return true;
    }();
    (void)registered;
}

}  // namespace tv::ui
