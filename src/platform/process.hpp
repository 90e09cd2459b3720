#pragma once

#include <string>
#include <vector>

#include "core/error.hpp"

namespace tavonix::platform {

// Starts a program without a shell and without waiting for it: argv[0] is
// looked up on PATH (posix_spawnp), every element is passed as one argument
// exactly as given. The child gets the default signal dispositions, an empty
// signal mask and a session of its own (so a terminal's Ctrl-C or hang-up
// aimed at the client does not reach it). A detached thread waits for it, so
// no zombie stays behind however long it runs.
// The error's text is the cause only, e.g. `start "xdg-open": No such file or
// directory`; callers add their own prefix.
Status startDetached(const std::vector<std::string>& argv);

// Leaves the environment variable out of what startDetached hands on: one the
// client sets in its own environment for itself (or for the web views'
// processes), which the programs it starts must not inherit.
void keepFromStartedPrograms(std::string name);

}  // namespace tavonix::platform
