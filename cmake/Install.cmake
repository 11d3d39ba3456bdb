# `cmake --install build --prefix P`: the game as a desktop application.
#   P/bin/stickman-flight                         the game
#   P/share/stickman-flight/                      its data (found beside the program's folder)
#   P/share/applications/<id>.desktop             the launcher entry
#   P/share/metainfo/<id>.metainfo.xml            the software centres' description
#   P/share/icons/hicolor/<size>/apps/<id>.png    the icon, drawn at each size by make_icon
# Desktop only: a browser or phone build has no launcher to install into.
if(EMSCRIPTEN OR ANDROID)
  return()
endif()
include(GNUInstallDirs)
set(GAME_APP_ID org.stickmanflight.StickmanFlight)
set(GAME_DATA_FOLDER stickman-flight)
set(GAME_ICON_SIZES 16 22 24 32 48 64 128 256 512)

add_executable(make_icon ${PROJECT_SOURCE_DIR}/src/app/make_icon.cpp)
target_include_directories(make_icon SYSTEM PRIVATE /usr/include/stb)
target_link_libraries(make_icon PRIVATE project_warnings)

set(icons)
foreach(size IN LISTS GAME_ICON_SIZES)
  set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${GAME_APP_ID}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND make_icon ${size} ${icon}
    DEPENDS make_icon
    COMMENT "Drawing the ${size} px icon")
  list(APPEND icons ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(game_icons ALL DEPENDS ${icons})

configure_file(${PROJECT_SOURCE_DIR}/data/desktop/${GAME_APP_ID}.metainfo.xml
               ${CMAKE_BINARY_DIR}/desktop/${GAME_APP_ID}.metainfo.xml @ONLY)

install(PROGRAMS $<TARGET_FILE:game> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME stickman-flight)
install(FILES ${PROJECT_SOURCE_DIR}/data/config.json
        DESTINATION ${CMAKE_INSTALL_DATADIR}/${GAME_DATA_FOLDER})
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/${GAME_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${GAME_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
