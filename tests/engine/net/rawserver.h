// A scripted HTTP server for the transfer tests: listens on 127.0.0.1 at a
// free port, reads each request whole (headers and Content-Length body),
// keeps it, and hands the connection to the test's script, which writes
// whatever answer the case needs: well-formed, cut short, reset, endless or
// none at all. One connection at a time.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace nettest {

class cRawServer {
public:
    using tScript = std::function<void(cRawServer& server, int fd)>;

    explicit cRawServer(tScript script) : m_Script(std::move(script)) {
        m_Listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        bind(m_Listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_Listen, 8);
        socklen_t size = sizeof address;
        getsockname(m_Listen, reinterpret_cast<sockaddr*>(&address), &size);
        m_Port = ntohs(address.sin_port);
        m_Thread = std::thread([this] { Serve(); });
    }
    ~cRawServer() {
        m_Stopping = true;
        shutdown(m_Listen, SHUT_RDWR);
        m_Thread.join();
        close(m_Listen);
    }
    cRawServer(const cRawServer&) = delete;
    cRawServer& operator=(const cRawServer&) = delete;

    int Port() const { return m_Port; }
    std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(m_Port) + path;
    }
    // The last request as it arrived.
    std::string Request() const {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Request;
    }
    int Requests() const { return m_Count; }
    bool Stopping() const { return m_Stopping; }

    // Script pieces. Send writes all of `bytes` (false when the client has
    // gone); Wait sleeps, ending early when the server stops.
    static bool Send(int fd, const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }
    void Wait(int milliseconds) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (!m_Stopping && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Keeps the connection open without a word until the client leaves or
    // the server stops.
    void Hang(int fd) const {
        while (!m_Stopping) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) {
                char buffer[256];
                if (recv(fd, buffer, sizeof buffer, 0) <= 0) return;
            }
        }
    }
    // Ends the connection with a reset instead of a close.
    static void Reset(int fd) {
        linger hard{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    }

private:
    void Serve() {
        while (!m_Stopping) {
            const int fd = accept4(m_Listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) return;
            if (ReadRequest(fd)) m_Script(*this, fd);
            close(fd);
        }
    }
    bool ReadRequest(int fd) {
        std::string text;
        size_t need = std::string::npos;
        char buffer[4096];
        while (need == std::string::npos || text.size() < need) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0) return false;
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            text.append(buffer, static_cast<size_t>(n));
            const size_t end = text.find("\r\n\r\n");
            if (need == std::string::npos && end != std::string::npos) {
                const size_t field = text.find("Content-Length: ");
                const size_t length = field < end ? std::strtoul(text.c_str() + field + 16, nullptr, 10) : 0;
                need = end + 4 + length;
            }
        }
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Request = text;
        ++m_Count;
        return true;
    }

    tScript m_Script;
    int m_Listen = -1;
    int m_Port = 0;
    std::thread m_Thread;
    std::atomic<bool> m_Stopping{false};
    std::atomic<int> m_Count{0};
    mutable std::mutex m_Lock;
    std::string m_Request;
};

}  // namespace nettest
