// The log behind LogText/LogError/LogWarning/LogPrint: an XML file that a
// browser shows through the stylesheet "vok15.xsl" beside it, and an echo of
// every message in the console's colour codes. The application object
// creates it right after the paths are known, points the echo at its
// drop-down console, and destroys it last; outside that span messages go to
// standard error.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace vok {

enum eLogLevel { e_LogPlain = 0, e_LogText = 1, e_LogError = 2, e_LogWarning = 3 };

// Longest formatted message; longer text is cut.
constexpr size_t kLogMessageMax = 511;

// Formats like vsnprintf, cut to kLogMessageMax characters.
std::string FormatLogMessage(const char* format, va_list ap);

// {folder}/_log.xml, replaced at every start. Text is written as the game's
// code page bytes with CR LF line ends, so the file reads the same on every
// system. A file that cannot be opened turns every write into nothing.
class cLogFile {
public:
    explicit cLogFile(const std::string& folder);
    ~cLogFile();
    cLogFile(const cLogFile&) = delete;
    cLogFile& operator=(const cLogFile&) = delete;

    // A level other than e_LogPlain wraps the text in its element with the
    // sender; plain text is written bare.
    void Write(eLogLevel level, const char* sender, const std::string& text);
    bool IsOpen() const { return m_File != nullptr; }

    // The escaped form of text as it appears in the file; colour elements
    // opened or closed here update the open-colour flag.
    std::string Escape(const std::string& text);

private:
    void Put(const std::string& text);  // line feeds become CR LF
    std::string CloseColor();

    FILE* m_File = nullptr;
    bool m_ColorOpen = false;
};

class cLog {
public:
    // Receives every message as the console shows it: "^7sender^6: " and the
    // level's colour before the text (cut to kLogMessageMax), plain text bare.
    using EchoHook = std::function<void(const std::string& line)>;

    // Creates the file in appFolder and copies the stylesheet from
    // {staticFolder}/system/vok15.xsl beside it.
    cLog(const std::string& appFolder, const std::string& staticFolder);
    ~cLog();

    void Write(eLogLevel level, const char* sender, const std::string& message);

    cLogFile& File() { return *m_File; }
    // The application's console installs itself here; null stops the echo.
    void SetEcho(EchoHook echo) { m_Echo = std::move(echo); }

private:
    std::unique_ptr<cLogFile> m_File;
    EchoHook m_Echo;
};

// The process's log, or null before CreateLog and after DestroyLog.
extern cLog* g_Log;
// Uses g_AppPath and g_StaticPath. A second creation changes nothing.
void CreateLog();
void DestroyLog();

}  // namespace vok
