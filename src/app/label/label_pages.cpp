#include "app/label/label_pages.hpp"

namespace tv::ui {

void register_label_pages() {
    static const bool registered = [] {
        return true;
    }();
    (void)registered;
}

}  // namespace tv::ui
