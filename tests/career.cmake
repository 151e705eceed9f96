# tests of core_career
