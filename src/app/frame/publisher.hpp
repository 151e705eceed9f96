#pragma once
// Who made the game and where its pages are: shown by the start menu's
// footer and the credits. The address comes from the one publisher setting
// that the agreement's links use too.

#include <QString>

namespace tv::ui {

inline constexpr const char* kAuthorName = "Tonvelar-Team";
inline constexpr const char* kPublisherName = "Werkhof Spiele";
inline constexpr const char* kPublisherTown = "Leipzig";

// The publisher's web page, and the author's page and the game's public
// source code below it.
QString publisher_url();
QString author_url();
QString source_url();

}  // namespace tv::ui
