# benchmarks of economy
