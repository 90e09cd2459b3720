# The two commands of the README. Both set up what they need first.
.PHONY: test test-asan test-tsan run build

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
