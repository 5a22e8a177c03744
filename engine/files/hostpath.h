// The one place where an engine path (backslashes, lower case, "/:" for the
// root of an absolute host path) becomes a path the operating system can
// open. Every call into the OS or a library that opens files by name goes
// through ToHostPath.
#pragma once

#include <string>

namespace vok {

std::string ToHostPath(const std::string& path);

}  // namespace vok
