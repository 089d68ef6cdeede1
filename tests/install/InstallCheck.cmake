# Installs the build into a scratch prefix, then runs the installed program from another folder
# with its own XDG data folder: it must find its content beside itself, load the levels
# without an error, keep the player's files under XDG_DATA_HOME, and answer --version, --help
# and a bad option as Linux programs do. Run by ctest (tests/install/CMakeLists.txt).
foreach(v BUILD_DIR WORK VERSION)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "InstallCheck.cmake needs -D${v}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/elsewhere" "${WORK}/xdg" "${WORK}/home")
set(prefix "${WORK}/prefix")

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}\n${err}")
endif()

foreach(f bin/parking share/parking/project.json share/parking/fonts/GameFont.otf
          share/parking/sounds/BlockClick.wav share/applications/parking.desktop
          share/icons/hicolor/128x128/apps/parking.png)
  if(NOT EXISTS "${prefix}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(GLOB levels "${prefix}/share/parking/levels/*")
if(NOT levels)
  message(FATAL_ERROR "no levels installed under share/parking/levels")
endif()
file(READ "${prefix}/share/applications/parking.desktop" desktop)
foreach(line "Exec=parking" "Icon=parking" "Type=Application")
  string(FIND "${desktop}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "parking.desktop lacks ${line}")
  endif()
endforeach()

# Runs the program at ${exe} with a clean environment for the player's files; sets rc, out, err.
macro(run_parking exe)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "XDG_DATA_HOME=${WORK}/xdg" "HOME=${WORK}/home"
                          --unset=PARKING_FONT "${exe}" ${ARGN}
                  WORKING_DIRECTORY "${WORK}/elsewhere" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 60)
endmacro()
macro(fail what)
  message(FATAL_ERROR "${what}\nexit: ${rc}\nstdout:\n${out}\nstderr:\n${err}")
endmacro()

run_parking("${prefix}/bin/parking" --version)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "parking ${VERSION}\n" OR NOT err STREQUAL "")
  fail("--version must print \"parking ${VERSION}\" and exit 0")
endif()

# The prefix is found from the program's own location, also after the whole tree has moved.
file(COPY "${prefix}/" DESTINATION "${WORK}/moved")
foreach(root "${prefix}" "${WORK}/moved")
  file(REAL_PATH "${root}/share/parking" share)
  run_parking("${root}/bin/parking" --help)
  string(FIND "${out}" "(default: ${share})" at)
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "" OR at LESS 0)
    fail("--help must exit 0 on stdout and name ${share} as the content folder")
  endif()
endforeach()

run_parking("${prefix}/bin/parking" --bogus)
string(FIND "${err}" "unknown option --bogus" at)
if(NOT rc EQUAL 2 OR NOT out STREQUAL "" OR at LESS 0)
  fail("an unknown option must be named on stderr with exit 2")
endif()

run_parking("${prefix}/bin/parking" --headless --scene SceneTest --frames 30)
if(NOT rc EQUAL 0)
  fail("the installed program failed headless")
endif()
if(NOT err MATCHES "levels: [1-9][0-9]* loaded, 0 left out")
  fail("the installed program did not load its levels")
endif()
if(err MATCHES "\\[error\\]")
  fail("the installed program logged an error")
endif()
if(NOT EXISTS "${WORK}/xdg/parking/prefs.json")
  fail("no preferences under XDG_DATA_HOME/parking")
endif()
file(GLOB_RECURSE stray LIST_DIRECTORIES false "${WORK}/home/*" "${WORK}/elsewhere/*")
if(stray)
  fail("files written outside XDG_DATA_HOME: ${stray}")
endif()
