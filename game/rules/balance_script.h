// The script side of the balance and settings records. The game script
// interface registers these once, right after the script host exists and
// before any configuration script runs.
//
// Scripts write the user's settings file generically: they list a record's
// properties with GetRegisteredMembers and pick the form of each value from
// the name's type prefix (IsFloat, IsInt, IsString, IsArray).
#pragma once

#include <string>
#include <vector>

// cBalance (one property per field; no constructor for scripts),
// "std::vector<int>" and "std::vector<float>" (at, set, size, resize; at
// gives 0 and set does nothing outside the vector), and the free functions
// below as script functions of the same names.
bool RegisterBalanceScriptNames();
// cSettings (fMouseSpeed, strLinkHiscores, iCheatMode, iRenderInfo) and
// SaveTextFile(path, text) -> 0 on success, the safe way for scripts to
// replace a file.
bool RegisterSettingsScriptNames();

// Type of a field by its name's prefix: f; i, n or ui; str; arr.
bool IsFloat(const std::string& name);
bool IsInt(const std::string& name);
bool IsString(const std::string& name);
bool IsArray(const std::string& name);

// Appends the property names of the script class `className` to `list`, in
// byte order. False (and a warning) when there is no script host or no such
// class; the list is then unchanged.
bool GetRegisteredMembers(const std::string& className, std::vector<std::string>* list);
