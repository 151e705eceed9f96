# tests of core_styles and core_content
tonvelar_add_test(test_content
  SOURCES
    core/styles_test.cpp
    core/content_tables_test.cpp
    core/custom_content_test.cpp
    core/world_venues_test.cpp
  LIBS core_content)
