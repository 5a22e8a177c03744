// Interim log: standard error only. Replaced by the XML log and console.
#include "engine/core/log.h"

#include <cstdarg>
#include <cstdio>

namespace vok {

namespace {
// Formats into 512 bytes, so longer messages are cut at 511 characters. With a level the text gets
// a "[level] sender: " prefix; without one it goes out as is. No newline is added either way.
void Write(const char* level, const char* sender, const char* format, va_list ap) {
    char buf[512];
    vsnprintf(buf, sizeof buf, format, ap);
    if (level)
        fprintf(stderr, "[%s] %s: %s", level, sender, buf);
    else
        fputs(buf, stderr);
}
}  // namespace

void LogText(const char* sender, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    Write("text", sender, format, ap);
    va_end(ap);
}
void LogError(const char* sender, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    Write("error", sender, format, ap);
    va_end(ap);
}
void LogWarning(const char* sender, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    Write("warning", sender, format, ap);
    va_end(ap);
}
// Raw output with no prefix; the system report builds its lines from such pieces.
void LogPrint(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    Write(nullptr, nullptr, format, ap);
    va_end(ap);
}

}  // namespace vok
