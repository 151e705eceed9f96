# benchmarks of economy: the weekly market and chart updates, a set score.
tonvelar_add_bench(bench_economy SOURCES economy_bench.cpp LIBS core_economy)
