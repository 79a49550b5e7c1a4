# Every dependency comes from a Debian package (scripts/setup-deps); nothing is
# downloaded at build time.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)

# tweeny is header-only; we use its easing functions only.
find_path(TWEENY_INCLUDE_DIR tweeny/easing.h REQUIRED)
find_path(STB_INCLUDE_DIR stb/stb_truetype.h REQUIRED)

add_library(cashpress_deps_headless INTERFACE)
target_include_directories(cashpress_deps_headless SYSTEM INTERFACE
  ${TWEENY_INCLUDE_DIR} ${STB_INCLUDE_DIR})
target_link_libraries(cashpress_deps_headless INTERFACE
  glm::glm nlohmann_json::nlohmann_json spdlog::spdlog CLI11::CLI11
  PkgConfig::SQLITE3 PkgConfig::BULLET Threads::Threads)
target_compile_definitions(cashpress_deps_headless INTERFACE
  GLM_ENABLE_EXPERIMENTAL)

# Desktop libraries are optional so a headless-only machine still builds.
find_package(SDL2 QUIET)
pkg_check_modules(EPOXY QUIET IMPORTED_TARGET epoxy)
pkg_check_modules(SDL2_MIXER QUIET IMPORTED_TARGET SDL2_mixer)
find_library(IMGUI_LIBRARY imgui)
find_path(IMGUI_INCLUDE_DIR imgui/imgui.h)
if(SDL2_FOUND AND EPOXY_FOUND)
  add_library(cashpress_deps_desktop INTERFACE)
  target_link_libraries(cashpress_deps_desktop INTERFACE SDL2::SDL2 PkgConfig::EPOXY)
  if(SDL2_MIXER_FOUND)
    target_link_libraries(cashpress_deps_desktop INTERFACE PkgConfig::SDL2_MIXER)
  endif()
  if(IMGUI_LIBRARY AND IMGUI_INCLUDE_DIR)
    target_include_directories(cashpress_deps_desktop SYSTEM INTERFACE ${IMGUI_INCLUDE_DIR}/imgui)
    target_link_libraries(cashpress_deps_desktop INTERFACE ${IMGUI_LIBRARY})
    target_compile_definitions(cashpress_deps_desktop INTERFACE CASHPRESS_HAVE_IMGUI=1)
  endif()
endif()
