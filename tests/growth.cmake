# tests of core_growth
