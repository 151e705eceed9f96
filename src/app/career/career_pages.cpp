#include "app/career/career_pages.hpp"

namespace tv::ui {

void register_career_pages() {
    static const bool registered = [] {
        return true;
    }();
    (void)registered;
}

}  // namespace tv::ui
