# benchmarks of the media layer
