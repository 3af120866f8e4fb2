# The two set-up commands: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
# WERROR=ON makes every compiler warning an error; CI sets it (.ci/run), a developer's build not.
WERROR ?= OFF

.PHONY: all deps configure game build run test unit bench package clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -Wno-dev -DMERVATIL_WERROR=$(WERROR) >/dev/null

# Only the program: what `make run` needs, without the tests, benchmarks and fuzzers.
game: configure
	@cmake --build $(BUILD) -j $(JOBS) --target mervatil

# Everything: the program, tests, benchmarks and fuzzers.
build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Options for the program go in ARGS, e.g. `make run ARGS="--size 1024x700"`.
run: game
	./$(BUILD)/src/mervatil $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The fast headless tests alone.
unit: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -L unit

bench: build
	@scripts/bench $(BUILD)

# The package installs under /usr, and the program names its installed README by its full
# path: so the build is configured for /usr first (the build folder keeps that prefix).
package: deps
	@cmake -S . -B $(BUILD) -G Ninja -Wno-dev -DMERVATIL_WERROR=$(WERROR) -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)
