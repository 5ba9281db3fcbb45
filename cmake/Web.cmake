# SPDX-License-Identifier: MIT
# The browser build's libraries and page. scripts/web.sh builds the libraries from Debian's source
# packages into BN_WEB_PREFIX and configures this tree with emscripten's toolchain (preset "web").
# The targets below carry the names the desktop build finds, so the layers link the same way.
set(BN_WEB_PREFIX "" CACHE PATH "Folder of the libraries built for the browser (scripts/web.sh)")
if(NOT EXISTS "${BN_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "BN_WEB_PREFIX (${BN_WEB_PREFIX}) holds no browser libraries: build with scripts/web.sh")
endif()
# Threads run as web workers sharing the module's memory: every object is built for it.
set(BN_WEB_THREAD_POOL 12)  # workers started with the page (framework pool, SDK thread, spares)

function(bn_web_library name)
  add_library(${name} INTERFACE IMPORTED)
  set(libs)
  foreach(l ${ARGN})
    list(APPEND libs ${BN_WEB_PREFIX}/lib/lib${l}.a)
  endforeach()
  # Ours come before emscripten's own SDL 1 headers, hence not -isystem.
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}")
  target_include_directories(${name} INTERFACE ${BN_WEB_PREFIX}/include)
endfunction()
set(CMAKE_NO_SYSTEM_FROM_IMPORTED ON)

bn_web_library(PkgConfig::SDL2 SDL2_image SDL2_ttf freetype SDL2_mixer SDL2)
target_include_directories(PkgConfig::SDL2 BEFORE INTERFACE ${BN_WEB_PREFIX}/include/SDL2)
bn_web_library(PkgConfig::NETTLE nettle)
bn_web_library(box2d::box2d box2d)
bn_web_library(fmt::fmt fmt)
bn_web_library(nlohmann_json::nlohmann_json)
bn_web_library(CURL::libcurl)  # not used: the browser's fetch answers the HTTP client
# What the toolchain's C++ library lacks of C++20: <coroutine> and std::bit_cast (web-include/), and
# constexpr std::vector constructors, which `constinit` tables of vectors need. Those tables are
# zero-filled before any initialiser runs and default-constructed to the same empty state before
# main(), when no object exists yet, so here they are initialised as ordinary statics.
target_compile_definitions(nlohmann_json::nlohmann_json INTERFACE constinit=)
target_include_directories(nlohmann_json::nlohmann_json BEFORE INTERFACE ${CMAKE_SOURCE_DIR}/cmake/web-include)
add_library(Threads::Threads INTERFACE IMPORTED)
target_compile_options(Threads::Threads INTERFACE -pthread)
target_link_options(Threads::Threads INTERFACE -pthread)

# Compile settings of every object of the browser build: threads, and exceptions caught (the
# toolchain's default aborts at a throw).
function(bn_web_options target)
  target_compile_options(${target} INTERFACE -pthread -fexceptions)
  target_link_options(${target} INTERFACE -pthread -fexceptions)
endfunction()

set(BN_WEB_DIR ${CMAKE_SOURCE_DIR}/src/app/web)
set(BN_WEB_SITE ${CMAKE_BINARY_DIR}/site)

# The page: index.html (from the shell), index.js, index.wasm, index.worker.js and index.data (the
# content folder, mounted at /content). Saves live in IndexedDB, mounted at /data before start.
function(bn_web_executable target main)
  add_executable(${target} ${main})
  target_link_libraries(${target} PRIVATE ${BN_ALL_LAYERS})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX .html
    RUNTIME_OUTPUT_DIRECTORY ${BN_WEB_SITE})
  target_link_options(${target} PRIVATE
    -fexceptions -pthread -sPTHREAD_POOL_SIZE=${BN_WEB_THREAD_POOL}
    -sFETCH=1 -sFETCH_SUPPORT_INDEXEDDB=0 -lidbfs.js
    -sINITIAL_MEMORY=268435456 -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=1073741824 -sTOTAL_STACK=5242880
    -sMIN_WEBGL_VERSION=1 -sENVIRONMENT=web,worker -sEXIT_RUNTIME=0
    "-sEXPORTED_RUNTIME_METHODS=['FS','ccall']"
    "-sEXPORTED_FUNCTIONS=['_main','_bn_web_state','_bn_web_query','_bn_web_http_post','_bn_web_http_answer']"
    --pre-js ${BN_WEB_DIR}/persist.js
    --shell-file ${BN_WEB_DIR}/shell.html
    --preload-file ${CMAKE_SOURCE_DIR}/content@/content
    # Runtime functions the SDL2 source build calls (emscripten's own SDL port pulls them in).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${BN_WEB_DIR}/runtime_functions.json
    -sMINIFY_HTML=0  # the minifier call of this emscripten is broken
    -Wno-pthreads-mem-growth)
  add_custom_command(TARGET ${target} POST_BUILD COMMAND ${CMAKE_COMMAND} -E copy_if_different
    ${CMAKE_SOURCE_DIR}/content/icons/bamboo-ninja-64.png ${BN_WEB_SITE}/icon.png)
  # The packed content is part of the link: a changed file packs again.
  file(GLOB_RECURSE content CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${BN_WEB_DIR}/persist.js ${BN_WEB_DIR}/shell.html ${BN_WEB_DIR}/runtime_functions.json ${content})
endfunction()
