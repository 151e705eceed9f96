# tests of core_player
