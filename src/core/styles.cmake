# Style map, style tempo table, genre and tempo/energy estimates.
add_library(core_styles STATIC
  styles.cpp
)
target_link_libraries(core_styles PUBLIC core_base)
