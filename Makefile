# Thin wrapper over CMake: `make play` and `make test` are all a newcomer needs.
BUILD_DIR ?= build
BENCH_DIR ?= build-bench
FUZZ_DIR  ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS      ?= $(shell nproc)
CMAKE     ?= cmake

.PHONY: all deps configure build play test bench fuzz clean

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

test: deps
	$(CMAKE) -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DTRACTOR_BUILD_TESTS=ON
	$(CMAKE) --build $(BUILD_DIR) -j$(JOBS)
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS)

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
	$(CMAKE) --build $(FUZZ_DIR) -j$(JOBS) --target fuzz_scene_loader fuzz_script_parser
	tools/run-fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR) $(BENCH_DIR) $(FUZZ_DIR)
