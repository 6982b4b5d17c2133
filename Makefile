# The user's commands. Each first makes sure the Debian packages are there.
#   make          build build/velkaro
#   make play     build the game alone and run it (a window when a display is there, else a
#                 headless demo); ARGS="..." passes options to it
#   make test     build and run every test through CTest
#   make bench    build and run the benchmarks
#   make bench-render  frame times of level 1 in a window at 540x960 and 1080x1920 against the floor
#   make asan     build and test with address and undefined-behaviour sanitizers
#                 (CTEST_ARGS="..." passes options to ctest, e.g. -E to leave tests out)
#   make fuzz     build the fuzz targets with clang and run each for FUZZ_RUNS inputs
#                 (FUZZ_JOBS=N shares each target's inputs among N processes)
#   make web      build the WebAssembly page into build-web/ (emscripten, Debian's sources)
#   make serve-web  serve build-web/ on a loopback port
#   make test-web the web build's tests: the Node run of the campaign against the desktop's, and
#                 the page in headless Chromium
#   make bench-web  the page's size, time to its first frame and frame times against a floor page
JOBS ?= $(shell nproc)
FUZZ_RUNS ?= 1000000

.PHONY: all deps configure play test bench bench-render asan fuzz web serve-web test-web bench-web clean

all: configure
	cmake --build build -j $(JOBS)

deps:
	@tools/deps.sh

configure: deps
	@test -f build/build.ninja || cmake --preset default >/dev/null

play: configure
	cmake --build build -j $(JOBS) --target velkaro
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

# Its own build folder, toolchain and libraries (tools/web_deps.sh); emcc's optimizer needs the
# acorn of Debian's node packages, and the python3 that comes with Debian.
WEB_ENV = NODE_PATH=/usr/share/nodejs PATH=/usr/bin:$(PATH)
web:
	@JOBS=$(JOBS) tools/web_deps.sh
	@test -f build-web/build.ninja || $(WEB_ENV) emcmake cmake -S . -B build-web -G Ninja \
		-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 >/dev/null
	$(WEB_ENV) cmake --build build-web -j $(JOBS)

serve-web: web
	@python3 web/serve.py build-web

# The Node run is compared with the desktop binary, which is built first.
test-web: web all
	@JOBS=$(JOBS) tools/web_deps.sh --test
	ctest --test-dir build-web --output-on-failure --timeout 900

# Size, time to the first frame, frame times against the floor page, and the wasm heap's peak.
bench-web: web
	@JOBS=$(JOBS) tools/web_deps.sh --test
	taskset -c 0,1 node web/bench/bench.js build-web

clean:
	rm -rf build build-debug build-release build-asan build-fuzz build-web
