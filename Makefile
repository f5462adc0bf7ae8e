# Lobrix: make run / make test. Everything the project needs is installed
# from Debian's packages by the `deps` target.

PACKAGES := build-essential cmake ninja-build pkg-config \
	qt6-base-dev qt6-base-dev-tools libqt6serialport6-dev libqt6svg6-dev libgl-dev \
	libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev \
	clang libclang-rt-14-dev locales \
	xvfb xauth xdotool imagemagick poppler-utils socat openbox ccache \
	desktop-file-utils appstream dpkg-dev file \
	libsqlite3-dev lintian help2man bash-completion groff-base man-db

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
JOBS ?= $(shell nproc)
BUILD ?= build
TEST_BUILD ?= build-test
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: run test build deps locale bench fuzz install deb clean

run: deps build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  echo "No display here. Start Lobrix with:  xvfb-run -a $(BUILD)/lobrix"; \
	else \
	  ./$(BUILD)/lobrix; \
	fi

build:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DLOBRIX_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

test: deps locale
	cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLOBRIX_SANITIZE=ON -DLOBRIX_WERROR=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 600

bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLOBRIX_TESTS=OFF -DLOBRIX_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_min_time=0.2 || true; done

fuzz: deps
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DLOBRIX_GUI=OFF -DLOBRIX_TESTS=OFF -DLOBRIX_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@for f in $(FUZZ_BUILD)/fuzz/fuzz_*; do \
	  [ -x "$$f" ] || continue; name=$$(basename $$f); \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -timeout=10 $(FUZZ_BUILD)/corpus/$$name fuzz/corpus/$$name || exit 1; \
	done

install: build
	cmake --install $(BUILD) --prefix $(or $(PREFIX),/usr/local)

# The Debian package of the Release build, for /usr, left here and checked
# with lintian (no error, no warning):
#   apt install ./lobrix_*.deb
deb: deps build
	rm -f $(BUILD)/lobrix_*.deb
	cd $(BUILD) && cpack -G DEB
	mv $(BUILD)/lobrix_*.deb .
	@ls -l lobrix_*.deb
	@if command -v lintian >/dev/null; then lintian --fail-on error,warning lobrix_*.deb; fi

# Installs the Debian packages that are missing.
deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

# A comma-decimal locale, so a test can prove numbers ignore it.
locale:
	@locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$$' || \
	  $(SUDO) localedef -i de_DE -f UTF-8 de_DE.UTF-8 2>/dev/null || \
	  echo "note: the de_DE.UTF-8 locale could not be made; its test will be skipped"

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(FUZZ_BUILD) build-bench
