# benchmarks of growth
