# Game tests: one executable; each subsystem folder appends its sources.
set(GAME_TEST_SOURCES)
foreach(subsystem app content context config text play results hints menus story navigation platform sound ads pictures)
  include(${CMAKE_CURRENT_LIST_DIR}/${subsystem}/Sources.cmake)
endforeach()
if(GAME_TEST_SOURCES)
  vornik_test(game_tests SOURCES ${GAME_TEST_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/GameFixture.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/PopupFixture.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/TestWorld.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/AdInvariantChecker.cpp LIBS vornik::game vornik::host utf8cpp)
endif()
