# tests of media_tempo
