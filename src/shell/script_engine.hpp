#pragma once

namespace tavonix::shell {

// Sets how the web processes' JavaScript engine tiers code up. Takes effect
// for processes started afterwards and changes the environment, so it runs
// once, before any thread or web process starts. A value already in the
// environment is kept; the values set here are not handed on to the programs
// the client starts.
void tuneScriptEngine();

}  // namespace tavonix::shell
