# Thin wrapper over CMake: `make play` and `make test` are all a newcomer needs.
BUILD_DIR ?= build
BENCH_DIR ?= build-bench
FUZZ_DIR  ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS      ?= $(shell nproc)
CMAKE     ?= cmake

.PHONY: all deps configure configure-tests build play test bench bench-web fuzz clean web serve-web test-web

all: build

deps:
	@tools/install-deps.sh

configure: deps
	$(CMAKE) -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release

build: configure
	$(CMAKE) --build $(BUILD_DIR) -j$(JOBS)

# The game alone: its packages, its executable.
play:
	@tools/install-deps.sh game
	$(CMAKE) -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	$(CMAKE) --build $(BUILD_DIR) -j$(JOBS) --target tractor
	$(BUILD_DIR)/tractor

configure-tests: deps
	$(CMAKE) -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DTRACTOR_BUILD_TESTS=ON

test: configure-tests
	$(CMAKE) --build $(BUILD_DIR) -j$(JOBS)
	SDL_AUDIODRIVER=dummy ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS)

bench: deps
	$(CMAKE) -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DTRACTOR_BENCH=ON
	$(CMAKE) --build $(BENCH_DIR) -j$(JOBS)
	@set -e; for b in $(BENCH_DIR)/bench/bench_*; do \
	  if [ -x "$$b" ] && [ -f "$$b" ]; then echo "== $$b"; "$$b"; fi; \
	done

# libFuzzer through clang, with address and undefined-behaviour checks; each
# target runs FUZZ_SECONDS. Not part of `make test`, which needs no clang.
fuzz:
	@tools/install-deps.sh fuzz
	$(CMAKE) -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRACTOR_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
	$(CMAKE) --build $(FUZZ_DIR) -j$(JOBS) --target fuzz_scene_loader fuzz_script_parser fuzz_settings_file fuzz_physics_values fuzz_replay_reader
	tools/run-fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

# The browser build (see README): Debian's emscripten, libraries from Debian's
# source packages built once into $(WEB_DIR)/deps.
WEB_DIR  ?= build-web
WEB_PORT ?= 8080
NODE     ?= $(shell command -v node)
WEB_ENV   = NODE_PATH=/usr/share/nodejs
WEB_CMAKE = $(WEB_DIR)/cmake

web:
	@tools/install-deps.sh web
	@tools/web/fetch-sources.sh $(WEB_DIR)
	@$(WEB_ENV) tools/web/build-deps.sh $(WEB_DIR)/src $(WEB_DIR)/deps $(JOBS)
	@[ -f $(WEB_CMAKE)/CMakeCache.txt ] || $(WEB_ENV) emcmake $(CMAKE) -S . -B $(WEB_CMAKE) \
	  -DCMAKE_BUILD_TYPE=Release -DTRACTOR_BUILD_TESTS=ON -DCMAKE_PROJECT_INCLUDE=$(CURDIR)/cmake/Web.cmake \
	  -DTRACTOR_WEB_DEPS=$(abspath $(WEB_DIR)/deps) -DTRACTOR_WEB_HEADERS=$(abspath $(WEB_DIR)/headers) \
	  -DTRACTOR_WEB_OUT=$(abspath $(WEB_DIR)) "-DCMAKE_CROSSCOMPILING_EMULATOR=$(NODE);--no-experimental-fetch;--experimental-wasm-return-call"
	@# A build folder made before a target was added learns of it here, not halfway through the build.
	@$(WEB_ENV) $(CMAKE) --build $(WEB_CMAKE) --target cmake_check_build_system
	$(WEB_ENV) $(CMAKE) --build $(WEB_CMAKE) -j$(JOBS) --target tractor_page tractor_web_package tractor_node_program

serve-web: web
	@tools/web/serve.sh $(WEB_DIR) $(WEB_PORT)

test-web: web configure-tests
	$(WEB_ENV) $(CMAKE) --build $(WEB_CMAKE) -j$(JOBS)
	@tools/web/skipped-tests.sh
	ctest --test-dir $(WEB_CMAKE) --output-on-failure -j$(JOBS) -E "$$(tools/web/skipped-tests.sh --regex)"
	tools/web/compare-drive.sh $(BUILD_DIR) $(WEB_CMAKE)
	tools/web/compare-replay.sh $(BUILD_DIR) $(WEB_CMAKE)
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	node tests/web/browser-test.js $(WEB_DIR)

# The browser build's frame times beside a bare WebGL page, all cores then
# two (BENCH_CORES); RUNS runs of each point.
BENCH_CORES ?= 0,1
bench-web: web
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	node bench/web/bench-web.js $(WEB_DIR) "all cores"
	taskset -c $(BENCH_CORES) node bench/web/bench-web.js $(WEB_DIR) "two cores ($(BENCH_CORES))"

clean:
	rm -rf $(BUILD_DIR) $(BENCH_DIR) $(FUZZ_DIR) $(WEB_DIR)
