# SPDX-FileCopyrightText: 2026 Velmaris Technology
# SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
# Thin front for the CMake build. `make test` works on a fresh machine.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all setup configure build test run pictures asan-test tsan-test bench fit-bed fuzz-build fuzz-smoke fuzz-long clean

all: build

setup:
	./scripts/setup

# Configures BUILD when it is new or when CMAKE_FLAGS differ from the flags
# it was last configured with (kept in BUILD/cmake-flags).
export CMAKE_FLAGS
configure: setup
	@if [ ! -f $(BUILD)/build.ninja ] || [ "$$(cat $(BUILD)/cmake-flags 2>/dev/null)" != "$$CMAKE_FLAGS" ]; then \
	  echo cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS); \
	  cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) && printf '%s\n' "$$CMAKE_FLAGS" > $(BUILD)/cmake-flags; \
	fi

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# TEST_USER=NAME runs the tests as that ordinary user when make runs as root
# (CI does; scripts/as-user makes the user and lends it the build folder):
# a test that passes only as root then fails where it is written.
TEST_USER ?=
as_test_user = $(if $(TEST_USER),./scripts/as-user $(TEST_USER) $(1))
# A run that finds no test fails: a suite that lost its tests is no pass.
CTEST = ctest --output-on-failure --no-tests=error

test: build
	$(call as_test_user,$(BUILD)) $(CTEST) --test-dir $(BUILD) -j $(JOBS)

# Rebuilds the tests of one folder of tests/ and reruns them, e.g.
# `make check-core` after an edit in core/.
check-%: configure
	cmake --build $(BUILD) -j $(JOBS) --target tests-$*
	$(call as_test_user,$(BUILD)) $(CTEST) --test-dir $(BUILD) -j $(JOBS) -L '^$*$$'

# Starts the program on a sample record from samples/ (see scripts/run).
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target tarvex tarvex-inspect
	./scripts/run $(BUILD)

# Writes the CASE report's charts, printed charts and report pages of the
# sample records into PICTURES, for a look; checks nothing (the tests do).
PICTURES ?= $(BUILD)/pictures
pictures: configure
	cmake --build $(BUILD) -j $(JOBS) --target tarvex-pictures
	$(BUILD)/tools/pictures/tarvex-pictures $(PICTURES)

# Core and file libraries under AddressSanitizer and UndefinedBehaviorSanitizer.
asan-test: setup
	cmake --preset asan $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS)
	$(call as_test_user,build-asan) $(CTEST) --test-dir build-asan -j $(JOBS)

# The busy-window and worker-job tests under ThreadSanitizer, with every
# run that works on a worker: the pile-driving table, the spreadsheet export
# and the Word report. The system's Qt and the libraries under it are not
# built for it; tests/support/tsan-qt.supp leaves their internals out.
TSAN_TESTS = CWaitControllerTest WaitThreadTest CWorkerJobTest BusyWindowPictureTest CTvxResTabViewTest \
  CPilingDrivingViewTest ExcelExportTest CCarryCapacityReportTest
# Their test suites, as ctest names the cases ("Suite.Case").
TSAN_SUITES = $(filter-out CCarryCapacityReportTest,$(TSAN_TESTS)) CapacityReportTest
tsan-test: setup
	cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread $(CMAKE_FLAGS)
	cmake --build build-tsan -j $(JOBS) --target $(TSAN_TESTS)
	TSAN_OPTIONS="suppressions=$(CURDIR)/tests/support/tsan-qt.supp" \
	  $(CTEST) --test-dir build-tsan -j $(JOBS) -R "^($(subst $(eval) ,|,$(TSAN_SUITES)))\."

bench: setup
	cmake --preset release
	cmake --build build-release -j $(JOBS) --target tarvex-bench
	./build-release/tools/bench/tarvex-bench

# The signal matching's automatic fit on every blow of the test bed of
# simulated piles (tools/pilesim), from the program's defaults as
# `tarvex-inspect fit` runs it: the soil found against the soil each blow was
# made with, the match quality and the time of each fit on one core.
# The bed's own noise and four other draws of it (FIT_BED_SEEDS), one table
# each: a fit that holds only under one draw of the noise is tuned to it.
FIT_BED_CORE ?= 2
FIT_BED_SEEDS ?= 0 7777 31337 1000 5000
fit-bed: setup
	cmake --preset release $(CMAKE_FLAGS)
	cmake --build build-release -j $(JOBS) --target tarvex-fitbed
	for seed in $(FIT_BED_SEEDS); do \
	  echo "noise seed $$seed"; \
	  taskset -c $(FIT_BED_CORE) ./build-release/tools/bench/tarvex-fitbed --noise-seed $$seed || exit 1; \
	done

# Every fuzz target for FUZZ_TIME seconds on its seeds (tests/data/fuzz/<name>
# for fuzz_<name>), JOBS of them at a time; needs clang with libFuzzer. New
# inputs go to a scratch corpus, so the seeds stay as they are; each target's
# log is kept in $(FUZZ_BUILD)/smoke/<name>.log and shown when it fails. The
# build makes only the fuzz targets and what they link.
FUZZ_TIME ?= 60
FUZZ_BUILD ?= build-fuzz
fuzz-build: setup
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTARVEX_FUZZ=ON -DTARVEX_CORE_ONLY=ON -DTARVEX_BUILD_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target tarvex-fuzzers

fuzz-smoke: fuzz-build
	rm -rf $(FUZZ_BUILD)/smoke; mkdir -p $(FUZZ_BUILD)/smoke
	ls $(FUZZ_BUILD)/tools/fuzz/fuzz_* | xargs -P $(JOBS) -I{} sh -c \
	  'f={}; name=$${f##*/fuzz_}; log=$(FUZZ_BUILD)/smoke/$$name.log; corpus=$$(mktemp -d); \
	   "$$f" -max_total_time=$(FUZZ_TIME) -print_final_stats=1 "$$corpus" tests/data/fuzz/$$name >"$$log" 2>&1; \
	   rc=$$?; rm -rf "$$corpus"; \
	   if [ $$rc -ne 0 ]; then cat "$$log"; echo "fuzz_$$name failed ($$rc): $$log"; exit 1; fi; \
	   echo "fuzz_$$name: $$(grep -o "stat::number_of_executed_units: *[0-9]*" "$$log")"'

# Every fuzz target at once for FUZZ_TIME seconds, as many in parallel as
# there are cores (nproc); each keeps its scratch corpus and log in
# $(FUZZ_BUILD)/long/<name> and the run fails when any target fails.
fuzz-long: fuzz-build
	rm -rf $(FUZZ_BUILD)/long; mkdir -p $(FUZZ_BUILD)/long
	ls $(FUZZ_BUILD)/tools/fuzz/fuzz_* | xargs -P "$$(nproc)" -I{} sh -c \
	  'f={}; name=$${f##*/fuzz_}; out=$(FUZZ_BUILD)/long/$$name; mkdir -p "$$out/corpus"; \
	   "$$f" -max_total_time=$(FUZZ_TIME) -print_final_stats=1 "$$out/corpus" tests/data/fuzz/$$name \
	     >"$$out/log" 2>&1 || { echo "fuzz_$$name failed: $$out/log"; exit 1; }; \
	   echo "fuzz_$$name: $$(grep -o "stat::number_of_executed_units: *[0-9]*" "$$out/log")"'

clean:
	rm -rf $(BUILD) build-asan build-tsan build-release build-fuzz
