#pragma once

namespace tavonix::platform {

// Gives the heap memory that the allocator holds free back to the system.
// The allocator keeps what a burst of work freed, in every thread's arena,
// for reuse; at rest it only holds pages. Safe on any thread; costs about a
// millisecond.
void returnFreedMemory();

}  // namespace tavonix::platform
