# The user's commands. Each first makes sure the Debian packages are there.
#   make          build build/velkaro
#   make play     build and run the game (a window when a display is there, else a headless demo)
#   make test     build and run every test through CTest
#   make bench    build and run the benchmarks
#   make bench-render  frame times of level 1 in a window at 540x960 and 1080x1920 against the floor
#   make asan     build and test with address and undefined-behaviour sanitizers
#                 (CTEST_ARGS="..." passes options to ctest, e.g. -E to leave tests out)
#   make fuzz     build the fuzz targets with clang and run each for FUZZ_RUNS inputs
#                 (FUZZ_JOBS=N shares each target's inputs among N processes)
JOBS ?= $(shell nproc)
FUZZ_RUNS ?= 1000000

.PHONY: all deps configure play test bench bench-render asan fuzz clean

all: configure
	cmake --build build -j $(JOBS)

deps:
	@tools/deps.sh

configure: deps
	@test -f build/build.ninja || cmake --preset default >/dev/null

play: all
	@build/velkaro $(ARGS)

test: configure
	@tools/deps.sh --xvfb
	cmake --build build -j $(JOBS)
	ctest --test-dir build --output-on-failure -j $(JOBS) --timeout 300

bench: configure
	cmake --build build -j $(JOBS) --target benchmarks
	@for b in build/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

bench-render: configure
	@tools/deps.sh --xvfb
	cmake --build build -j $(JOBS) --target velkaro velkaro_render_floor
	@tools/bench_render.sh $(ROUNDS)

asan: deps
	@test -f build-asan/build.ninja || cmake --preset asan >/dev/null
	cmake --build build-asan -j $(JOBS)
	LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0 \
		ctest --test-dir build-asan --output-on-failure -j $(JOBS) --timeout 600 $(CTEST_ARGS)

# Its own build folder and compiler (clang 14): the default build never needs clang.
fuzz: deps
	@tools/deps.sh --fuzz
	@test -f build-fuzz/build.ninja || cmake --preset fuzz >/dev/null
	cmake --build build-fuzz -j $(JOBS) --target fuzzers
	tools/fuzz.sh $(FUZZ_RUNS)

clean:
	rm -rf build build-debug build-release build-asan build-fuzz
