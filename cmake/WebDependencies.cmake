# The libraries of the browser build: static WebAssembly builds in VORNIK_WEB_DEPS (made by
# scripts/web-deps.sh), linked by path under the same target names the desktop build finds,
# and the header-only libraries copied from the build machine's Debian packages.
set(VORNIK_WEB_DEPS "" CACHE PATH "Prefix of the WebAssembly dependency builds (scripts/web-deps.sh)")
if(NOT EXISTS "${VORNIK_WEB_DEPS}/.complete")
  message(FATAL_ERROR "VORNIK_WEB_DEPS='${VORNIK_WEB_DEPS}' holds no finished dependency build; run scripts/web-deps.sh")
endif()

function(vornik_web_library target library)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${VORNIK_WEB_DEPS}/lib/${library}"
                                             INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
endfunction()

set(web_include "${VORNIK_WEB_DEPS}/include")
vornik_web_library(ZLIB::ZLIB libz.a ${web_include})
vornik_web_library(PNG::PNG libpng16.a ${web_include})
vornik_web_library(PkgConfig::libdeflate libdeflate.a ${web_include})
vornik_web_library(SQLite::SQLite3 libsqlite3.a ${web_include})
vornik_web_library(vornik_web_freetype libfreetype.a ${web_include}/freetype2)
vornik_web_library(SDL2::SDL2 libSDL2.a "${web_include};${web_include}/SDL2")
vornik_web_library(SDL2_image::SDL2_image libSDL2_image.a ${web_include}/SDL2)
vornik_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a ${web_include}/SDL2)
vornik_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a ${web_include}/SDL2)
set_property(TARGET SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer PROPERTY INTERFACE_LINK_LIBRARIES SDL2::SDL2)
set_property(TARGET SDL2_ttf::SDL2_ttf APPEND PROPERTY INTERFACE_LINK_LIBRARIES vornik_web_freetype)
# freetype reads gzip-compressed fonts with zlib, and libpng writes with it; neither library names it.
set_property(TARGET vornik_web_freetype PNG::PNG PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)

# Header-only libraries: their headers alone, away from the build machine's C library headers.
set(web_headers "${CMAKE_BINARY_DIR}/web-headers")
foreach(folder rapidjson fmt utf8cpp)
  file(COPY "/usr/include/${folder}" DESTINATION "${web_headers}")
endforeach()
set(RAPIDJSON_INCLUDE_DIRS "${web_headers}")
add_library(fmt::fmt INTERFACE IMPORTED GLOBAL)
set_target_properties(fmt::fmt PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_headers}"
                                          INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
add_library(utf8cpp INTERFACE IMPORTED GLOBAL)
set_target_properties(utf8cpp PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_headers}/utf8cpp")

# Every object of the page is built for threads (the texture cache, the HTTP and picture
# workers run on their own).
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
set_target_properties(Threads::Threads PROPERTIES INTERFACE_COMPILE_OPTIONS -pthread INTERFACE_LINK_OPTIONS -pthread)
add_compile_options(-pthread)
