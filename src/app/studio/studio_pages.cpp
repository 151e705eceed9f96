#include "app/studio/studio_pages.hpp"

namespace tv::ui {

void register_studio_pages() {
    static const bool registered = [] {
        return true;
    }();
    (void)registered;
}

}  // namespace tv::ui
