# Images, textures, fonts, widgets and rendering.
vornik_test(engine_widget_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/scene/LabelTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scene/ButtonTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scene/ScrollViewTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scene/EditBoxTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scene/KeyFocusTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform/ImageTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform/PngReaderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render/RenderContextTest.cpp
  LIBS vornik::engine SDL2::SDL2 SDL2_image::SDL2_image ZLIB::ZLIB)
target_include_directories(engine_widget_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
