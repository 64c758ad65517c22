# Scene graph, lifetime, actions, events and the director.
vornik_test(engine_core_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/core/RefTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/ClockTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scene/NodeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scene/DirectorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scene/TreeDumpTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/action/ActionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/event/EventDispatcherTest.cpp
  LIBS vornik::engine)
