# Music scan and catalogue speed: tags-only scan of 1,000 files, the parallel
# speed-up of tempo analysis, and loading a catalogue of 10,000 covers.
tonvelar_add_bench(bench_media_scan
  SOURCES media_scan_bench.cpp ${PROJECT_SOURCE_DIR}/tests/media/scan_fixtures.cpp
  LIBS media_scan PkgConfig::TAGLIB)
target_include_directories(bench_media_scan PRIVATE ${PROJECT_SOURCE_DIR}/tests)
