# Difficulty and balance, genre market, harmonic keys, weekly charts, set
# scoring, equipment wear and reputation consequences.
add_library(core_economy STATIC
  balance.cpp
  market.cpp
  harmony.cpp
  charts.cpp
  set_scoring.cpp
  equipment_wear.cpp
  reputation.cpp
)
target_link_libraries(core_economy PUBLIC core_player core_content core_music core_styles core_base)
