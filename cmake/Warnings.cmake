# Common compile settings for every target of the project.
add_library(parking_options INTERFACE)
target_compile_options(parking_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local -Wno-unused-parameter
  -Wno-missing-field-initializers)
if(PARKING_WERROR)
  target_compile_options(parking_options INTERFACE -Werror)
endif()
if(PARKING_SANITIZE)
  target_compile_options(parking_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(parking_options INTERFACE -fsanitize=address,undefined)
endif()
# LLVM's lld links the test programs (each holds every module) in about two thirds of ld's time.
# Used when installed (Debian's lld; ./scripts/web-deps.sh installs it with Emscripten's tool chain).
if(PARKING_LLD AND NOT EMSCRIPTEN)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld PARKING_HAVE_LLD)
  if(PARKING_HAVE_LLD)
    target_link_options(parking_options INTERFACE -fuse-ld=lld)
  endif()
endif()
target_compile_definitions(parking_options INTERFACE PARKING_CONTENT_DIR="${CMAKE_SOURCE_DIR}/content"
  PARKING_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# parking_own_sources(OUT): every .cpp under the current folder that belongs to it, that is, not
# below a subfolder with a CMakeLists.txt of its own (such a subfolder is a module or a test folder
# of its own, e.g. game/level/tools inside game/level).
function(parking_own_sources out)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  foreach(l ${lists})
    get_filename_component(sub "${l}" DIRECTORY)
    list(FILTER srcs EXCLUDE REGEX "^${sub}/")
  endforeach()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# parking_module(NAME DEPS...): one static library from every .cpp under the current folder but
# its module subfolders; then each subfolder with a CMakeLists.txt adds its own module. DEPS are
# the modules and libraries whose headers the module includes (tests/layout checks that).
function(parking_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  parking_own_sources(srcs)
  if(NOT srcs)
    # A module whose first sources are not written yet still configures (as an empty library).
    set(srcs "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
    if(NOT EXISTS "${srcs}")
      file(WRITE "${srcs}" "// ${name} has no sources yet.\n")
    endif()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC parking_options ${M_DEPS})
  parking_add_module_folders()
endfunction()

# parking_tests(NAME LIBS...): one GoogleTest binary from every .cpp under the current folder.
function(parking_tests name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  # A test subfolder with its own CMakeLists.txt is its own binary (tests/CMakeLists.txt adds it).
  parking_own_sources(srcs)
  if(NOT srcs)
    # A test folder whose first tests are not written yet adds no binary (and does not fail).
    return()
  endif()
  add_executable(${name} ${srcs})
  parking_link_whole(${name} ${T_LIBS})
  target_link_libraries(${name} PRIVATE parking_test_support GTest::gtest_main)
  gtest_discover_tests(${name} WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" DISCOVERY_TIMEOUT 60)
endfunction()

# parking_link_whole(TARGET LIBS...): links every object of the libraries, so that components
# registered by name in a .cpp (REGISTER_COMPONENT) are never dropped by the linker.
function(parking_link_whole target)
  foreach(lib ${ARGN})
    target_link_libraries(${target} PRIVATE ${lib})
    # One option per library: CMake de-duplicates link options, so separate --whole-archive and
    # --no-whole-archive items would survive only around the first library.
    target_link_options(${target} PRIVATE "-Wl,--whole-archive,$<TARGET_FILE:${lib}>,--no-whole-archive")
  endforeach()
endfunction()

# parking_add_module_folders(): adds every subfolder of the current folder that has a
# CMakeLists.txt (the layer folders engine/, game/, ui/, ... use it for their modules).
function(parking_add_module_folders)
  file(GLOB subdirs LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  foreach(d ${subdirs})
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${d}/CMakeLists.txt")
      add_subdirectory(${d})
    endif()
  endforeach()
endfunction()

# parking_test_programs: every program defined under tests/ and fuzz/ (the fuzz targets' replays;
# through their dependencies, also the programs and tools they run). The sanitizer pass builds
# only this target: no benchmarks, no tools that no test runs. Collected at the end of the
# configure step, when all exist.
function(parking_collect_test_programs)
  set(found "")
  set(dirs "${CMAKE_SOURCE_DIR}/tests" "${CMAKE_SOURCE_DIR}/fuzz")
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
      get_target_property(kind ${t} TYPE)
      if(kind STREQUAL "EXECUTABLE")
        list(APPEND found ${t})
      endif()
    endforeach()
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
  endwhile()
  add_custom_target(parking_test_programs)
  if(found)
    add_dependencies(parking_test_programs ${found})
  endif()
endfunction()
if(PARKING_TESTS AND NOT EMSCRIPTEN)
  cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL parking_collect_test_programs)
endif()
