# media_scan: tags and pictures (TagLib), the folder scan, cover thumbnails
# (swscale Lanczos, QImage) and the cover download cache (QtNetwork).
add_library(media_scan STATIC
  tag_reader.cpp
  cover_thumb.cpp
  music_scanner.cpp
  cover_loader.cpp
)
target_include_directories(media_scan PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(media_scan
  PUBLIC media_tempo core_music core_styles core_base Qt6::Core Qt6::Gui Qt6::Network
  PRIVATE PkgConfig::TAGLIB PkgConfig::SWSCALE Threads::Threads)

# The scanner as a command-line program, for measuring it from outside
# (scripts/bench-scan).
add_executable(bench_scan bench_scan_main.cpp)
target_link_libraries(bench_scan PRIVATE media_scan)
