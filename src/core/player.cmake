# Player record, own tracks and city reputation.
add_library(core_player STATIC
  player.cpp
  track.cpp
  city_reputation.cpp
)
target_link_libraries(core_player PUBLIC core_content core_base)
