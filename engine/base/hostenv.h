// What the application object asks of the host at start-up: where the
// program lives, the per-user folders, the user's name, and folder creation.
// Every result is in host form (as the operating system spells it, case
// kept); an empty string means the host could not tell.
#pragma once

#include <string>
#include <vector>

namespace vok {

// Folder of the running program, no trailing separator.
std::string HostExeFolder();
// The first of `relatives` (each taken from `base`) that is a folder, as
// "base/relative" with "." and ".." taken out by name (links are not
// followed); empty when none is.
std::string HostFindFolder(const std::string& base, const std::vector<std::string>& relatives);
// $HOME, else the password database's home folder.
std::string HostHomeFolder();
// $XDG_DATA_HOME (when absolute), else {home}/.local/share.
std::string HostDataFolder();
// XDG_DOCUMENTS_DIR from {config}/user-dirs.dirs, else {home}/Documents.
std::string HostDocumentsFolder();
// The login name in the game's code page.
std::string HostUserName();
// Creates the folder and its missing parents with the given mode; true when
// the folder exists afterwards.
bool HostMakeFolders(const std::string& path, unsigned mode = 0700);

}  // namespace vok
