# benchmarks of core_economy
