// Interim conversion: separators and the root marker only.
#include "engine/files/hostpath.h"

namespace vok {

std::string ToHostPath(const std::string& path) {
    std::string out = path;
    if (out.compare(0, 3, "/:\\") == 0) out.erase(1, 2);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

}  // namespace vok
