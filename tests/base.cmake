tonvelar_add_test(test_core_base
  SOURCES
    core/numbers_test.cpp
    core/random_test.cpp
    core/text_test.cpp
    core/json_io_test.cpp
    core/lang_test.cpp
    core/lang_keys_test.cpp
    core/paths_test.cpp
  LIBS core_base)
