# Difficulty and balance, genre market, harmonic keys, weekly charts, set
# scoring, equipment wear and reputation consequences.
tonvelar_add_test(test_economy
  SOURCES
    core/balance_test.cpp
    core/market_test.cpp
    core/harmony_test.cpp
    core/charts_test.cpp
    core/set_scoring_test.cpp
    core/equipment_wear_test.cpp
    core/reputation_test.cpp
  LIBS core_economy)
