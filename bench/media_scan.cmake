# benchmarks of media_scan
