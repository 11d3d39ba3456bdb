# Gathers the browser build's page in DIST (run as a script by the web_dist target):
#   cmake -DBIN=<folder of game.js> -DWEB=<source web/> -DICONS=<folder of icon PNGs> -DDIST=<out>
#         -P cmake/WebDist.cmake
# Every file of the game is named in the page and the service worker with its own content hash,
# and the worker's cache with a hash of them all: a new build is a new version throughout, and
# the loading bar knows each file's size.
cmake_minimum_required(VERSION 3.21)
foreach(var BIN WEB ICONS DIST)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "WebDist.cmake needs -D${var}=...")
  endif()
endforeach()
file(MAKE_DIRECTORY ${DIST})

set(game_files game.js game.wasm game.data)
set(files_json "")
set(cached "'./'")
set(all_hashes "")
foreach(name IN LISTS game_files)
  file(COPY_FILE ${BIN}/${name} ${DIST}/${name} ONLY_IF_DIFFERENT)
  file(SHA256 ${DIST}/${name} hash)
  string(SUBSTRING ${hash} 0 16 version)
  file(SIZE ${DIST}/${name} bytes)
  string(APPEND files_json "\"${name}\": { \"version\": \"${version}\", \"bytes\": ${bytes} }, ")
  string(APPEND cached ", '${name}?v=${version}'")
  string(APPEND all_hashes ${hash})
endforeach()
string(REGEX REPLACE ", $" "" files_json "${files_json}")
set(GAME_FILES "{ ${files_json} }")

set(page_files manifest.webmanifest icon-192.png icon-512.png icon-maskable-512.png)
file(COPY_FILE ${WEB}/manifest.webmanifest ${DIST}/manifest.webmanifest ONLY_IF_DIFFERENT)
foreach(icon icon-192.png icon-512.png icon-maskable-512.png)
  file(COPY_FILE ${ICONS}/${icon} ${DIST}/${icon} ONLY_IF_DIFFERENT)
endforeach()
foreach(name IN LISTS page_files)
  file(SHA256 ${DIST}/${name} hash)
  string(APPEND all_hashes ${hash})
  string(APPEND cached ", '${name}'")
endforeach()

# The page with its files' versions; its own hash joins the build's version.
file(READ ${WEB}/index.html page)
string(REPLACE "@GAME_FILES@" "${GAME_FILES}" page "${page}")
file(WRITE ${DIST}/index.html.new "${page}")
file(COPY_FILE ${DIST}/index.html.new ${DIST}/index.html ONLY_IF_DIFFERENT)
file(REMOVE ${DIST}/index.html.new)
string(SHA256 page_hash "${page}")
string(APPEND all_hashes ${page_hash})

string(SHA256 build_hash "${all_hashes}")
string(SUBSTRING ${build_hash} 0 16 GAME_VERSION)
file(READ ${WEB}/sw.js worker)
string(REPLACE "@GAME_VERSION@" "${GAME_VERSION}" worker "${worker}")
string(REPLACE "@GAME_CACHED_FILES@" "[${cached}]" worker "${worker}")
file(WRITE ${DIST}/sw.js.new "${worker}")
file(COPY_FILE ${DIST}/sw.js.new ${DIST}/sw.js ONLY_IF_DIFFERENT)
file(REMOVE ${DIST}/sw.js.new)
message(STATUS "The page of version ${GAME_VERSION} is in ${DIST}")
