# The web build (Emscripten): the libraries come from the prefix tools/build-web fills from Debian's
# source packages (GAME_WEB_DEPS); the header-only ones are copied from the host's Debian packages
# into the build tree, since the host's /usr/include must not be on the web compiler's path.
set(GAME_WEB_DEPS "" CACHE PATH "Prefix with SDL2, Bullet, SQLite and FreeType built for the web")
if(NOT GAME_WEB_DEPS OR NOT EXISTS ${GAME_WEB_DEPS}/lib/libSDL2.a)
  message(FATAL_ERROR "GAME_WEB_DEPS must name the prefix tools/build-web builds (no libSDL2.a in \"${GAME_WEB_DEPS}\")")
endif()

set(GAME_WEB_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
foreach(dir glm nlohmann)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing (tools/install-deps installs it)")
  endif()
  file(COPY /usr/include/${dir} DESTINATION ${GAME_WEB_HEADERS})
endforeach()

function(game_web_library target)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;LINK_OPTIONS;DEFINES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE ${ARG_INCLUDES})
  target_link_libraries(${target} INTERFACE ${ARG_LIBS})
  target_link_options(${target} INTERFACE ${ARG_LINK_OPTIONS})
  target_compile_definitions(${target} INTERFACE ${ARG_DEFINES})
endfunction()

game_web_library(glm::glm INCLUDES ${GAME_WEB_HEADERS})
game_web_library(nlohmann_json::nlohmann_json INCLUDES ${GAME_WEB_HEADERS})
game_web_library(PkgConfig::SDL2 INCLUDES ${GAME_WEB_DEPS}/include/SDL2 LIBS ${GAME_WEB_DEPS}/lib/libSDL2.a)
game_web_library(PkgConfig::BULLET
  INCLUDES ${GAME_WEB_DEPS}/include/bullet
  LIBS ${GAME_WEB_DEPS}/lib/libBulletDynamics.a ${GAME_WEB_DEPS}/lib/libBulletCollision.a
       ${GAME_WEB_DEPS}/lib/libLinearMath.a)
game_web_library(SQLite::SQLite3 INCLUDES ${GAME_WEB_DEPS}/include LIBS ${GAME_WEB_DEPS}/lib/libsqlite3.a)
game_web_library(Freetype::Freetype INCLUDES ${GAME_WEB_DEPS}/include/freetype2
  LIBS ${GAME_WEB_DEPS}/lib/libfreetype.a)
# WebGL 2 is GL ES 3.0; nothing older is asked for, so the WebGL 1 paths stay out.
game_web_library(PkgConfig::EPOXY LINK_OPTIONS -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
# OpenAL comes with the toolchain (on top of Web Audio).
game_web_library(PkgConfig::OPENAL LINK_OPTIONS -lopenal)

# A phone downloads the whole game before it starts: everything is optimised for size, the game's
# own code across its files at the link (the libraries come built the same way from
# tools/build-web), and the link runs the toolchain's binary optimiser for size and leaves the
# names out.
add_compile_options(-Oz -flto)
add_link_options(-Oz -flto)

# The game throws and catches in a few places (malformed data files, say): the toolchain's
# exception support is on everywhere.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Clang 14 warns at every co_await that its experimental coroutine header (all this libc++ has)
# is on its way out; EM_ASM's $0 arguments are not pedantic C++.
target_compile_options(project_warnings INTERFACE -Wno-deprecated-experimental-coroutine
  -Wno-dollar-in-identifier-extension)
