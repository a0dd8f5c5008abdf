# Two commands do all set-up on a fresh Debian 12 machine:
#   make run    install what running needs, build the program, start it on a demo greeting folder
#   make test   install what testing needs too, build everything, run every test (GUI ones under
#               Xvfb)

BUILD ?= build
JOBS  ?= $(shell nproc)
DEMO  := $(BUILD)/demo
# What running needs: the program and the painter of the demo greeting's picture.
PROGRAM_TARGETS := Vimelo demo_picture
# Further cmake arguments for a build folder's first configure.
CMAKE_FLAGS ?=
CONFIGURE := cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

.PHONY: all build program run demo test deps test-deps sanitize fuzz bench clean

all: build

deps:
	bash tools/install-deps.sh

test-deps:
	bash tools/install-deps.sh --test

$(BUILD)/Makefile: CMakeLists.txt
	$(CONFIGURE)

build: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

program: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAM_TARGETS)

demo: program
	bash tools/make-demo.sh $(BUILD)/Vimelo $(DEMO)

run: demo
	cd $(DEMO) && ./Vimelo

# Configured again with the tests and benchmarks required: a build folder that `make run` set up
# on a machine without their packages has none, and a test run must not pass on no tests.
test: test-deps
	$(CONFIGURE) -DVIMELO_TESTS=ON -DVIMELO_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)
	bash tools/with-x.sh ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS)
	bash tools/extra-checks.sh $(BUILD)

bench: build
	bash tools/with-x.sh bash bench/run.sh $(BUILD)

clean:
	rm -rf $(BUILD)
