# The browser edition's page: index.html (web/index.html), index.js, index.wasm and index.data
# (the assets and the cut font), plus the page's script, the manifest, icons and the offline cache.
if(NOT BRIMBLE_WEB_OUT)
  set(BRIMBLE_WEB_OUT ${CMAKE_SOURCE_DIR}/build/web)
endif()
set(WEB_OUT ${BRIMBLE_WEB_OUT})
set(WEB_FONT ${CMAKE_BINARY_DIR}/fonts/ui.ttf)

# The font cut to the characters the game's texts and scenes use (a few hundred glyphs of
# wqy-microhei's tens of thousands), so the first visit stays small.
file(GLOB_RECURSE WEB_TEXT_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/Resources/*.xml ${CMAKE_SOURCE_DIR}/assets/scenes/*.xml
  ${CMAKE_SOURCE_DIR}/assets/prefabs/*.xml ${CMAKE_SOURCE_DIR}/assets/levels/*.xml
  ${CMAKE_SOURCE_DIR}/engine/*.cpp ${CMAKE_SOURCE_DIR}/game/*.cpp)
# The desktop's UI face (engine/ui/FontLookup.cpp), found the same way, through fontconfig.
execute_process(COMMAND fc-match -f "%{file}" "LXGW WenKai:style=Bold" OUTPUT_VARIABLE WEB_FONT_SOURCE)
if(NOT WEB_FONT_SOURCE MATCHES "[Ww]en[Kk]ai")
  set(WEB_FONT_SOURCE /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
endif()
add_custom_command(OUTPUT ${WEB_FONT}
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/cut-font.py --out ${WEB_FONT}
          --font ${WEB_FONT_SOURCE} ${WEB_TEXT_SOURCES}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/cut-font.py ${WEB_TEXT_SOURCES}
  COMMENT "Cutting the font to the game's characters")
add_custom_target(web_font DEPENDS ${WEB_FONT})

file(GLOB_RECURSE WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
file(GLOB WEB_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)

add_executable(brimble web/main.cpp)
add_dependencies(brimble web_font)
target_link_libraries(brimble PRIVATE brimble_app)
brimble_link_whole(brimble)
set_target_properties(brimble PROPERTIES OUTPUT_NAME index SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${WEB_OUT} LINK_DEPENDS "${WEB_ASSETS};${WEB_PAGE_FILES};${WEB_FONT}")
target_link_options(brimble PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=0 -sMAX_WEBGL_VERSION=2
  # SDL's audio callback reaches the game through dynCall: without it every callback throws and
  # the page stays silent. main() waits for the player's first touch (web/brimble.js).
  -sDYNCALLS=1 "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','dynCall','callMain']"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${WEB_FONT}@/fonts/ui.ttf"
  # The levels' solution scripts are the answers: the desktop package keeps them for its tour,
  # the page a player downloads does not.
  "SHELL:--exclude-file *.md" "SHELL:--exclude-file */assets/levels/solutions"
  "SHELL:--exclude-file */assets/levels/solutions/*")
# The files the page serves besides what the linker writes.
add_custom_command(TARGET brimble POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest
          ${CMAKE_SOURCE_DIR}/web/sw.js ${CMAKE_SOURCE_DIR}/web/brimble.js
          ${CMAKE_SOURCE_DIR}/web/index.html ${WEB_OUT}/
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/assets/art/ui/icon.svg
          ${WEB_OUT}/icon.svg
  COMMAND rsvg-convert -w 192 -h 192 -o ${WEB_OUT}/icon-192.png ${CMAKE_SOURCE_DIR}/assets/art/ui/icon.svg
  COMMAND rsvg-convert -w 512 -h 512 -o ${WEB_OUT}/icon-512.png ${CMAKE_SOURCE_DIR}/assets/art/ui/icon.svg
  COMMAND rsvg-convert -w 180 -h 180 -b "#9BE0FF" -o ${WEB_OUT}/apple-touch-icon.png
          ${CMAKE_SOURCE_DIR}/assets/art/ui/icon.svg
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/web-maskable-icon.py
          ${CMAKE_SOURCE_DIR}/assets/art/ui/icon.svg ${WEB_OUT}/icon-maskable-512.png
  # The install sheet's pictures: fetched by the browser when it offers to install, never cached
  # for offline play (tools/web-cache-list.py leaves them out).
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/packaging/screenshots/start.png
          ${WEB_OUT}/screenshot-start.png
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/packaging/screenshots/level.png
          ${WEB_OUT}/screenshot-level.png
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/web-cache-list.py ${WEB_OUT}
  VERBATIM)
