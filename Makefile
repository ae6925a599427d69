# VELOCITRA II
#   make build    build build/velocitra (compiler, CMake and ncurses only)
#   make run      build it and start the program in run/ (or DIR=path)
#   make check    build and run the unit and screen tests, without sanitizers
#   make test     every test (unit, screen, end-to-end), then the unit and screen
#                 tests under ASan/UBSan; ends with one summary line
#   make bench    the speed figures, ending with one "name: value unit" line each
#   make install  install the program under PREFIX (default /usr/local)
#   make deb      a Debian package of it, build-deb/velocitra_*.deb (CPack)
#   make fuzz     the libFuzzer targets of the file readers (clang)

PREFIX ?= /usr/local
DIR ?= run
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build
ASAN_BUILD := build-asan
BENCH_BUILD := build-bench
FUZZ_BUILD := build-fuzz
DEB_BUILD := build-deb
FUZZ_SECONDS ?= 60
CMAKE_FLAGS ?=

# Debian packages each target needs, each with a file that shows it is there.
BUILD_PACKAGES := cmake:/usr/bin/cmake g++:/usr/bin/g++ make:/usr/bin/make \
  libncurses-dev:/usr/include/ncursesw/curses.h
UNIT_PACKAGES := $(BUILD_PACKAGES) googletest:/usr/src/googletest \
  libgtest-dev:/usr/include/gtest/gtest.h libgmock-dev:/usr/include/gmock/gmock.h
TEST_PACKAGES := $(UNIT_PACKAGES) tmux:/usr/bin/tmux strace:/usr/bin/strace
BENCH_PACKAGES := $(BUILD_PACKAGES) libbenchmark-dev:/usr/include/benchmark/benchmark.h \
  strace:/usr/bin/strace
DEB_PACKAGES := $(BUILD_PACKAGES) dpkg-dev:/usr/bin/dpkg-shlibdeps file:/usr/bin/file
missing = $(strip $(foreach p,$(1),$(if $(wildcard $(lastword $(subst :, ,$(p)))),,$(firstword $(subst :, ,$(p))))))

# $(call install_missing,PACKAGES): as root, installs those that are missing;
# otherwise names them and stops.
define install_missing
	@missing="$(call missing,$(1))"; \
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
endef

.PHONY: deps deps-check deps-test deps-bench deps-deb build run check test install deb bench fuzz clean

deps:
	$(call install_missing,$(BUILD_PACKAGES))
deps-check:
	$(call install_missing,$(UNIT_PACKAGES))
deps-test:
	$(call install_missing,$(TEST_PACKAGES))
deps-bench:
	$(call install_missing,$(BENCH_PACKAGES))
deps-deb:
	$(call install_missing,$(DEB_PACKAGES))

# A new build folder is set up without the tests; one that make check or
# make test set up keeps them, and only the program is built either way.
build: deps
	cmake -S . -B $(BUILD) $$([ -e $(BUILD)/CMakeCache.txt ] || echo -DVELOCITRA_TESTS=OFF) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target velocitra

run: build
	@mkdir -p "$(DIR)"
	@[ -e "$(DIR)/start.up" ] || cp examples/start.up "$(DIR)/start.up"
	cd "$(DIR)" && "$(CURDIR)/$(BUILD)/velocitra"

check: deps-check
	cmake -S . -B $(BUILD) -DVELOCITRA_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target velocitra_tests
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -L unit

test: deps-test
	cmake -S . -B $(BUILD) -DVELOCITRA_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	cmake -S . -B $(ASAN_BUILD) -DVELOCITRA_TESTS=ON -DVELOCITRA_SANITIZE=ON -DVELOCITRA_E2E=OFF \
	  -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target velocitra_tests
	@tests/run_all.sh $(BUILD) $(ASAN_BUILD) $(JOBS)

bench: deps-bench
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DVELOCITRA_TESTS=OFF -DVELOCITRA_BENCH=ON \
	  $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@rm -f $(BENCH_BUILD)/*.figures $(BENCH_BUILD)/*.details
	$(BENCH_BUILD)/velocitra_bench --figures=$(BENCH_BUILD)/micro.figures --details=$(BENCH_BUILD)/micro.details
	$(BENCH_BUILD)/velocitra_terminal_bench $(BENCH_BUILD)/velocitra examples/start.up \
	  $(BENCH_BUILD)/terminal.figures $(BENCH_BUILD)/terminal.details
	@echo; cat $(BENCH_BUILD)/micro.figures $(BENCH_BUILD)/terminal.figures

install: build
	cmake --install $(BUILD) --prefix "$(PREFIX)"

# Built with all of Debian's hardening flags, installed under /usr, its
# dependencies found by dpkg-shlibdeps.
deb_flags = $$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get $(1))
deb: deps-deb
	cmake -S . -B $(DEB_BUILD) -DVELOCITRA_PACKAGE=ON -DVELOCITRA_TESTS=OFF -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_CXX_FLAGS="$(call deb_flags,CPPFLAGS) $(call deb_flags,CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(call deb_flags,LDFLAGS)" $(CMAKE_FLAGS)
	cmake --build $(DEB_BUILD) -j $(JOBS)
	cd $(DEB_BUILD) && cpack -G DEB
	@ls $(DEB_BUILD)/velocitra_*.deb

fuzz: deps
	@command -v clang++ >/dev/null || { echo "make fuzz needs clang (apt-get install clang libclang-rt-dev)"; exit 1; }
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DVELOCITRA_FUZZ=ON -DVELOCITRA_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@for f in $(FUZZ_BUILD)/*_fuzz; do \
	  name=$$(basename $$f); mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  echo "== $$name ($(FUZZ_SECONDS) s)"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -max_len=4096 $(FUZZ_BUILD)/corpus/$$name $$(ls -d fuzz/seeds/$$name 2>/dev/null) \
	    > $(FUZZ_BUILD)/$$name.log 2>&1; rc=$$?; tail -2 $(FUZZ_BUILD)/$$name.log; [ $$rc = 0 ] || exit 1; \
	done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD) $(DEB_BUILD)
