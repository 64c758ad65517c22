target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Localize.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UtilColor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UtilDate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UtilString.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Utility.cpp
)
