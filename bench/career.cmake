# benchmarks of career
