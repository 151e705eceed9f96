tonvelar_add_test(test_media_scan
  SOURCES
    media/scan_fixtures.cpp
    media/scan_music_test.cpp
    media/scan_cover_cache_test.cpp
  LIBS media_scan PkgConfig::TAGLIB)
