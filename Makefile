# A newcomer's entry points. Both install missing Debian packages first.
.PHONY: all deps configure build test play setup asan tsan fuzz clean

PRESET ?= default

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET)

test: build
	ctest --preset $(PRESET)

play: build
	./build/bin/kelvorn $(ARGS)

# setup in a window, started in a demo distribution folder, on a demo PC that has the
# Application Manager registered.
setup: build
	installer/demo/make-demo.sh build/setup-demo
	cd build/setup-demo/dist && ../../bin/setup --pc ../pc $(ARGS)

asan:
	$(MAKE) test PRESET=asan

tsan:
	$(MAKE) test PRESET=tsan

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz

clean:
	rm -rf build build-asan build-tsan build-fuzz
