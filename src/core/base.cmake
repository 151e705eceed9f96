# Shared helpers: numbers, randomness, digests, files, texts, translation,
# user-data folder, version record, money and fan formats.
add_library(core_base STATIC
  numbers.cpp
  random.cpp
  md5.cpp
  json_io.cpp
  console.cpp
  utf8.cpp
  lang.cpp
  paths.cpp
  version.cpp
  format.cpp
  pyformat.cpp
)
target_include_directories(core_base PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(core_base PUBLIC nlohmann_json::nlohmann_json fmt::fmt
  PRIVATE OpenSSL::Crypto ICU::uc Threads::Threads)
target_compile_definitions(core_base PRIVATE
  TONVELAR_PROJECT_DIR="${PROJECT_SOURCE_DIR}"
  $<$<BOOL:${TONVELAR_RUN_FROM_PROJECT}>:TONVELAR_RUN_FROM_PROJECT=1>)
