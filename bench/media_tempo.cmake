# benchmarks of media_tempo
