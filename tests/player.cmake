# Player record, own tracks and city reputation.
tonvelar_add_test(test_player
  SOURCES
    core/player_test.cpp
    core/track_test.cpp
  LIBS core_player)
