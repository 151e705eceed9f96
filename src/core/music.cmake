# The music catalogue file and its queries.
add_library(core_music STATIC
  music_catalog.cpp
)
target_link_libraries(core_music PUBLIC core_styles core_base)
