/*
 * Defines the four path globals; only g_StaticPath starts non-empty.
 */
#include "engine/base/paths.h"

namespace vok {

std::string g_ExePath;
std::string g_StaticPath = "data";
std::string g_AppPath;
std::string g_UserPath;

}  // namespace vok
