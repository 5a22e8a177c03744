# The two commands of the README. Both install what is missing (Debian
# packages), configure and build; `run` then starts the game from the
# assembled game folder, `test` runs every test through CTest.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

PREFIX ?= /usr/local

.PHONY: all run test deps configure build install deb screenshots sanitize fuzz-build fuzz fuzz-smoke soak soak-short clean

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

# The fuzz harnesses (fuzz/) and a clang build of the game with
# AddressSanitizer and UndefinedBehaviorSanitizer, beside the normal build
# whose generated data seeds the corpora and fills the soak's game folder.
FUZZ_BUILD ?= build-fuzz
FUZZ_TIME ?= 600
SOAK_SEEDS ?= 50
fuzz-build: build
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOK_FUZZ=ON \
		-DVOK_TESTS=OFF -DVOK_BENCH=OFF -DVOK_TOOLS=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzzers kolbax2
	@cmake -E copy_directory $(BUILD)/game/data $(FUZZ_BUILD)/game/data

# Every harness for FUZZ_TIME seconds (FUZZERS="lvs 3ds" picks some).
fuzz: fuzz-build
	fuzz/run.sh $(BUILD)/game $(FUZZ_BUILD) $(FUZZ_TIME) $(FUZZERS)

# A few seconds each, so that no harness rots (the same inputs every time).
fuzz-smoke: fuzz-build
	FUZZ_SEED=1 fuzz/run.sh $(BUILD)/game $(FUZZ_BUILD) 5 $(FUZZERS)

# Every level of every theme, SOAK_SEEDS seeds each, under the sanitizers.
soak: fuzz-build
	fuzz/soak.sh $(FUZZ_BUILD)/game $(SOAK_SEEDS)

soak-short: fuzz-build
	fuzz/soak.sh $(FUZZ_BUILD)/game 1 3000

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
