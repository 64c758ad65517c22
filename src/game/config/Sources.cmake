# Where the remote document is fetched from unless the command line says otherwise: the
# bundled demo document of the staged assets.
set(VORNIK_CONFIG_BASE_URL "file://${VORNIK_ASSETS_DIR}/remote/" CACHE STRING "Base address of the remote document")
target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AppInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContentNotice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContentValidators.cpp
)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/AppInfo.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS VORNIK_CONFIG_BASE_URL="${VORNIK_CONFIG_BASE_URL}")
