# A newcomer's entry points. Both install missing Debian packages first.
.PHONY: all deps configure build test play devsetup setup ornavel asan tsan fuzz clean

PRESET ?= default
BUILD_DIR := $(if $(filter default,$(PRESET)),build,build-$(PRESET))
# devsetup's demo route: appmanager (the Application Manager registered) or loader.
ROUTE ?= appmanager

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

# devsetup in a window on its demo application (placeholder packages) and a demo PC folder.
devsetup: configure
	cmake --build --preset $(PRESET) --target devsetup ceappmgr
	scripts/devsetup-demo.sh $(BUILD_DIR) $(ROUTE) $(ARGS)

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

# Ornavel in a window, on a demo device. Made once: settings with HomeDirectory
# "\Program Files\Ornavel" and the demo wallpapers in its "new" folder, so the first run packs
# them and shows the rotation at once. Remove the folder to start over.
ORNAVEL_DEVICE ?= build/ornavel-demo
ORNAVEL_HOME = $(ORNAVEL_DEVICE)/Program Files/Ornavel

ornavel: configure
	cmake --build --preset $(PRESET) --target ornavel
	@if [ ! -e "$(ORNAVEL_DEVICE)/registry.reg" ]; then \
	    mkdir -p "$(ORNAVEL_HOME)/new" "$(ORNAVEL_HOME)/compressed" "$(ORNAVEL_DEVICE)/Windows" && \
	    cp build/swapper/assets/demo/* "$(ORNAVEL_HOME)/new/" && \
	    printf 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Apps\\Ornavel]\n"HomeDirectory"="\\\\Program Files\\\\Ornavel"\n' \
	        > "$(ORNAVEL_DEVICE)/registry.reg" && \
	    echo "Demo device made in $(ORNAVEL_DEVICE)"; \
	fi
	./build/bin/ornavel --device "$(ORNAVEL_DEVICE)" $(ARGS)
