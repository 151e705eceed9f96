tonvelar_add_test(test_music
  SOURCES
    core/music_catalog_test.cpp
  LIBS core_music)
