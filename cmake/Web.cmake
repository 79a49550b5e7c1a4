# The browser build (the web preset): the game's own sources with the desktop
# renderer on WebGL2 and platform/web in place of the window, linked to .js +
# .wasm + a .data package of the assets and fonts. Tests, benchmarks and the
# ImGui overlay are not part of it.
cashpress_sources(WEB_APP_SOURCES app)
list(FILTER WEB_APP_SOURCES EXCLUDE REGEX "/app/WindowedLoop\\.cpp$")
cashpress_sources(WEB_DESKTOP_SOURCES platform/desktop)
# The window, the overlay, SDL_mixer and the controller rumble have browser counterparts.
list(FILTER WEB_DESKTOP_SOURCES EXCLUDE REGEX
     "/platform/desktop/(DesktopWindow|DebugOverlay|MixerAudioOutput|RumbleHapticOutput)\\.cpp$")
cashpress_sources(WEB_SOURCES platform/web)

add_executable(cashpress ${WEB_APP_SOURCES} ${WEB_DESKTOP_SOURCES} ${WEB_SOURCES})
set_target_properties(cashpress PROPERTIES SUFFIX ".js")
# The <epoxy/gl.h> stand-in comes before everything else.
target_include_directories(cashpress BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/platform/web/include)
target_link_libraries(cashpress PRIVATE cashpress_game cashpress_warnings
                      "${CASHPRESS_WEB_PREFIX}/lib/libSDL2.a")
target_compile_definitions(cashpress PRIVATE CASHPRESS_HAVE_DESKTOP=1 CASHPRESS_WEB=1)

# The fonts the renderer looks for, packaged at the paths it looks at.
set(WEB_FONTS)
foreach(dir /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF /usr/share/fonts/truetype/roboto/hinted
            /usr/share/fonts/truetype/roboto)
  if(EXISTS "${dir}/Roboto-Regular.ttf")
    foreach(face Regular Bold Italic BoldItalic)
      if(EXISTS "${dir}/Roboto-${face}.ttf")
        list(APPEND WEB_FONTS "${dir}/Roboto-${face}.ttf")
      endif()
    endforeach()
    break()
  endif()
endforeach()
if(NOT WEB_FONTS)
  message(FATAL_ERROR "Roboto is missing: run scripts/setup-deps")
endif()
list(APPEND WEB_FONTS /usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf)
# SHELL: keeps each repeated --preload-file with its argument (options are de-duplicated otherwise).
set(WEB_PRELOAD "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
foreach(font ${WEB_FONTS})
  list(APPEND WEB_PRELOAD "SHELL:--preload-file ${font}@${font}")
endforeach()

target_link_options(cashpress PRIVATE
  -sUSE_SDL=0 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency,UTF8ToString
  -sENVIRONMENT=web
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/platform/web/cashpress_library.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/platform/web/cashpress_pre.js"
  ${WEB_PRELOAD})
set_property(TARGET cashpress APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/platform/web/cashpress_pre.js" "${CMAKE_SOURCE_DIR}/platform/web/cashpress_library.js"
  ${WEB_FONTS})
foreach(lib SDL2 BulletDynamics BulletCollision LinearMath sqlite3)
  set_property(TARGET cashpress APPEND PROPERTY LINK_DEPENDS "${CASHPRESS_WEB_PREFIX}/lib/lib${lib}.a")
endforeach()
file(GLOB_RECURSE WEB_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET cashpress APPEND PROPERTY LINK_DEPENDS ${WEB_ASSET_FILES})

# emcc's own page template goes through a minifier that fails here; the page is ours.
configure_file(${CMAKE_SOURCE_DIR}/platform/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
