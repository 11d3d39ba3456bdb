# Warnings every target of the project builds with; CI adds -Werror.
add_library(project_warnings INTERFACE)
target_compile_options(project_warnings INTERFACE
  -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> $<$<CXX_COMPILER_ID:Clang>:-Wshadow-uncaptured-local>
  -Wnon-virtual-dtor -Wcast-align
  -Woverloaded-virtual -Wimplicit-fallthrough)
if(GAME_WERROR)
  target_compile_options(project_warnings INTERFACE -Werror)
endif()

# game_library(NAME SOURCES... [DEPS ...]): one static library per layer or subsystem.
function(game_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE project_warnings)
endfunction()

# game_subsystem(NAME [DEPS ...]): a game folder's library, made of every .cpp in the folder.
# The target is game_<NAME> (NAME itself when it already starts with game_); DEPS name targets.
function(game_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(NOT name MATCHES "^game_")
    set(name game_${name})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    game_library(${name} SOURCES ${sources} DEPS engine ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE engine ${ARG_DEPS})
  endif()
endfunction()
