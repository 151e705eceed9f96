# tests of core_career
tonvelar_add_test(test_career
  SOURCES
    core/label_test.cpp
    core/own_label_test.cpp
    core/remix_test.cpp
    core/mixtape_test.cpp
    core/event_planner_test.cpp
  LIBS core_career)
