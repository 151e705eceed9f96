# Tempo analysis speed; `bench_tempo --accuracy` prints how the analysis does on the
# synthetic style fixtures instead.
tonvelar_add_bench(bench_tempo
  SOURCES tempo_bench.cpp ${PROJECT_SOURCE_DIR}/tests/media/tempo_fixtures.cpp
  LIBS media_tempo)
target_include_directories(bench_tempo PRIVATE ${PROJECT_SOURCE_DIR}/tests)
