# Lumora: `make run [FILE=photo.jpg]` and `make test` are all a newcomer needs.
BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD?= build-bench
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
PREFIX     ?= /usr/local
CONFIGURE   = cmake -S . -G Ninja -Wno-dev
# Line tables are all the debug information the builds keep: enough for stack traces and
# the sanitizers' reports, and much quicker to compile and link than full information.
RELEASE     = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"

.PHONY: deps build run test test-asan bench fuzz install package clean

deps:
	@bash scripts/install-deps.sh

build: deps
	@$(CONFIGURE) -B $(BUILD) $(RELEASE) >/dev/null
	cmake --build $(BUILD)

run: build
	@if [ ! -x $(BUILD)/src/app/lumo ]; then echo "The editor window is not built yet (src/app/lumo)."; exit 1; fi
	$(BUILD)/src/app/lumo $(if $(FILE),"$(FILE)",data/examples/photo.jpg)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j2
	@$(MAKE) --no-print-directory test-asan

# The engine and document tests again, under AddressSanitizer and UBSan; only the tests
# and what they run are built there.
test-asan: deps
	@$(CONFIGURE) -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DLUMO_SANITIZE=ON >/dev/null
	cmake --build $(ASAN_BUILD) --target lumo_tests
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j2

# Builds the benchmarks alone (no tests) and runs each, on Qt's offscreen platform
# unless another is asked for, so that no screen is needed.
bench:
	@bash scripts/install-deps.sh --bench
	@$(CONFIGURE) -B $(BENCH_BUILD) $(RELEASE) -DLUMO_BENCH=ON >/dev/null
	cmake --build $(BENCH_BUILD) --target benchmarks
	@for b in $(BENCH_BUILD)/bench/bench_*; do \
	  [ -x "$$b" ] && QT_QPA_PLATFORM=$${QT_QPA_PLATFORM:-offscreen} "$$b" || exit 1; \
	done

# Builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS.
fuzz: deps
	@CC=clang CXX=clang++ $(CONFIGURE) -B $(FUZZ_BUILD) $(RELEASE) -DLUMO_FUZZ=ON >/dev/null
	cmake --build $(FUZZ_BUILD)
	@for f in $(FUZZ_BUILD)/fuzz/fuzz_*; do \
	  name=$$(basename $$f); mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  $(FUZZ_BUILD)/fuzz/make_seeds $$name $(FUZZ_BUILD)/corpus/$$name || exit 1; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 $(FUZZ_BUILD)/corpus/$$name fuzz/corpus/$${name#fuzz_} || exit 1; \
	done

# Installs into PREFIX (bin/, share/lumora/, the desktop's folders), then refreshes the
# desktop's caches of file types, entries and icons there. With DESTDIR it only stages.
install: deps
	@$(CONFIGURE) -B $(BUILD) $(RELEASE) >/dev/null
	cmake --build $(BUILD) --target install_parts
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"
	@if [ -z "$(DESTDIR)" ]; then \
	  ! command -v update-mime-database >/dev/null || update-mime-database "$(PREFIX)/share/mime"; \
	  ! command -v update-desktop-database >/dev/null || update-desktop-database -q "$(PREFIX)/share/applications"; \
	  ! command -v gtk-update-icon-cache >/dev/null || gtk-update-icon-cache -q -t -f "$(PREFIX)/share/icons/hicolor"; \
	fi

# The Debian package of what `make install` installs, under /usr, checked by lintian.
package:
	@bash scripts/install-deps.sh --package
	@$(CONFIGURE) -B $(BUILD) $(RELEASE) >/dev/null
	cmake --build $(BUILD) --target install_parts
	rm -rf $(BUILD)/package
	cpack --config $(BUILD)/CPackConfig.cmake -B $(BUILD)/package
	lintian --fail-on error $(BUILD)/package/*.deb
	@ls $(BUILD)/package/*.deb

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)
