# Engine tests, one fragment per area.
include(${CMAKE_CURRENT_LIST_DIR}/CoreTests.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PlatformTests.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/WidgetTests.cmake)
