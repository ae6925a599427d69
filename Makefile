# VELOCITRA II
#   make build    build build/velocitra (compiler, CMake and ncurses only)
#   make run      build it and start the program in run/ (or DIR=path)
#   make check    build and run the unit and screen tests, without sanitizers
#   make test     every test (unit, screen, end-to-end), then the unit and screen
#                 tests under ASan/UBSan; ends with one summary line
#   make bench    the speed figures, ending with one "name: value unit" line each
#   make install  install a stripped release build under PREFIX (default /usr/local)
#   make uninstall  remove what make install installed
#   make deb      the Debian package, build-deb/velocitra_*.deb (dpkg-buildpackage)
#   make fuzz     the libFuzzer targets of the file readers (clang)

PREFIX ?= /usr/local
DIR ?= run
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build
ASAN_BUILD := build-asan
BENCH_BUILD := build-bench
FUZZ_BUILD := build-fuzz
DEB_BUILD := build-deb
RELEASE_BUILD := build-release
FUZZ_SECONDS ?= 60
CMAKE_FLAGS ?=

.PHONY: deps deps-check deps-test deps-bench deps-deb build run check test install uninstall deb bench fuzz \
  clean

# The Debian packages of each target: installed as root where missing,
# otherwise named (make.sh holds the lists).
deps:
	@./make.sh --needs build
deps-check:
	@./make.sh --needs check
deps-test:
	@./make.sh --needs test
deps-bench:
	@./make.sh --needs bench
deps-deb:
	@./make.sh --needs deb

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

# A stripped release build of its own, so that build/ keeps its tests and
# debugging symbols; make uninstall removes the files its list names.
install: deps
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DVELOCITRA_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(RELEASE_BUILD) -j $(JOBS) --target velocitra
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_BUILD) --prefix "$(PREFIX)" --strip

uninstall:
	@list=$(RELEASE_BUILD)/install_manifest.txt; \
	if [ ! -r $$list ]; then echo "make uninstall: $$list, the list of what make install installed, is missing"; exit 1; fi; \
	while IFS= read -r file || [ -n "$$file" ]; do rm -fv "$$file"; done < $$list; \
	sed -n 's,/velocitra/[^/]*$$,/velocitra,p' $$list | sort -u | while IFS= read -r dir; do \
	  rmdir --ignore-fail-on-non-empty "$$dir"; done; \
	rm -f $$list

# The Debian package from debian/, built by dpkg-buildpackage without its
# tests in a copy of the tree, so that the package, its build folder and the
# files debhelper leaves all stay under build-deb/.
deb: deps-deb
	rm -rf $(DEB_BUILD)
	mkdir -p $(DEB_BUILD)/velocitra
	tar -c --exclude-vcs --exclude='./build*' --exclude=./run --exclude='./obj-*' . | tar -x -C $(DEB_BUILD)/velocitra
	cd $(DEB_BUILD)/velocitra && DEB_BUILD_OPTIONS="nocheck $$DEB_BUILD_OPTIONS" \
	  dpkg-buildpackage -us -uc -b -Pnocheck -J$(JOBS)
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
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD) $(DEB_BUILD) $(RELEASE_BUILD)
