# The WebAssembly build (emcmake cmake ... -B build/web; ./scripts/web does it all).
#
# Libraries come from the sysroot that scripts/web-deps.sh fills: SDL2, Bullet and FreeType built
# from Debian's source packages, plus links to the host's header-only libraries. Emscripten's own
# ports download from the internet, so none is used. Never add /usr/include: it would bring the
# host's C library headers into the build.

set(PARKING_WEB_SYSROOT "$ENV{HOME}/.cache/parking-web/sysroot" CACHE PATH
  "Prefix of the WebAssembly libraries built by scripts/web-deps.sh")
if(DEFINED ENV{PARKING_WEB_DEPS})
  set(PARKING_WEB_SYSROOT "$ENV{PARKING_WEB_DEPS}/sysroot" CACHE PATH "" FORCE)
endif()
if(NOT EXISTS "${PARKING_WEB_SYSROOT}/lib/libSDL2.a")
  message(FATAL_ERROR "No WebAssembly libraries in ${PARKING_WEB_SYSROOT}: run ./scripts/web-deps.sh first")
endif()

# The shared warning set is written for g++; clang names some of them differently.
# clang 14 warns that libc++ 13's <experimental/coroutine> (the only one it has, see
# engine/core/Coroutine.h) will go in LLVM 15: nothing to change until the tool chain moves.
target_compile_options(parking_options INTERFACE -Wno-unknown-warning-option -Wno-deprecated-experimental-coroutine)
# C++ exceptions are caught as on the desktop (the driver turns a verb's exception into an error
# answer, JSON reads report type errors): without this a throw escapes to JavaScript and leaves the
# program in an unknown state.
target_compile_options(parking_options INTERFACE -fexceptions)
target_link_options(parking_options INTERFACE -fexceptions)

# find_package, find_library and pkg-config look in the sysroot (and Emscripten's own) only.
list(APPEND CMAKE_FIND_ROOT_PATH "${PARKING_WEB_SYSROOT}")
list(APPEND CMAKE_PREFIX_PATH "${PARKING_WEB_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR} "${PARKING_WEB_SYSROOT}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
# Emscripten's sysroot has an SDL2 package file of its own that turns on the SDL2 port (a
# download): point find_package at ours.
set(SDL2_DIR "${PARKING_WEB_SYSROOT}/lib/cmake/SDL2" CACHE PATH "SDL2 built for WebAssembly" FORCE)

# Header-only libraries through the sysroot's links (their host CMake files point at /usr/include).
foreach(t nlohmann_json::nlohmann_json glm::glm)
  add_library(${t} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${t} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${PARKING_WEB_SYSROOT}/include")
endforeach()
set(nlohmann_json_FOUND TRUE)
set(glm_FOUND TRUE)

# OpenAL is Emscripten's own library on WebAudio (part of emscripten, not a port).
add_library(OpenAL::OpenAL INTERFACE IMPORTED GLOBAL)
set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_LIBRARIES "-lopenal")
set(OPENAL_FOUND TRUE)
set(OPENAL_LIBRARY "-lopenal")
set(OPENAL_INCLUDE_DIR "")

# WebGL 2 stands in for OpenGL ES 3.0. The desktop loads GL through libepoxy; here a small
# header of ours (web/include/epoxy/gl.h) maps <epoxy/gl.h> to <GLES3/gl3.h>, announced to
# pkg-config as "epoxy" so that the backends' CMake files stay the same on both targets.
add_library(parking_webgl INTERFACE)
target_link_options(parking_webgl INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1)
set(PARKING_WEB_PKGCONFIG "${CMAKE_BINARY_DIR}/pkgconfig")
file(WRITE "${PARKING_WEB_PKGCONFIG}/epoxy.pc"
  "Name: epoxy\nDescription: WebGL 2 through Emscripten's GLES3 headers\nVersion: 1.5.10\n"
  "Cflags: -I${CMAKE_SOURCE_DIR}/web/include\nLibs:\n")
set(ENV{PKG_CONFIG_LIBDIR} "${PARKING_WEB_SYSROOT}/lib/pkgconfig:${PARKING_WEB_PKGCONFIG}")

# The page's files (web/) and the packed content go next to parking.js.
set(PARKING_WEB_PAGE_DIR "${CMAKE_SOURCE_DIR}/web/page")

# Sound clips are synthesised by a desktop tool (apps/soundgen), which a WebAssembly build cannot
# run: ./scripts/web makes them with a small desktop build first and passes the folders here.
set(PARKING_WEB_SOUNDS "" CACHE PATH "Folder of the synthesised sound clips to pack (from a desktop build)")
set(PARKING_WEB_SOUNDS_OGG "" CACHE PATH "The short clips, packed with the game when OGG decodes")
set(PARKING_WEB_MUSIC "" CACHE PATH "The long clips (music) as OGG, fetched by the page after the first frame")

# parking_web_app(TARGET): links TARGET as the web page's program in build/web/site: parking.js
# (with web/storage.js, which keeps the data folder in IndexedDB), parking.wasm and parking.data,
# which holds the content (at /content), the subset font (at /fonts/GameFont.otf) and the short
# sound clips (at /content/sounds). The music (site/music/*.ogg) is not in parking.data: the page
# fetches it once the game shows its first frame (web/page/page.js), so that the game starts on
# the smaller download. TARGET_site (built by default) writes site/files.js and the compressed
# copies of the page's files (web/site.py).
function(parking_web_app target)
  # The page's folder holds only what is served.
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/site")
  target_link_libraries(${target} PRIVATE parking_webgl)
  set(packed "--preload-file=${CMAKE_SOURCE_DIR}/content@/content")
  file(GLOB_RECURSE content_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*")
  if(TARGET game_font)
    list(APPEND packed "--preload-file=${CMAKE_BINARY_DIR}/fonts/GameFont.otf@/fonts/GameFont.otf")
    list(APPEND content_files "${CMAKE_BINARY_DIR}/fonts/GameFont.otf")
    add_dependencies(${target} game_font)
  endif()
  set(sounds "${PARKING_WEB_SOUNDS}")
  set(music "")
  # The music comes later, as OGG, when the sound engine decodes OGG here; else every clip is
  # packed as WAV (a download four times the size, but the game still has its music).
  if(TARGET engine_audio AND PARKING_WEB_SOUNDS_OGG AND EXISTS "${PARKING_WEB_SOUNDS_OGG}"
     AND PARKING_WEB_MUSIC AND EXISTS "${PARKING_WEB_MUSIC}")
    get_target_property(audio_defs engine_audio COMPILE_DEFINITIONS)
    if(audio_defs MATCHES "PARKING_HAVE_STB_VORBIS")
      set(sounds "${PARKING_WEB_SOUNDS_OGG}")
      set(music "${PARKING_WEB_MUSIC}")
    endif()
  endif()
  if(sounds)
    list(APPEND packed "--preload-file=${sounds}@/content/sounds")
    file(GLOB sound_files CONFIGURE_DEPENDS "${sounds}/*")
    list(APPEND content_files ${sound_files})
  endif()
  if(NOT music)
    message(STATUS "Web: the music is packed with the game (no OGG decoding or no OGG folder)")
  endif()
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sEXIT_RUNTIME=0
    -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString,FS,ENV
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    "--pre-js=${CMAKE_SOURCE_DIR}/web/storage.js"
    "--js-library=${CMAKE_SOURCE_DIR}/web/library.js"
    -lGL
    -lopenal
    ${packed}
    "--exclude-file=*.md")
  # Pack again when a packed file changes (the globs are read again at every configure).
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${content_files} "${CMAKE_SOURCE_DIR}/web/storage.js"
    "${CMAKE_SOURCE_DIR}/web/library.js")
  # The page's own files, copied next to the program whenever one changes.
  file(GLOB page_files CONFIGURE_DEPENDS "${PARKING_WEB_PAGE_DIR}/*")
  set(copies "")
  foreach(f ${page_files})
    get_filename_component(n "${f}" NAME)
    add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/site/${n}"
      COMMAND ${CMAKE_COMMAND} -E copy "${f}" "${CMAKE_BINARY_DIR}/site/${n}"
      DEPENDS "${f}" COMMENT "Copying the web page's ${n}")
    list(APPEND copies "${CMAKE_BINARY_DIR}/site/${n}")
  endforeach()
  add_custom_target(${target}_page DEPENDS ${copies})
  add_dependencies(${target} ${target}_page)
  # The music beside the page, the list of files, the compressed copies: every build (the script
  # does only what changed).
  find_program(PARKING_WEB_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
  set(music_arg "")
  if(music)
    set(music_arg --music "${music}")
  endif()
  add_custom_target(${target}_site ALL
    COMMAND "${PARKING_WEB_PYTHON}" "${CMAKE_SOURCE_DIR}/web/site.py" "${CMAKE_BINARY_DIR}/site" ${music_arg}
    DEPENDS ${target} ${target}_page "${CMAKE_SOURCE_DIR}/web/site.py"
    COMMENT "The web page's files: music, list, compressed copies" VERBATIM)
endfunction()
