# Thin wrapper over CMake. `make run` and `make test` work on a fresh Debian machine: they install
# the missing system packages, configure once, build what changed, then start the game or test.
BUILD   ?= build
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?=
ARGS    ?=

.PHONY: all deps configure build run test bench package format clean web serve-web

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/washgame $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

# The installable Debian package: $(BUILD)/washgame_<version>_<arch>.deb.
package: build
	cd $(BUILD) && cpack -G DEB

bench: build
	@set -e; for b in $(BUILD)/bin/bench_*; do \
	  [ -x "$$b" ] || continue; echo "== $$b"; "$$b" $(ARGS); done

# libFuzzer targets, built with clang in their own folder; each runs FUZZ_SECONDS (scripts/fuzz.sh).
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
.PHONY: fuzz
fuzz: deps
	@scripts/fuzz.sh "$(FUZZ_BUILD)" "$(FUZZ_SECONDS)" "$(JOBS)"

# The browser build into $(WEB_BUILD)/ (scripts/web-build.sh): the libraries for wasm are built
# once per machine from Debian's source packages (scripts/web-deps.sh), the content comes from the
# desktop build. `make serve-web` serves the folder on 127.0.0.1 (WEB_ISOLATE=1: cross-origin
# isolated, which loads the threaded build).
WEB_BUILD ?= build-web
WEB_PORT  ?= 8080
web: build
	@BUILD="$(BUILD)" JOBS="$(JOBS)" scripts/web-build.sh "$(WEB_BUILD)"

serve-web:
	node scripts/serve-web.js --dir "$(WEB_BUILD)" --port "$(WEB_PORT)" $(if $(WEB_ISOLATE),--isolate)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
