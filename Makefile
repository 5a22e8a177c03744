# The two commands of the README. Both install what is missing (Debian
# packages), configure and build; `run` then starts the game from the
# assembled game folder, `test` runs every test through CTest.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

PREFIX ?= /usr/local

.PHONY: all run test deps configure build install deb screenshots sanitize clean

all: build

deps:
	@./scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	cd $(BUILD)/game && ./kolbax2 $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# The program, its data, menu entry, icons and manual page under PREFIX
# (DESTDIR is honoured for staging).
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, in the build folder: kolbax2_<version>_<arch>.deb.
deb: build
	cd $(BUILD) && cpack -G DEB

# Pictures of every level drawn by the game (offscreen), for the software
# centres' screenshots: $(BUILD)/screenshots/<theme>NN.png.
screenshots: build
	mkdir -p $(BUILD)/screenshots
	cd $(BUILD) && VOK_SHOT_DIR=$(CURDIR)/$(BUILD)/screenshots SDL_VIDEODRIVER=offscreen \
		ctest -R 'LevelRenderTest.EveryLevelOfEveryThemeDraws' --output-on-failure

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	@$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Debug -DVOK_SANITIZE=ON -DVOK_BENCH=OFF"

clean:
	rm -rf $(BUILD)
