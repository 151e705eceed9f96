# benchmarks of core_music
