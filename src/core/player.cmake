# core_player
