#!/usr/bin/env bash
# Ringhold's one entry point.
#   ./run.sh                 install what is missing, build, play the game
#   ./run.sh test            the same set-up, then build and run every test (CTest)
#   ./run.sh test --sanitize the unit and integration tests again, built with ASan and UBSan
#   ./run.sh build           only build (build/bin/)
#   ./run.sh sim ARGS...     build and run the headless simulator with ARGS
#   ./run.sh bench [FILTER]  build and run the benchmarks
#   ./run.sh play ARGS...    build and start the desktop game with ARGS
set -euo pipefail
cd "$(dirname "$0")"

jobs=$(nproc 2>/dev/null || echo 2)

configure() {   # $1 build folder, rest: extra CMake arguments
    local dir=$1; shift
    if [[ ! -f "$dir/build.ninja" ]]; then
        cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    fi
}

build() {       # $1 build folder, $2 build type, rest: targets
    local dir=$1 type=$2; shift 2
    configure "$dir" -DCMAKE_BUILD_TYPE="$type" ${RINGHOLD_CMAKE_ARGS:-}
    cmake --build "$dir" -j "$jobs" ${1:+--target "$@"}
}

# Desktop tests need an X display; start a private Xvfb when there is none.
with_display() {
    if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
        xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
    else
        "$@"
    fi
}

tools/deps.sh

cmd=${1:-play}
[[ $# -gt 0 ]] && shift
case "$cmd" in
    build)
        build build RelWithDebInfo
        ;;
    test)
        if [[ "${1:-}" == "--sanitize" ]]; then
            RINGHOLD_CMAKE_ARGS="-DRINGHOLD_SANITIZE=ON" build build-sanitize Debug headless_tests
            export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
            ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -L 'unit|integration'
        else
            build build RelWithDebInfo
            with_display ctest --test-dir build --output-on-failure -j "$jobs"
        fi
        ;;
    sim)
        build build RelWithDebInfo ringhold-sim
        exec build/bin/ringhold-sim "$@"
        ;;
    bench)
        build build RelWithDebInfo
        for b in build/bin/bench_*; do
            echo "== ${b##*/}"
            "$b" ${1:+--benchmark_filter="$1"}
        done
        ;;
    play)
        build build RelWithDebInfo
        if [[ -x build/bin/ringhold ]]; then
            exec build/bin/ringhold "$@"
        fi
        exec build/bin/ringhold-sim --bot fighter --until battle-end --report text "$@"
        ;;
    *)
        echo "usage: ./run.sh [play ARGS...|test [--sanitize]|build|sim ARGS...|bench [FILTER]]" >&2
        exit 2
        ;;
esac
