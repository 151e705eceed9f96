# core_economy
