// The background-music fallback program, started by the game when its own
// player cannot be made.
#include "app/music_process/music_process.hpp"

int main() { return tv::music_process::run(); }
