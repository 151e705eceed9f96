# media_tempo
