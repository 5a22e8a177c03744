// Who the game is, as the engine names it to the system: the window's title
// and class, the per-user folders and the single-instance lock. The entry
// point fills one record and hands it to the application object (sGameDesc)
// and to the instance lock before anything is stored, so that the engine
// itself names no game. Stored files depend on `folder`: changing it moves
// every setting, profile and log to a new place.
#pragma once

#include <string>

namespace vok {

struct sIdentity {
    std::string title = "vok";     // window title, in the game's code page
    std::string name = "vok";      // window class that window managers see
    std::string folder = "vok";    // under the data and documents folders: {AppPath}, {UserPath}
    std::string lockName = "vok";  // the instance lock file: "<lockName>.lock"
};

}  // namespace vok
