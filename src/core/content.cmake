# Content tables (palette, stages, week plan, shop catalogues, venues, random
# events, names, styles, win conditions), the user's custom content, and the
# world cities and clubs.
add_library(core_content STATIC
  week_plan.cpp
  custom_content.cpp
  catalogs.cpp
  venues.cpp
  random_events.cpp
  names.cpp
  genres.cpp
  win_conditions.cpp
  world_venues.cpp
)
target_link_libraries(core_content PUBLIC core_styles core_music core_base)
