#pragma once
// The four navigation groups and their pages, read from the page table anew
// at every call so that the texts follow a language switch at once.

#include <QString>

#include <string>
#include <vector>

namespace tv::ui {

struct NavTab {
    std::string id;
    QString label;
    QString description;
};

struct NavGroup {
    QString label;
    QString color;  // a palette colour
    std::vector<NavTab> tabs;
    std::string accent = {};  // that colour's palette name
};

std::vector<NavGroup> get_nav_groups();

// The navigation label of a tab id (of the page it opens within for a page
// outside the bar); empty for an id no group holds.
QString nav_label_of(const std::string& tab_id);

}  // namespace tv::ui
