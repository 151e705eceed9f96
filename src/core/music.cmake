# core_music
