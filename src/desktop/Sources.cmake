target_sources(vornik PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/main.cpp
)
