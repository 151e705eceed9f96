# media_tempo: decoding the start of an audio file and beat tracking it.
add_library(media_tempo STATIC
  audio_decode.cpp
  tempo.cpp
)
target_include_directories(media_tempo PUBLIC ${PROJECT_SOURCE_DIR}/src)
# The beat tracker's headers include each other relative to their own root.
target_include_directories(media_tempo SYSTEM PRIVATE /usr/include/qm-dsp)
target_link_libraries(media_tempo
  PUBLIC core_base
  PRIVATE PkgConfig::SNDFILE /usr/lib/x86_64-linux-gnu/libqm-dsp.so Threads::Threads)
