# Skill tree and skill bonuses, contact network, travel and second homes,
# loans, tours, tutorial steps and week-plan templates.
add_library(core_growth STATIC
  skilltree.cpp
  skill_effects.cpp
  network.cpp
  travel.cpp
  loans.cpp
  tour.cpp
  tutorial.cpp
  plan_templates.cpp
)
target_link_libraries(core_growth PUBLIC core_player core_content core_base)
