/*
 * Trims the glibc heap on request, keeping no state.
 */
#include "platform/memory.hpp"

#include <malloc.h>

namespace tavonix::platform {

void returnFreedMemory() {
  // Padding 0 keeps only minimal spare space at the heap's top; whether anything was released is
  // ignored.
  static_cast<void>(malloc_trim(0));
}

}  // namespace tavonix::platform
