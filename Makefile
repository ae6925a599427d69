# VELOCITRA II
#   make run    build and start the program in run/ (or DIR=path)
#   make test   build and run every test, then the unit tests under ASan/UBSan
#   make build  build build/velocitra
#   make install  install it under PREFIX (default /usr/local)
#   make bench  time the ballistics table (needs libbenchmark-dev)

PREFIX ?= /usr/local
DIR ?= run
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build
ASAN_BUILD := build-asan
BENCH_BUILD := build-bench
CMAKE_FLAGS ?=

# Debian packages the build and the tests need, with a file that shows each is there.
PACKAGES := cmake:/usr/bin/cmake g++:/usr/bin/g++ make:/usr/bin/make \
  libncurses-dev:/usr/include/ncursesw/curses.h \
  googletest:/usr/src/googletest libgtest-dev:/usr/include/gtest/gtest.h \
  libgmock-dev:/usr/include/gmock/gmock.h tmux:/usr/bin/tmux
MISSING = $(foreach p,$(PACKAGES),$(if $(wildcard $(lastword $(subst :, ,$(p)))),,$(firstword $(subst :, ,$(p)))))

.PHONY: deps build run test install bench fuzz clean

deps:
	@missing="$(strip $(MISSING))"; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing: $$missing"; \
	    DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing || \
	      { apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; }; \
	  else \
	    echo "Missing Debian packages: $$missing"; \
	    echo "Install them with: sudo apt-get install $$missing"; exit 1; \
	  fi; \
	fi

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@mkdir -p "$(DIR)"
	@[ -e "$(DIR)/start.up" ] || cp examples/start.up "$(DIR)/start.up"
	cd "$(DIR)" && "$(CURDIR)/$(BUILD)/velocitra"

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	cmake -S . -B $(ASAN_BUILD) -DVELOCITRA_SANITIZE=ON -DVELOCITRA_E2E=OFF -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target velocitra_tests
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -L unit

FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	@command -v clang++ >/dev/null || { echo "make fuzz needs clang (apt-get install clang libclang-rt-dev)"; exit 1; }
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DVELOCITRA_FUZZ=ON -DVELOCITRA_E2E=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@for f in $(FUZZ_BUILD)/*_fuzz; do \
	  name=$$(basename $$f); mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  echo "== $$name ($(FUZZ_SECONDS) s)"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -max_len=4096 $(FUZZ_BUILD)/corpus/$$name $$(ls -d fuzz/seeds/$$name 2>/dev/null) \
	    > $(FUZZ_BUILD)/$$name.log 2>&1; rc=$$?; tail -2 $(FUZZ_BUILD)/$$name.log; [ $$rc = 0 ] || exit 1; \
	done

bench: deps
	@[ -e /usr/include/benchmark/benchmark.h ] || \
	  { echo "Google Benchmark is missing: sudo apt-get install libbenchmark-dev"; exit 1; }
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DVELOCITRA_E2E=OFF $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target velocitra_bench
	$(BENCH_BUILD)/velocitra_bench
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target velocitra
	bench/terminal_figures.sh $(BENCH_BUILD)/velocitra

install: build
	cmake --install $(BUILD) --prefix "$(PREFIX)"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD)
