// The game's entry: everything happens in the start-up of the shell.
#include "app/shell/startup.hpp"

int main(int argc, char** argv) { return tv::ui::run_game(argc, argv); }
