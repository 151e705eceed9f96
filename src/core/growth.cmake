# core_growth
