# tests of core_growth
tonvelar_add_test(test_growth
  SOURCES
    core/skilltree_test.cpp
    core/skill_effects_test.cpp
    core/network_test.cpp
    core/travel_test.cpp
    core/loans_test.cpp
    core/tour_test.cpp
    core/tutorial_test.cpp
    core/plan_templates_test.cpp
  LIBS core_growth)
