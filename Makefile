# Thin wrapper over CMake: `make play` and `make test` are all a newcomer needs.
BUILD_DIR ?= build
BENCH_DIR ?= build-bench
JOBS      ?= $(shell nproc)
CMAKE     ?= cmake

.PHONY: all deps configure build play test bench clean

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

clean:
	rm -rf $(BUILD_DIR) $(BENCH_DIR)
