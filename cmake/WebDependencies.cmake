# The browser build's dependencies. SDL2, Bullet and SQLite are built from
# Debian's source packages by scripts/web-deps into build/web-deps/prefix; the
# header-only libraries come from the Debian packages the native build uses.
set(CASHPRESS_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Where scripts/web-deps installed the browser build's libraries")
foreach(lib SDL2 BulletDynamics BulletCollision LinearMath sqlite3)
  if(NOT EXISTS "${CASHPRESS_WEB_PREFIX}/lib/lib${lib}.a")
    message(FATAL_ERROR "lib${lib}.a is missing from ${CASHPRESS_WEB_PREFIX}/lib: run scripts/setup-deps --web")
  endif()
endforeach()

# The emscripten toolchain searches only its own sysroot, so the header-only
# libraries are offered through a folder of links to their Debian headers
# (never /usr/include itself, whose C library headers would shadow the sysroot's).
set(CASHPRESS_WEB_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${CASHPRESS_WEB_HEADERS}")
foreach(dir glm nlohmann spdlog fmt CLI tweeny stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/setup-deps")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${CASHPRESS_WEB_HEADERS}/${dir}" SYMBOLIC)
endforeach()

add_library(cashpress_deps_headless INTERFACE)
# What emscripten 3.1.6's libc++ lacks (<coroutine>, floating-point <charconv>)
# and the <epoxy/gl.h> stand-in, before the system headers.
target_include_directories(cashpress_deps_headless BEFORE INTERFACE "${CMAKE_SOURCE_DIR}/platform/web/include")
target_include_directories(cashpress_deps_headless SYSTEM INTERFACE
  "${CASHPRESS_WEB_PREFIX}/include" "${CASHPRESS_WEB_PREFIX}/include/bullet" "${CASHPRESS_WEB_HEADERS}")
target_link_libraries(cashpress_deps_headless INTERFACE
  "${CASHPRESS_WEB_PREFIX}/lib/libBulletDynamics.a" "${CASHPRESS_WEB_PREFIX}/lib/libBulletCollision.a"
  "${CASHPRESS_WEB_PREFIX}/lib/libLinearMath.a" "${CASHPRESS_WEB_PREFIX}/lib/libsqlite3.a")
# Debian's spdlog is built against the separate fmt; both are used header-only here.
target_compile_definitions(cashpress_deps_headless INTERFACE
  GLM_ENABLE_EXPERIMENTAL SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
# The game catches exceptions (damaged files, the testers' test exception).
# Coroutines hand over with tail calls (Chromium 112+, Firefox 121+, Safari 18.2+).
target_compile_options(cashpress_deps_headless INTERFACE -fexceptions -mtail-call)
target_link_options(cashpress_deps_headless INTERFACE -fexceptions -mtail-call)
