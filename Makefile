# The two set-up commands are `make run` and `make test`; see README.md.
BUILD_DIR   ?= build
TEST_DIR    ?= build-debug
JOBS        ?= $(shell nproc)
SIZE        ?= small
EXAMPLE     := $(BUILD_DIR)/Lintara Data/Examples/Tillbrook.ln2

.PHONY: all deps configure run test soak bench clean format

all: deps configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

deps:
	@scripts/install-deps

# Ninja for a new tree; an existing tree keeps the generator it was made with.
GEN = $(if $(wildcard $(1)/CMakeCache.txt),,-G Ninja)
# ccache, when installed, shares objects between build trees and work trees.
LAUNCHER = $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR := $(CURDIR)

configure:
	@cmake -S . -B $(BUILD_DIR) $(call GEN,$(BUILD_DIR)) $(LAUNCHER) -DCMAKE_BUILD_TYPE=Release > /dev/null

run: all
	@if [ -n "$$DISPLAY" ] || [ -n "$$WAYLAND_DISPLAY" ]; then \
		"$(BUILD_DIR)/bin/lintara" $$( [ -f "$(EXAMPLE)" ] && echo "$(EXAMPLE)" ); \
	else \
		echo "No display found: starting Lintara under xvfb-run (a virtual display)."; \
		xvfb-run -a "$(BUILD_DIR)/bin/lintara" $$( [ -f "$(EXAMPLE)" ] && echo "$(EXAMPLE)" ); \
	fi

test: deps
	@cmake -S . -B $(TEST_DIR) $(call GEN,$(TEST_DIR)) $(LAUNCHER) -DCMAKE_BUILD_TYPE=Debug > /dev/null
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 300

# The crash test's long version: real import, reindex, create and export
# processes killed at many random moments on a large generated case.
SOAK_ROUNDS ?= 80
SOAK_PAGES  ?= 2000
soak: deps
	@cmake -S . -B $(TEST_DIR) $(call GEN,$(TEST_DIR)) $(LAUNCHER) -DCMAKE_BUILD_TYPE=Debug > /dev/null
	cmake --build $(TEST_DIR) -j $(JOBS) --target test_CrashSafety lintara-cli
	LINTARA_SOAK=1 LINTARA_SOAK_ROUNDS=$(SOAK_ROUNDS) LINTARA_SOAK_PAGES=$(SOAK_PAGES) \
		$(TEST_DIR)/bin/test_CrashSafety --gtest_filter='CrashSafety.Killed*'

bench: all
	@bench/run-bench $(BUILD_DIR) $(SIZE)

format:
	@find app viewer search print maintenance import index store platform corvane cli tests bench \
		-name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(TEST_DIR)
