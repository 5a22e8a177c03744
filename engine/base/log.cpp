/*
 * Formats each log call's message into a bounded buffer, then hands it to g_Log when one exists
 * and to standard error otherwise. cLog echoes a colour-coded line through its hook and passes the
 * message to cLogFile. cLogFile writes an XML document: the header in its constructor, one element
 * per message, and the closing tags in its destructor. Console colour codes "^n" become color
 * elements, and a flag records whether one is open so that each element and the document can close
 * it.
 */
#include "engine/base/log.h"

#include <cstdio>
#include <ctime>
#include <fstream>

#include "engine/base/hostenv.h"
#include "engine/base/logfile.h"
#include "engine/base/paths.h"

namespace vok {

cLog* g_Log = nullptr;

namespace {

// Both tables are indexed by eLogLevel, and plain text, level 0, has neither a word nor a colour.
const char* const kLevelWord[] = {"", "text", "error", "warning"};
const char* const kLevelColor[] = {"", "^6", "^4", "^5"};
// Colour names of the codes "^0".."^7" in the file; "^6" has none.
const char* const kColorName[] = {"black", "blue", "green", "lightblue", "red", "purple", nullptr, "white"};

std::string DateText() {
    const time_t now = time(nullptr);
    tm local{};
    char buf[64] = {};
    localtime_r(&now, &local);
    asctime_r(&local, buf);
    std::string text = buf;
    // asctime_r ends its text with a line feed, which is removed here.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

void CopyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    // A missing source copies nothing, and an existing target is replaced.
    if (!in) return;
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
}

void ToStderr(eLogLevel level, const char* sender, const std::string& message) {
    // An error from sender Render reads "[error] Render: text".
    if (level == e_LogPlain)
        fputs(message.c_str(), stderr);
    else
        fprintf(stderr, "[%s] %s: %s", kLevelWord[level], sender, message.c_str());
}

void Dispatch(eLogLevel level, const char* sender, const char* format, va_list ap) {
    const std::string message = FormatLogMessage(format, ap);
    // A null sender, as LogPrint passes, is turned into an empty name.
    if (g_Log)
        g_Log->Write(level, sender ? sender : "", message);
    else
        ToStderr(level, sender ? sender : "", message);
}

}  // namespace

std::string FormatLogMessage(const char* format, va_list ap) {
    char buf[kLogMessageMax + 1];
    // The buffer holds 511 characters plus the terminator. n is the untruncated length, so the
    // text is taken from buf, and a negative n gives an empty message.
    const int n = vsnprintf(buf, sizeof buf, format, ap);
    return n < 0 ? std::string() : std::string(buf);
}

// ---------------------------------------------------------------------------

cLogFile::cLogFile(const std::string& folder) {
    // The folder is made here so that cLog's constructor can copy the stylesheet into it
    // afterwards. A failure shows only as fopen failing.
    HostMakeFolders(folder);
    // Opening with "wb" replaces the previous run's log.
    m_File = fopen((folder + "/_log.xml").c_str(), "wb");
    if (!m_File) return;
    Put("<?xml version=\"1.0\" encoding=\"windows-1251\" standalone=\"yes\"?>\n");
    Put("<?xml-stylesheet type=\"text/xsl\" href=\"vok15.xsl\"?>\n");
    Put("<log>\n");
    // The trailing tab indents the first message inside the log element.
    Put("\t<start>" + DateText() + "</start><endl />\n\t");
    fflush(m_File);
}

cLogFile::~cLogFile() {
    if (!m_File) return;
    // A colour left open by the last message would leave the file malformed.
    Put(CloseColor() + "\t<stop>" + DateText() + "</stop>\n</log>\n");
    fclose(m_File);
}

void cLogFile::Put(const std::string& text) {
    if (!m_File) return;
    std::string out;
    out.reserve(text.size() + 8);
    for (const char c : text) {
        // Each line feed gets a carriage return before it.
        if (c == '\n') out += '\r';
        out += c;
    }
    fwrite(out.data(), 1, out.size(), m_File);
}

std::string cLogFile::CloseColor() {
    if (!m_ColorOpen) return "";
    m_ColorOpen = false;
    return "</color>";
}

std::string cLogFile::Escape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case '\n':
                // A line end closes any open colour before the endl element, so a colour never
                // spans two lines.
                out += CloseColor() + "<endl />\n\t";
                break;
            case ' ':
                out += "<space />";
                break;
            case '"':
                out += "&quot;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '\'':
                out += "&apos;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '^': {
                if (i + 1 >= text.size()) break;  // a lone trailing caret is dropped
                // "^4" closes the open colour and opens red, while "^6" only closes it. A digit
                // above 7, or any other character after the caret, is swallowed once the colour is
                // closed.
                out += CloseColor();
                const int code = text[++i] - '0';
                if (code >= 0 && code <= 7 && kColorName[code]) {
                    out += std::string("<color value=\"") + kColorName[code] + "\">";
                    m_ColorOpen = true;
                }
                break;
            }
            default:
                out += c;
                break;
        }
    }
    return out;
}

void cLogFile::Write(eLogLevel level, const char* sender, const std::string& text) {
    if (!m_File) return;
    if (level == e_LogPlain) {
        Put(Escape(text));
    } else {
        const std::string word = kLevelWord[level];
        // The sender also goes through Escape, so a colour code in it opens a colour too.
        std::string out = "<" + word + "><sender>" + Escape(sender) + "</sender>" + Escape(text);
        // The element must not end inside a colour the message left open.
        out += CloseColor() + "</" + word + ">";
        Put(out);
    }
    // Flushing after each message keeps the file complete up to the last one even if the
    // destructor never runs.
    fflush(m_File);
}

// ---------------------------------------------------------------------------

cLog::cLog(const std::string& appFolder, const std::string& staticFolder)
    : m_File(std::make_unique<cLogFile>(appFolder)) {
    // The constructor of the member m_File has already created appFolder, so the copy has
    // somewhere to go.
    CopyFile(staticFolder + "/system/vok15.xsl", appFolder + "/vok15.xsl");
}

cLog::~cLog() = default;

void cLog::Write(eLogLevel level, const char* sender, const std::string& message) {
    if (m_Echo) {
        std::string line = message;
        if (level != e_LogPlain) {
            // Sender Render with error text x gives "^7Render^6: ^4x".
            line = std::string("^7") + sender + "^6: " + kLevelColor[level] + message;
            if (line.size() > kLogMessageMax) line.resize(kLogMessageMax);
        }
        m_Echo(line);
    }
    // The file gets the message without the console prefix.
    m_File->Write(level, sender, message);
}

void CreateLog() {
    if (g_Log) return;
    g_Log = new cLog(g_AppPath, g_StaticPath);
}

void DestroyLog() {
    cLog* log = g_Log;
    // g_Log is cleared before the delete, so anything logged while the log is torn down goes to
    // standard error instead.
    g_Log = nullptr;
    delete log;
}

// ---------------------------------------------------------------------------

void LogText(const char* sender, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    Dispatch(e_LogText, sender, format, ap);
    va_end(ap);
}

void LogError(const char* sender, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    Dispatch(e_LogError, sender, format, ap);
    va_end(ap);
}

void LogWarning(const char* sender, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    Dispatch(e_LogWarning, sender, format, ap);
    va_end(ap);
}

void LogPrint(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    // Plain text has no sender and is written without an element or prefix.
    Dispatch(e_LogPlain, nullptr, format, ap);
    va_end(ap);
}

}  // namespace vok
