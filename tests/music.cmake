# tests of core_music
