# The two commands a newcomer needs: `make play` and `make test`. Everything else is CMake presets.
PRESET ?= debug
JOBS ?= $(shell nproc)
export SDL_AUDIODRIVER ?= $(if $(DISPLAY),,dummy)

.PHONY: deps build play test asan bench tour package components level-sheet random-play format tidy clean web fuzz storm soak

deps:
	@scripts/install-deps.sh

# Each build folder keeps the settings of its preset (the test builds, debug and asan, treat
# warnings as errors), so that no command reconfigures a folder another one built and makes it
# compile everything again. WERROR=ON|OFF overrides it for one folder until the next override.
build: deps
	@cmake --preset $(PRESET) $(if $(WERROR),-DBRIMBLE_WERROR=$(WERROR)) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

# Opens the game window; without a display it says so and runs the headless tour instead.
play: deps
	@cmake --preset release >/dev/null && cmake --build --preset release -j $(JOBS) --target brimble
	@scripts/play.sh build/release/app/brimble

# Installs what is missing, builds with warnings as errors and runs every test.
test:
	@$(MAKE) --no-print-directory build PRESET=$(PRESET)
	@ctest --preset $(PRESET)

# The headless tour: plays every level through its solution script.
tour: deps
	@cmake --preset release >/dev/null && cmake --build --preset release -j $(JOBS) --target brimble
	@SDL_AUDIODRIVER=dummy build/release/app/brimble --tour

# The Debian package build/release/brimble_VERSION_ARCH.deb (install it with apt install ./...).
package: deps
	@cmake --preset release >/dev/null && cmake --build --preset release -j $(JOBS)
	@cd build/release && cpack -G DEB

# Rewrites docs/components.md from `brimble --components`.
components: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS) --target components_doc

# One picture per language of every level's start screen: build/<preset>/level-sheet/.
level-sheet: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS) --target level_sheet

# Random play over every level (LEVELS=Level05 for some), five minute-long runs each; fails when
# a run wins. docs/levels.md, "How we know a level works".
random-play: deps
	@cmake --preset release >/dev/null && cmake --build --preset release -j $(JOBS) --target brimble
	@tools/random-play.py --brimble build/release/app/brimble -j $(JOBS) $(LEVELS)

asan:
	@$(MAKE) --no-print-directory test PRESET=asan

# Reliability runs, long forms (CI runs the short ones; docs/reliability.md). Every fuzz target for
# FUZZ_SECONDS each, four at a time; the kill storm of KILLS kills; the soak of SOAK_MINUTES of game
# time under the sanitizers.
FUZZ_SECONDS ?= 600
KILLS ?= 1000
SOAK_MINUTES ?= 60
fuzz: deps
	@cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j $(JOBS)
	@scripts/fuzz-all.sh $(FUZZ_SECONDS) 4

storm:
	@$(MAKE) --no-print-directory build PRESET=debug
	@scripts/kill-storm.py --kills $(KILLS)

soak: deps
	@cmake --preset asan >/dev/null && cmake --build --preset asan -j $(JOBS) --target brimble
	@scripts/soak.py --minutes $(SOAK_MINUTES) --every 300

# Debian's Google Benchmark library is compiled without NDEBUG, so every program would warn that
# the library "was built as DEBUG": that covers only the library's own bookkeeping around the
# timed loops (its checks), not the code measured, which is this release build. Said once here.
bench: deps
	@cmake --preset release >/dev/null && cmake --build --preset release -j $(JOBS)
	@echo "bench: Debian's benchmark library keeps its own checks (its DEBUG warning is left out below); the code measured is the release build"
	@for b in build/release/bench/bench_*; do { $$b 2>&1 1>&3 | grep -v 'Library was built as DEBUG' >&2; } 3>&1; done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

tidy:
	@cmake --preset debug >/dev/null
	@git ls-files 'engine/*.cpp' 'game/*.cpp' 'app/*.cpp' | xargs clang-tidy -p build/debug --quiet

# The browser edition in build/web/ (docs/web.md). Its libraries are built once per machine into a
# cache outside the tree (scripts/build-web-deps.sh), which says how far it got as it goes.
web:
	@scripts/install-deps.sh --web
	@prefix=$$(scripts/build-web-deps.sh | tail -n 1) && export NODE_PATH=/usr/share/nodejs && \
	  emcmake cmake -S . -B build/web-cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMBLE_TESTS=OFF \
	    -DBRIMBLE_BENCH=OFF -DBRIMBLE_PCH=ON -DBRIMBLE_WEB_PREFIX="$$prefix" \
	    -DBRIMBLE_WEB_OUT=$(CURDIR)/build/web >/dev/null && \
	  cmake --build build/web-cmake -j $(JOBS) --target brimble

clean:
	rm -rf build
