# Shared by ./scripts/play, ./scripts/test and ./scripts/web (sourced, not run): the one desktop
# build they all use, so that a newcomer who plays first and tests later builds the game once.
#
#   desktop_build [TARGET...]   configures build/test and builds the targets (all without any)
#
# Warnings are errors in CI (CI=true) in every build it makes; PARKING_WERROR=ON|OFF sets it
# anywhere. Otherwise a build keeps what it was configured with (OFF for a new one). All three
# scripts configure build/test alike, so none of them reconfigures (and rebuilds) the others' build.

PARKING_DESKTOP_BUILD=build/test
parking_build_args=()
if [ -n "${PARKING_WERROR:-}" ]; then
  parking_build_args=(-DPARKING_WERROR="$PARKING_WERROR")
elif [ "${CI:-}" = "true" ]; then
  parking_build_args=(-DPARKING_WERROR=ON)
fi
# CI keeps line tables only (-g1 instead of -g): backtraces and the sanitizers' reports still
# name functions, files and lines, and a file compiles in about a fifth less time.
if [ "${CI:-}" = "true" ]; then
  parking_build_args+=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
    -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DCMAKE_C_FLAGS_DEBUG="-g1")
fi
parking_jobs=$(nproc)

# configure DIR TYPE SANITIZE [CMAKE ARGS...]: configures a desktop build; quiet unless it fails.
parking_configure() {
  local dir=$1 type=$2 sanitize=$3
  shift 3
  mkdir -p "$dir"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${parking_build_args[@]}" \
    -DPARKING_SANITIZE="$sanitize" "$@" >"$dir/configure.log" 2>&1 || {
    tail -40 "$dir/configure.log"
    return 1
  }
}

desktop_build() {
  parking_configure "$PARKING_DESKTOP_BUILD" RelWithDebInfo OFF
  if (($#)); then
    cmake --build "$PARKING_DESKTOP_BUILD" -j "$parking_jobs" --target "$@"
  else
    cmake --build "$PARKING_DESKTOP_BUILD" -j "$parking_jobs"
  fi
}
