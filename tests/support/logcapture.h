// Captures what the log writes while no log file exists (standard error), so
// tests can check the texts and senders of messages.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

namespace testsupport {

// Redirects standard error into a temporary file while it lives.
class cLogCapture {
public:
    cLogCapture() {
        std::fflush(stderr);
        m_Saved = dup(fileno(stderr));
        m_File = std::tmpfile();
        dup2(fileno(m_File), fileno(stderr));
    }
    ~cLogCapture() { Stop(); }
    cLogCapture(const cLogCapture&) = delete;
    cLogCapture& operator=(const cLogCapture&) = delete;

    // Everything logged since the capture began; ends the capture.
    std::string Text() {
        Stop();
        return m_Text;
    }

private:
    void Stop() {
        if (!m_File) return;
        std::fflush(stderr);
        dup2(m_Saved, fileno(stderr));
        close(m_Saved);
        std::rewind(m_File);
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, m_File)) > 0) m_Text.append(buf, n);
        std::fclose(m_File);
        m_File = nullptr;
    }

    int m_Saved = -1;
    std::FILE* m_File = nullptr;
    std::string m_Text;
};

}  // namespace testsupport
