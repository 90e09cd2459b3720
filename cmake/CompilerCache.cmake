# Builds of unchanged sources reuse earlier compiler output through ccache
# when it is installed: CI builds a fresh clone of the same sources on the
# same machine, and the local and sanitizer profiles share most headers.
# The source directory is the base of the cache keys, so a clone elsewhere
# hits the same entries.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE_PROGRAM})
endif()
