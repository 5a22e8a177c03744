// The one place where an engine path (backslashes, lower case, "/:" for the
// root of an absolute host path) becomes a path the operating system can
// open. Every call into the OS or a library that opens files by name goes
// through ToHostPath.
//
// Engine names are lower case while the disk may not be ("/home/Alice",
// data authored as "Texture/GUI.PNG"), so each component is looked up
// without regard to case: an exact match wins, else the first entry (in
// sorted order) equal under ASCII case folding, else the name as given.
// New files and folders therefore get the lower-case engine name.
//
// The game's 8-bit text is windows-1251; host names are UTF-8 (see
// engine/base/cp1251.h).
#pragma once

#include <string>
#include <vector>

namespace vok {

// "" when the path carries a drive letter other than the "/" root.
std::string ToHostPath(const std::string& path);

// The path as the user knows it, for messages: the host path
// ("/home/alice/...") where there is one, else the engine path.
std::string ShownPath(const std::string& path);

// Names in a host folder other than "." and "..", in no particular order;
// empty when the folder cannot be read.
std::vector<std::string> ListHostFolder(const std::string& folder);

}  // namespace vok
