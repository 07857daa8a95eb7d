# Entry points for a fresh Debian machine. Every target installs what is missing first.
BUILD_TEST    ?= build/asan
BUILD_RELEASE ?= build/release
BUILD_FUZZ    ?= build/fuzz
JOBS          ?= $(shell nproc)
# What `make run` starts: the game (its driver comes with it) and the demo data generator;
# `make run-editor` the world editor.
RUN_TARGETS   := Huntplay make-demo-data
EDITOR_TARGETS := Quelm12 make-demo-data

.PHONY: deps run run-game run-editor demo test bench fuzz release clean

deps:
	scripts/install-deps

release: deps
	cmake -S . -B $(BUILD_RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_RELEASE) -j $(JOBS)

# The game, windowed, in the demo data root: only what it runs is built.
run: deps
	cmake -S . -B $(BUILD_RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_RELEASE) -j $(JOBS) --target $(RUN_TARGETS)
	scripts/run-game $(BUILD_RELEASE)

run-game: run

# The world editor on the same demo data.
run-editor: deps
	cmake -S . -B $(BUILD_RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_RELEASE) -j $(JOBS) --target $(EDITOR_TARGETS)
	scripts/run-demo $(BUILD_RELEASE)

demo: deps
	cmake -S . -B $(BUILD_RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_RELEASE) -j $(JOBS) --target make-demo-data
	$(BUILD_RELEASE)/bin/make-demo-data $(BUILD_RELEASE)/demo

test: deps
	cmake -S . -B $(BUILD_TEST) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESK_SANITIZE=ON
	cmake --build $(BUILD_TEST) -j $(JOBS)
	ctest --test-dir $(BUILD_TEST) -j $(JOBS) --output-on-failure --timeout 900

bench: deps
	cmake -S . -B $(BUILD_RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_RELEASE) -j $(JOBS) --target bench_all
	scripts/run-benchmarks $(BUILD_RELEASE)

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESK_SANITIZE=ON -DTESK_LIBFUZZER=ON
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz_all
	scripts/run-fuzzers $(BUILD_FUZZ)

clean:
	rm -rf build
