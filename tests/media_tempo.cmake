# Decoding audio files and tempo analysis; fixtures are synthesised or made with ffmpeg at test time.
tonvelar_add_test(test_media_tempo
  SOURCES media/tempo_test.cpp media/tempo_decode_test.cpp media/tempo_fixtures.cpp
  LIBS media_tempo)
