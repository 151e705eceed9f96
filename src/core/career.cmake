# core_career: record labels and contracts, the own label, remix commissions,
# mixtapes and residencies, player-run events.
add_library(core_career STATIC
  label.cpp
  own_label.cpp
  remix.cpp
  mixtape.cpp
  event_planner.cpp
)
target_link_libraries(core_career PUBLIC core_player core_content core_music core_base)
