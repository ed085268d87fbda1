# The two commands: `make run` and `make test`. Each installs what is missing, builds, then plays or tests.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 20
SECONDS ?= 120

.PHONY: run test deps build build-game build-asan build-fuzz test-release test-asan fuzz bench bench-short format clean

# Only the game itself: the tests and benchmarks are built by `make test`.
run: build-game
	@./scripts/run-game.sh $(SECONDS)

test: test-release test-asan fuzz bench-short

deps:
	@./scripts/install-deps.sh

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

build-game: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target gamecafe

build-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

build-fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)

test-release: build
	@ctest --preset release

test-asan: build-asan
	@ctest --preset asan

fuzz: build-fuzz
	@./scripts/run-fuzz.sh build/fuzz/fuzz $(FUZZ_SECONDS)

bench: build
	@./build/release/bench/gamecafe_bench

# Every benchmark once, briefly, so that `make test` shows their figures.
bench-short: build
	@./build/release/bench/gamecafe_bench --benchmark_min_time=0.01

format:
	@find src tests bench fuzz -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	@rm -rf build
