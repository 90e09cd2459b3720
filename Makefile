# The README's commands; test, build, run and package set up what they need first.
.PHONY: test test-asan test-tsan run build package fuzz bench

test:
	scripts/test

test-asan:
	scripts/test-native asan

test-tsan:
	scripts/test-native tsan

build:
	scripts/bootstrap
	cmake --preset local
	cmake --build --preset local -j $$(nproc)

run:
	scripts/run

# The Debian package of the release profile: build/package/tavonix_*.deb.
package:
	scripts/bootstrap
	scripts/package

# Every fuzz target for FUZZ_SECONDS (default 60) each; findings in build/fuzz/crashes/.
fuzz:
	scripts/bootstrap
	scripts/fuzz

# The benchmarks of the release build, each as a ratio against a baseline
# measured in the same run, with their budgets; fails when a budget fails.
bench:
	scripts/bootstrap
	bench/run
