// Who the game is, as the engine names it to the system: the window's title
// and class, the per-user folders and the single-instance lock. The entry
// point fills one record and hands it to the application object (sGameDesc)
// and to the instance lock before anything is stored, so that the engine
// itself names no game. Stored files depend on `folder`: changing it moves
// every setting, profile and log to a new place.
//
// The game's read-only data ({StaticPath}) is found from the program's own
// folder, so that the same program runs from the build folder (data beside
// it) and from an installed tree (data under share/): the first of
// `dataFolders` that exists wins, and with none of them "data" in the
// current folder is used.
#pragma once

#include <string>
#include <vector>

namespace vok {

struct sIdentity {
    std::string title = "vok";     // window title, in the game's code page
    std::string name = "vok";      // window class that window managers see
    std::string folder = "vok";    // under the data and documents folders: {AppPath}, {UserPath}
    std::string lockName = "vok";  // the instance lock file: "<lockName>.lock"
    std::vector<std::string> dataFolders = {"data"};  // {StaticPath}, relative to the program's folder
};

}  // namespace vok
