# The two set-up commands are `make run` and `make test`; see README.md.
BUILD_DIR   ?= build
TEST_DIR    ?= build-debug
JOBS        ?= $(shell nproc)
SIZE        ?= small
EXAMPLE     := $(BUILD_DIR)/Lintara Data/Examples/Tillbrook.ln2

.PHONY: all deps configure run test demo manual-screenshots bench bench-smoke clean format format-check check-layers tidy sanitize tsan fuzz soak install package fidelity cite-briefs

all: deps configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

deps:
	@scripts/install-deps

# Ninja for a new tree; an existing tree keeps the generator it was made with.
GEN = $(if $(wildcard $(1)/CMakeCache.txt),,-G Ninja)
# ccache, when installed, shares objects between build trees and work trees.
LAUNCHER = $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR := $(CURDIR)
# Debug builds too: without this the build folder's path is part of every
# debug object's key, and a checkout in another folder shares nothing.
export CCACHE_NOHASHDIR := 1
# Precompiled headers stay cacheable.
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime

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

# How each real-world transcript imports against its key; FIDELITY_VERBOSE=1 lists the lines that miss.
fidelity: deps
	@cmake -S . -B $(TEST_DIR) $(call GEN,$(TEST_DIR)) $(LAUNCHER) -DCMAKE_BUILD_TYPE=Debug > /dev/null
	cmake --build $(TEST_DIR) -j $(JOBS) --target test_ImportFidelity
	$(if $(FIDELITY_VERBOSE),LINTARA_FIDELITY_VERBOSE=1) $(TEST_DIR)/tests/bin/test_ImportFidelity

# How the cite check scores on the fixture briefs (tests/fixtures/briefs) in each form; CITE_VERBOSE=1 lists every cite's verdict.
cite-briefs: deps
	@cmake -S . -B $(TEST_DIR) $(call GEN,$(TEST_DIR)) $(LAUNCHER) -DCMAKE_BUILD_TYPE=Debug > /dev/null
	cmake --build $(TEST_DIR) -j $(JOBS) --target test_CiteCheckBriefs
	$(if $(CITE_VERBOSE),LINTARA_CITE_BRIEFS_VERBOSE=1) $(TEST_DIR)/tests/bin/test_CiteCheckBriefs

# One of the user journeys of the test suite played on a virtual display, with a
# pause after each step (DEMO_DELAY milliseconds); it writes the same
# screenshots, $(TEST_DIR)/screenshots/journey-*.png. JOURNEY is Import, Search,
# Highlight, Report, Maintenance or TwoWindows.
JOURNEY    ?= Search
DEMO_DELAY ?= 1500
demo: deps
	@cmake -S . -B $(TEST_DIR) $(call GEN,$(TEST_DIR)) $(LAUNCHER) -DCMAKE_BUILD_TYPE=Debug > /dev/null
	cmake --build $(TEST_DIR) -j $(JOBS) --target test_Journeys
	QT_QPA_PLATFORM=xcb LINTARA_JOURNEY_DELAY=$(DEMO_DELAY) xvfb-run -a -s "-screen 0 1280x1024x24" \
		$(TEST_DIR)/tests/bin/test_Journeys --gtest_filter='Journey.$(JOURNEY)'

# The manual's pictures made again: the window tour of test_Manual writes them
# to $(TEST_DIR)/screenshots/manual/, and they are copied into data/Help/images/
# (look at them, and at `git diff --stat`, before committing).
manual-screenshots: deps
	@cmake -S . -B $(TEST_DIR) $(call GEN,$(TEST_DIR)) $(LAUNCHER) -DCMAKE_BUILD_TYPE=Debug > /dev/null
	cmake --build $(TEST_DIR) -j $(JOBS) --target test_Manual
	QT_QPA_PLATFORM=offscreen $(TEST_DIR)/tests/bin/test_Manual --gtest_filter='ManualTour.*'
	scripts/refresh-manual-screenshots $(TEST_DIR)

# The long versions: the crash tests (real import, reindex, create, export,
# the maintenance commands, the ignore list, the fact store and the windows'
# writes, killed at many random moments, on large generated cases, and imports
# beside a killed or finishing optimize or index rebuild), four programs on one
# case for SOAK_CONCURRENCY_SECONDS, importers, searchers and every maintenance
# command on one case for SOAK_MAINTENANCE_SECONDS (also with its lock file
# removed under them), then every fuzz target for SOAK_FUZZ_SECONDS each.
SOAK_ROUNDS ?= 80
SOAK_PAGES  ?= 2000
SOAK_MATRIX_ROUNDS ?= 600
SOAK_CONCURRENCY_SECONDS ?= 600
SOAK_MAINTENANCE_SECONDS ?= 600
SOAK_FUZZ_SECONDS ?= 600
soak: deps
	@cmake -S . -B $(TEST_DIR) $(call GEN,$(TEST_DIR)) $(LAUNCHER) -DCMAKE_BUILD_TYPE=Debug > /dev/null
	cmake --build $(TEST_DIR) -j $(JOBS) --target test_CrashSafety test_ConcurrencySoak test_MaintenanceSoak lintara-cli lintara
	LINTARA_SOAK=1 LINTARA_SOAK_ROUNDS=$(SOAK_ROUNDS) LINTARA_SOAK_PAGES=$(SOAK_PAGES) \
		LINTARA_SOAK_MATRIX_ROUNDS=$(SOAK_MATRIX_ROUNDS) \
		$(TEST_DIR)/tests/bin/test_CrashSafety --gtest_filter='CrashSafety.Killed*'
	LINTARA_SOAK_CONCURRENCY_SECONDS=$(SOAK_CONCURRENCY_SECONDS) $(TEST_DIR)/tests/bin/test_ConcurrencySoak
	LINTARA_SOAK_MAINTENANCE_SECONDS=$(SOAK_MAINTENANCE_SECONDS) $(TEST_DIR)/tests/bin/test_MaintenanceSoak
	$(MAKE) fuzz FUZZ_SECONDS=$(SOAK_FUZZ_SECONDS)

bench: all
	@bench/run-bench $(BUILD_DIR) $(SIZE)

# Every benchmark program once, small, on the tree `make test` built: so that
# none can rot between measurements. Timings from a debug tree mean nothing.
bench-smoke:
	@QT_QPA_PLATFORM=offscreen bench/run-bench $(TEST_DIR) small > $(TEST_DIR)/bench-smoke.log 2>&1 \
		|| { cat $(TEST_DIR)/bench-smoke.log; exit 1; }
	@echo "bench-smoke: every benchmark ran"

SOURCES = git ls-files '*.cpp' '*.h'

format:
	@$(SOURCES) | xargs clang-format -i

format-check:
	@$(SOURCES) | xargs clang-format --dry-run --Werror

check-layers:
	@scripts/check-layers

# bugprone-* and performance-* over the project's own sources (see .clang-tidy),
# from a tree configured without precompiled headers (clang cannot read GCC's).
TIDY_DIR ?= build-tidy
tidy: deps
	@cmake -S . -B $(TIDY_DIR) $(call GEN,$(TIDY_DIR)) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON > /dev/null
	@git ls-files '*.cpp' | grep -v '^tests/fuzz/' | xargs -P $(JOBS) -n 8 clang-tidy -p $(TIDY_DIR) --quiet

# The suite again in a Debug build with AddressSanitizer, its leak check and
# UndefinedBehaviorSanitizer. tests/lsan.supp lists the third-party caches
# that live as long as the process; a leak of ours fails its test.
SAN_DIR ?= build-sanitize
sanitize: deps
	@cmake -S . -B $(SAN_DIR) $(call GEN,$(SAN_DIR)) $(LAUNCHER) -DCMAKE_BUILD_TYPE=Debug -DLINTARA_SANITIZE=ON > /dev/null
	cmake --build $(SAN_DIR) -j $(JOBS)
	cd $(SAN_DIR) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS) --timeout 600

# ThreadSanitizer over the tests that start threads: the request channel's
# listener (case sharing, sessions, the request service) and the import that
# parses the next file on a second thread (in process and through lintara-cli).
# Only those programs are built, without the windows.
TSAN_DIR ?= build-tsan
TSAN_TESTS ?= test_CaseSharing test_CaseSession test_DdeService test_ImportWorkflow test_CliBadInput
tsan: deps
	@cmake -S . -B $(TSAN_DIR) $(call GEN,$(TSAN_DIR)) $(LAUNCHER) -DCMAKE_BUILD_TYPE=Debug -DLINTARA_TSAN=ON -DLINTARA_BUILD_UI=OFF > /dev/null
	cmake --build $(TSAN_DIR) -j $(JOBS) --target $(TSAN_TESTS)
	@set -e; for t in $(TSAN_TESTS); do \
		echo "$$t under ThreadSanitizer"; \
		TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 $(TSAN_DIR)/tests/bin/$$t --gtest_brief=1; \
	done

# libFuzzer from the committed seeds (tests/fuzz/corpus/<target>), each target
# for FUZZ_SECONDS: the importers, the brief readers, the request channel and
# its macro parsers, the settings store decoder, damaged case files.
# FUZZ_SECONDS=600 for a long run.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 30
FUZZ_TARGETS ?= import brief channel settings casefile
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) $(call GEN,$(FUZZ_DIR)) -DCMAKE_BUILD_TYPE=Debug -DLINTARA_FUZZ=ON > /dev/null
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@set -e; for t in $(FUZZ_TARGETS); do \
		mkdir -p $(FUZZ_DIR)/corpus/$$t; \
		len=65536; if [ $$t = casefile ]; then len=262144; fi; \
		echo "fuzz_$$t: $(FUZZ_SECONDS) s"; \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/fuzz/lsan.supp $(FUZZ_DIR)/bin/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -max_len=$$len -timeout=10 -rss_limit_mb=2048 \
			-print_final_stats=1 $(FUZZ_DIR)/corpus/$$t tests/fuzz/corpus/$$t; \
	done

# Installs the programs, the install folder and the desktop files under PREFIX.
PREFIX ?= /usr/local
install: all
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# The Debian package, built from a Release tree without tests, then checked:
# lintian, its file list, and the programs run from the extracted package.
PACKAGE_DIR ?= build-package
package: deps
	@cmake -S . -B $(PACKAGE_DIR) $(call GEN,$(PACKAGE_DIR)) $(LAUNCHER) -DCMAKE_BUILD_TYPE=Release -DLINTARA_BUILD_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr > /dev/null
	cmake --build $(PACKAGE_DIR) -j $(JOBS)
	rm -f $(PACKAGE_DIR)/lintara_*.deb
	cd $(PACKAGE_DIR) && cpack -G DEB > /dev/null
	scripts/check-package $(PACKAGE_DIR)/lintara_*.deb

clean:
	rm -rf $(BUILD_DIR) $(TEST_DIR) $(PACKAGE_DIR)
