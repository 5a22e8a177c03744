// The command that runs a child under its own virtual X server. Tests that
// run side by side must not reach for the same display: "xvfb-run -a"
// always tries :99 first, and two servers starting at once both take it and
// one of them fails. Each process starts its search at a number of its own.
#pragma once

#include <unistd.h>

#include <string>

namespace testsupport {

inline std::string XvfbRun() { return "xvfb-run -a -n " + std::to_string(100 + getpid() % 800); }

}  // namespace testsupport
