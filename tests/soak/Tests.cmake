# The monkey soak: seeded random play of the whole game, headless, against a loopback server.
# A short run is part of the suite; VORNIK_SOAK_SECONDS and VORNIK_SOAK_SEED make it longer
# or replay one seed (README, "Testing").
vornik_test(soak_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/MonkeySoakTest.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/GameFixture.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/TestWorld.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/AdInvariantChecker.cpp
  LIBS vornik::game vornik::host
  LABELS soak)
