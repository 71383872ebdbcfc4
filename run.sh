#!/usr/bin/env bash
# Ringhold's one entry point.
#   ./run.sh                 install what is missing, build, play the game
#   ./run.sh test            the same set-up, then build and run every test (CTest)
#   ./run.sh test --sanitize the unit and integration tests again, built with ASan and UBSan
#   ./run.sh test --tsan     the desktop window and sound tests built with ThreadSanitizer (SDL's
#                            audio thread plays the game's sound)
#   ./run.sh test --slow     the slow tests alone (the soaks: ten simulated hours of battles, an hour on the idle tab)
#   ./run.sh test --arch arm64  the unit and integration tests cross-built for arm64, run under qemu
#   ./run.sh build           only build (build/bin/)
#   ./run.sh sim ARGS...     build and run the headless simulator with ARGS
#   ./run.sh bench [FILTER]  build and run the benchmarks
#   ./run.sh play ARGS...    build and start the desktop game with ARGS
#   ./run.sh fuzz [SECONDS]  build the libFuzzer targets (clang) and run each for SECONDS (default 60)
#   ./run.sh web             build the browser version into build-web/web/ (and ringhold-sim for Node)
#   ./run.sh web serve [PORT] build it and serve it on 127.0.0.1 (default port 8080)
#   ./run.sh web measure     its figures: download size, time to the menu, frame times of a heavy battle
#   ./run.sh test --web      build it and run its tests: the page in headless Chromium, the
#                            simulator under Node against the native one (not in .ci/run: about
#                            18 minutes on two cores from a fresh machine)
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
        # -noreset: the server stays up between test programs instead of resetting when the last
        # window closes, which turns away a program that connects during the reset.
        xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"
    else
        "$@"
    fi
}

# The browser build: Emscripten and the libraries it links, built from Debian's source packages
# once and kept in this cache folder (outside the repository).
web_cache=${RINGHOLD_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ringhold-web}
build_web() {
    tools/deps.sh --web
    echo "web: libraries cached in $web_cache"
    app/web/libraries.sh "$web_cache"
    # The optimising link runs a JavaScript pass that needs Debian's acorn module.
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
    if [[ ! -f build-web/build.ninja ]]; then
        emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DRINGHOLD_WEB_PREFIX="$web_cache/prefix" \
            ${RINGHOLD_CMAKE_ARGS:-} >/dev/null
    fi
    cmake --build build-web -j "$jobs" --target ringhold-web ringhold-sim
}

# The browser tests' driver (playwright-core, which drives Debian's Chromium and downloads none),
# installed from the npm registry as tests/web/package-lock.json pins it.
web_test_tools() {
    tools/deps.sh --web-test
    if ! command -v npm >/dev/null; then
        echo "web: the browser tests need npm (Debian's package npm, or Node.js's own)" >&2
        exit 1
    fi
    if [[ ! -d tests/web/node_modules/playwright-core ]]; then
        (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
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
        if [[ "${1:-}" == "--arch" ]]; then
            [[ "${2:-}" == "arm64" ]] || { echo "./run.sh test --arch: only arm64 is known" >&2; exit 2; }
            tools/deps.sh --arm64
            RINGHOLD_CMAKE_ARGS="${RINGHOLD_CMAKE_ARGS:-} -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-aarch64.cmake" \
                build build-arm64 Release headless_tests ringhold-sim
            # integration_sim starts the simulator itself, which this machine cannot run natively.
            ctest --test-dir build-arm64 --output-on-failure -j "$jobs" -L 'unit|integration' -E '^integration_sim$'
        elif [[ "${1:-}" == "--tsan" ]]; then
            RINGHOLD_CMAKE_ARGS="${RINGHOLD_CMAKE_ARGS:-} -DRINGHOLD_TSAN=ON" build build-tsan RelWithDebInfo test_desktop_window
            TSAN_OPTIONS=halt_on_error=1 with_display ctest --test-dir build-tsan --output-on-failure -R '^desktop_window$'
        elif [[ "${1:-}" == "--slow" ]]; then
            build build RelWithDebInfo
            ctest --test-dir build --output-on-failure -j "$jobs" -L slow
        elif [[ "${1:-}" == "--web" ]]; then
            build build RelWithDebInfo ringhold-sim
            build_web
            web_test_tools
            (cd tests/web && node --test browser.test.mjs sim.test.mjs)
        elif [[ "${1:-}" == "--sanitize" ]]; then
            RINGHOLD_CMAKE_ARGS="-DRINGHOLD_SANITIZE=ON" build build-sanitize Debug headless_tests
            export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
            ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -L 'unit|integration'
        else
            build build RelWithDebInfo
            with_display ctest --test-dir build --output-on-failure -j "$jobs" -LE slow
        fi
        ;;
    sim)
        build build RelWithDebInfo ringhold-sim
        exec build/bin/ringhold-sim "$@"
        ;;
    bench)
        # Figures only: the build's own lines are shown if it fails, and only the programs that
        # hold a benchmark the filter (a regular expression, as --benchmark_filter takes it)
        # matches are run. RINGHOLD_LOG=info adds the game's log, RINGHOLD_BENCH_CONTEXT=1 the
        # machine description.
        log=$(mktemp)
        if ! build build RelWithDebInfo >"$log" 2>&1; then cat "$log" >&2; rm -f "$log"; exit 1; fi
        rm -f "$log"
        filter=${1:-}
        ran=0
        for b in build/bin/bench_*; do
            if [[ -n "$filter" && -z "$("$b" --benchmark_list_tests --benchmark_filter="$filter" 2>/dev/null)" ]]; then
                continue
            fi
            echo "== ${b##*/}"
            with_display "$b" ${filter:+--benchmark_filter="$filter"}
            ran=$((ran + 1))
        done
        if [[ $ran -eq 0 ]]; then
            echo "./run.sh bench: no benchmark matches \"$filter\" (the programs list theirs with --benchmark_list_tests)" >&2
            exit 1
        fi
        ;;
    fuzz)
        # Each target starts from its seeds in fuzz/corpus/<name>/ and grows a working corpus in
        # build-fuzz/corpus/<name>/ (the repository's seeds stay as they are). Any crash, leak,
        # sanitizer report or time-out fails the run; the input that did it is kept in build-fuzz/.
        seconds=${1:-60}
        RINGHOLD_CMAKE_ARGS="${RINGHOLD_CMAKE_ARGS:-} -DCMAKE_CXX_COMPILER=clang++ -DRINGHOLD_FUZZ=ON" \
            build build-fuzz RelWithDebInfo fuzz_targets
        failed=0
        for f in build-fuzz/fuzz/fuzz_*; do
            name=${f##*/fuzz_}
            work=build-fuzz/corpus/$name
            mkdir -p "$work" build-fuzz/crashes
            if "$f" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
                   -artifact_prefix=build-fuzz/crashes/"$name"- "$work" "fuzz/corpus/$name" \
                   >build-fuzz/"$name".log 2>&1; then
                runs=$(sed -n 's/^stat::number_of_executed_units: *//p' build-fuzz/"$name".log)
                rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' build-fuzz/"$name".log)
                printf '%-28s %12s runs %10s per second\n' "$name" "$runs" "$rate"
            else
                echo "FAILED $name: see build-fuzz/$name.log" >&2
                tail -n 30 build-fuzz/"$name".log >&2
                failed=1
            fi
        done
        exit $failed
        ;;
    web)
        build_web
        echo "web: the page is in build-web/web/ (./run.sh web serve shows it)"
        if [[ "${1:-}" == "serve" ]]; then
            exec node app/web/serve.mjs build-web/web "${2:-8080}"
        elif [[ "${1:-}" == "measure" ]]; then
            build build RelWithDebInfo ringhold-sim
            web_test_tools
            exec node tests/web/measure.mjs
        fi
        ;;
    play)
        build build RelWithDebInfo
        if [[ -x build/bin/ringhold ]]; then
            exec build/bin/ringhold "$@"
        fi
        exec build/bin/ringhold-sim --bot fighter --until battle-end --report text "$@"
        ;;
    *)
        echo "usage: ./run.sh [play ARGS...|test [--sanitize|--tsan|--slow|--arch arm64|--web]|build|sim ARGS...|bench [FILTER]|fuzz [SECONDS]|web [serve [PORT]|measure]]" >&2
        exit 2
        ;;
esac
