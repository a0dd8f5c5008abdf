# Two commands do all set-up on a fresh Debian 12 machine:
#   make run    install what is missing, build, start Vimelo on a demo greeting folder
#   make test   install what is missing, build, run every test (GUI ones under Xvfb)

BUILD ?= build
JOBS  ?= $(shell nproc)
DEMO  := $(BUILD)/demo

.PHONY: all build run demo test deps test-deps sanitize fuzz bench clean

all: build

deps:
	bash tools/install-deps.sh

test-deps:
	bash tools/install-deps.sh --test

$(BUILD)/Makefile: CMakeLists.txt
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

demo: build
	bash tools/make-demo.sh $(BUILD)/Vimelo $(DEMO)

run: demo
	cd $(DEMO) && ./Vimelo

test: test-deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)
	bash tools/with-x.sh ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	bash tools/extra-checks.sh $(BUILD)

bench: build
	bash tools/with-x.sh bash bench/run.sh $(BUILD)

clean:
	rm -rf $(BUILD)
