# tests of core_economy
