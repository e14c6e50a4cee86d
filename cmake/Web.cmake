# The browser build, with Debian's emscripten. `make web` configures with
# emcmake and -DCMAKE_PROJECT_INCLUDE=<this file>, so the project's own
# CMake files stay as they are: the libraries they look for are found in
# TRACTOR_WEB_DEPS (C libraries built from Debian's sources) and
# TRACTOR_WEB_HEADERS (Debian's header-only libraries, linked one by one).
set(TRACTOR_WEB_DEPS "" CACHE PATH "Prefix of the browser's C libraries")
set(TRACTOR_WEB_HEADERS "" CACHE PATH "Folder of the browser build's header-only libraries")
set(TRACTOR_WEB_OUT "" CACHE PATH "Where the page and its files go")
set(web_src ${CMAKE_SOURCE_DIR}/src/platform/backends/web)

# Header-only libraries: only these from /usr/include, never all of it.
set(h ${TRACTOR_WEB_HEADERS})
file(MAKE_DIRECTORY ${h}/include ${h}/pkgconfig ${h}/lib/cmake/nlohmann_json ${h}/lib/cmake/CLI11)
foreach(name nlohmann CLI glm stb tiny_gltf.h)
  if(NOT EXISTS ${h}/include/${name})
    file(CREATE_LINK /usr/include/${name} ${h}/include/${name} SYMBOLIC)
  endif()
endforeach()
foreach(pkg nlohmann_json:nlohmann_json CLI11:CLI11)
  string(REPLACE ":" ";" parts ${pkg})
  list(GET parts 0 name)
  file(WRITE ${h}/lib/cmake/${name}/${name}Config.cmake
    "if(NOT TARGET ${name}::${name})\n"
    "  add_library(${name}::${name} INTERFACE IMPORTED)\n"
    "  set_target_properties(${name}::${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${h}/include)\n"
    "endif()\n")
endforeach()
file(WRITE ${h}/pkgconfig/stb.pc "Name: stb\nDescription: stb\nVersion: 0\nCflags: -I${h}/include/stb -I${h}/include\n")
file(WRITE ${h}/pkgconfig/tinygltf.pc "Name: tinygltf\nDescription: tinygltf\nVersion: 0\nCflags: -I${h}/include\n")
# WebGL 2 needs no loader: the renderer's GL header maps to the ES 3 one.
file(WRITE ${h}/pkgconfig/epoxy.pc "Name: epoxy\nDescription: GL\nVersion: 0\nCflags: -I${web_src}/include\n")

# Ours first: the toolchain's own folder has an SDL2 that wants a download.
list(PREPEND CMAKE_FIND_ROOT_PATH ${TRACTOR_WEB_DEPS} ${h})
set(SDL2_DIR ${TRACTOR_WEB_DEPS}/lib/cmake/SDL2 CACHE PATH "SDL2 built from Debian's source")
list(PREPEND CMAKE_PREFIX_PATH ${TRACTOR_WEB_DEPS} ${h})
set(ENV{PKG_CONFIG_PATH} "${TRACTOR_WEB_DEPS}/lib/pkgconfig:${h}/pkgconfig")
set(ENV{PKG_CONFIG_LIBDIR} "${TRACTOR_WEB_DEPS}/lib/pkgconfig:${h}/pkgconfig")

# What this toolchain's C++ library lacks (<coroutine>, floating to_chars).
include_directories(BEFORE SYSTEM ${web_src}/include)
# glm and the rest are found where the desktop finds them in /usr/include.
include_directories(SYSTEM ${h}/include)
# try/catch works only with exceptions on at compile and link time.
# The coroutine names in std are the experimental ones (see include/coroutine).
# A routine hands control to the routine it awaits and back by tail calls
# (Chrome 112, Firefox 121, Safari 18.2 and node 20 have them; node 18 needs
# --experimental-wasm-return-call, which every node run here passes).
add_compile_options(-fexceptions -ffp-contract=off -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call -sALLOW_MEMORY_GROWTH=1 -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2
                 -sUSE_SDL=0 "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json")

function(tractor_web_executables dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  set(found)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL EXECUTABLE)
      list(APPEND found ${t})
    endif()
  endforeach()
  foreach(d ${subdirs})
    tractor_web_executables(${d} sub)
    list(APPEND found ${sub})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The page's copy of the assets: the fonts cut down to the scripts and
# symbols the game writes (a fifth of their size), everything else as it is.
function(tractor_web_assets out)
  set(assets ${CMAKE_SOURCE_DIR}/assets)
  set(cut ${CMAKE_BINARY_DIR}/fonts)
  set(options)
  set(fonts)
  file(GLOB entries RELATIVE ${assets} ${assets}/*)
  foreach(e ${entries})
    if(NOT e STREQUAL fonts)
      list(APPEND options "SHELL:--preload-file ${assets}/${e}@${assets}/${e}")
    endif()
  endforeach()
  file(GLOB font_files RELATIVE ${assets}/fonts ${assets}/fonts/*)
  foreach(f ${font_files})
    if(f MATCHES "\\.ttf$")
      add_custom_command(OUTPUT ${cut}/${f}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${cut}
        COMMAND pyftsubset ${assets}/fonts/${f} --output-file=${cut}/${f} --layout-features=* --drop-tables+=FFTM
                --unicodes=U+0020-007E,U+00A0-00FF,U+2000-206F,U+2190-21FF,U+25A0-25FF,U+2600-27BF
        DEPENDS ${assets}/fonts/${f})
      list(APPEND fonts ${cut}/${f})
      list(APPEND options "SHELL:--preload-file ${cut}/${f}@${assets}/fonts/${f}")
    else()
      list(APPEND options "SHELL:--preload-file ${assets}/fonts/${f}@${assets}/fonts/${f}")
    endif()
  endforeach()
  add_custom_target(tractor_web_fonts DEPENDS ${fonts})
  set(${out} ${options} PARENT_SCOPE)
endfunction()

# After the project's own files: node links for the game and every test, then
# the page's link.
function(tractor_web_targets)
  target_sources(tractor_platform PRIVATE ${web_src}/Web.cpp ${web_src}/Probe.cpp ${web_src}/HeaderLibraries.cpp)
  tractor_web_executables(${CMAKE_SOURCE_DIR} executables)
  foreach(t ${executables})
    # Node sees the real file system, so tests and scripts run as on the desktop.
    target_link_options(${t} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1)
  endforeach()
  set_target_properties(tractor PROPERTIES OUTPUT_NAME tractor-node)
  add_custom_target(tractor_node_program ALL
    COMMAND ${CMAKE_COMMAND} -DFILE=$<TARGET_FILE:tractor> -P ${CMAKE_SOURCE_DIR}/cmake/WebShebang.cmake)
  add_dependencies(tractor_node_program tractor)

  tractor_web_assets(web_assets)
  add_executable(tractor_page ${CMAKE_SOURCE_DIR}/src/app/WebMain.cpp ${CMAKE_SOURCE_DIR}/src/app/MinimapProbe.cpp)
  add_dependencies(tractor_page tractor_web_fonts)
  target_link_libraries(tractor_page PRIVATE tractor_app)
  tractor_link(tractor_page)
  # The page reads the game's files at the same paths as the node build.
  target_link_options(tractor_page PRIVATE -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_FUNCTIONS=[_main,_tractor_play,_tractor_web_motion,_tractor_web_rect,_tractor_web_scene,_tractor_web_setting,_tractor_web_position,_tractor_web_ad_close,_tractor_web_back,_tractor_web_render,_tractor_web_put_away,_tractor_web_game_time,_tractor_web_live_ads,_tractor_web_map_dots]"
    "-sEXPORTED_RUNTIME_METHODS=[FS,ccall]"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/tractor-pre.js"
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library-tractor.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/scenes@${CMAKE_SOURCE_DIR}/data/scenes"
    ${web_assets})
  set_target_properties(tractor_page PROPERTIES OUTPUT_NAME tractor RUNTIME_OUTPUT_DIRECTORY ${TRACTOR_WEB_OUT}
    LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/tractor-pre.js;${CMAKE_SOURCE_DIR}/web/library-tractor.js")
  # The served files: hashed names, the page, its worker, manifest, icons and
  # compressed copies, made again when the link or a page file changes.
  file(GLOB page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
  set(stamp ${CMAKE_BINARY_DIR}/web-package.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/web/package.py ${TRACTOR_WEB_OUT} ${CMAKE_SOURCE_DIR}/web
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS tractor_page ${page_files} ${CMAKE_SOURCE_DIR}/tools/web/package.py)
  add_custom_target(tractor_web_package ALL DEPENDS ${stamp})
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tractor_web_targets)
