# The browser edition's libraries: built for WebAssembly by scripts/build-web-deps.sh into a
# prefix (BRIMBLE_WEB_PREFIX), offered here under the same target names the desktop build gets
# from pkg-config and the packages' own CMake files, so the engine and game link unchanged.
if(NOT BRIMBLE_WEB_PREFIX)
  message(FATAL_ERROR "BRIMBLE_WEB_PREFIX is not set: run scripts/build-web-deps.sh (make web does)")
endif()
set(_p ${BRIMBLE_WEB_PREFIX})

# The game catches what its JSON and XML readers throw on bad content: keep C++ exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# _brimble_web_target(NAME INCLUDES <dirs...> LIBS <archives...> [DEFINES <defs...>])
function(_brimble_web_target name)
  cmake_parse_arguments(T "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_property(TARGET ${name} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${T_INCLUDES})
  set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES ${T_LIBS})
  set_property(TARGET ${name} PROPERTY INTERFACE_COMPILE_DEFINITIONS ${T_DEFINES})
endfunction()

# SDL2's include folder comes first: emscripten's sysroot carries SDL 1 headers of the same names.
# The libraries are named by their paths: -lSDL2_mixer would summon emscripten's download port.
_brimble_web_target(PkgConfig::SDL2
  INCLUDES ${_p}/include/SDL2 ${_p}/include
  DEFINES _REENTRANT
  LIBS ${_p}/lib/libSDL2_mixer.a ${_p}/lib/libvorbisfile.a ${_p}/lib/libvorbis.a
       ${_p}/lib/libogg.a ${_p}/lib/libSDL2_image.a ${_p}/lib/libpng16.a ${_p}/lib/libSDL2_ttf.a
       ${_p}/lib/libfreetype.a ${_p}/lib/libz.a ${_p}/lib/libSDL2.a)
_brimble_web_target(PkgConfig::BULLET
  INCLUDES ${_p}/include/bullet
  LIBS
    ${_p}/lib/libBulletDynamics.a ${_p}/lib/libBulletCollision.a ${_p}/lib/libLinearMath.a)
_brimble_web_target(box2d::box2d
  INCLUDES ${_p}/include LIBS ${_p}/lib/libbox2d.a)
_brimble_web_target(SQLite::SQLite3
  INCLUDES ${_p}/include LIBS ${_p}/lib/libsqlite3.a)
_brimble_web_target(pugixml::pugixml
  INCLUDES ${_p}/include LIBS ${_p}/lib/libpugixml.a)
_brimble_web_target(fmt::fmt
  INCLUDES ${_p}/include LIBS ${_p}/lib/libfmt.a)
_brimble_web_target(nlohmann_json::nlohmann_json INCLUDES ${_p}/include)
_brimble_web_target(CLI11::CLI11 INCLUDES ${_p}/include)
# The desktop's session bus and notification server have no browser counterpart: reminders are
# kept, not delivered (engine/platform/plugins/SessionBusWeb.cpp).
_brimble_web_target(PkgConfig::GIO)
_brimble_web_target(PkgConfig::LIBNOTIFY)
# The page packs its font; there is no fontconfig to ask (engine/ui/FontLookup.cpp).
_brimble_web_target(PkgConfig::FONTCONFIG)
_brimble_web_target(PkgConfig::X11)
