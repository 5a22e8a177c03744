// The level hand-over message as it arrives on the game's socket from a
// peer, and the game's check of the request it makes.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "game/level/handover.h"
#include "game/level/theme.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static cHandoverServer server;
    static cThemeRegistry themes;
    static cLevelHandover handover(themes);
    if (!server.IsOpen()) {
        server.Open(fuzz::Scratch() + "/level.sock");
        handover.SetLoadingFinished(true);
        handover.SetStartFunction([](const std::string&, int) { return 0; });
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, server.GetPath().c_str(), sizeof address.sun_path - 1);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        if (size) (void)!send(fd, data, size, MSG_NOSIGNAL);
        shutdown(fd, SHUT_WR);
    }
    handover.Update(server);
    if (fd >= 0) close(fd);
    handover.Update(server);
    return 0;
}
