// The engine's one log. Every service reports through these four calls; each
// message names its sender (the class or subsystem that speaks), ends with
// "\n" and is cut to 511 characters after formatting. Messages go to the XML
// file {AppPath}/_log.xml and to the console. Before the log exists (or after
// it is gone) messages go to standard error, so nothing is ever lost.
#pragma once

#if defined(__GNUC__)
#define VOK_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define VOK_PRINTF(fmt, args)
#endif

namespace vok {

void LogText(const char* sender, const char* format, ...) VOK_PRINTF(2, 3);
void LogError(const char* sender, const char* format, ...) VOK_PRINTF(2, 3);
void LogWarning(const char* sender, const char* format, ...) VOK_PRINTF(2, 3);
void LogPrint(const char* format, ...) VOK_PRINTF(1, 2);

}  // namespace vok

using vok::LogError;
using vok::LogPrint;
using vok::LogText;
using vok::LogWarning;
