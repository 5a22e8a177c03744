// artsheet <folder> <out.png> [filter]: reads back every PNG and JPEG under
// the folder (sub-folders included) and lays them out on contact sheets
// with their names, over a checkerboard so that alpha shows. Fails when a
// picture cannot be read. Pages are written as out.png, out_2.png, ...
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/common/image.h"
#include "tools/common/text.h"
#include "tools/common/util.h"

namespace {

// Walks the tree depth first with stat, which follows symbolic links; folders that cannot be
// opened and entries that cannot be stat'ed are skipped silently. The suffix test is
// case-sensitive and only matches ".png" and ".jpg".
void Collect(const std::string& dir, std::vector<std::string>& files) {
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = dir + "/" + name;
        struct stat st;
        if (stat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode))
            Collect(path, files);
        else if (name.size() > 4 &&
                 (name.substr(name.size() - 4) == ".png" || name.substr(name.size() - 4) == ".jpg"))
            files.push_back(path);
    }
    closedir(d);
}

tools::Image Checker(int w, int h) {
    tools::Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // 8-pixel squares in two dark greys; the result is opaque, so blending a picture onto
            // it shows where its alpha is low.
            const float k = ((x / 8 + y / 8) % 2) ? 0.22f : 0.3f;
            img.Set(x, y, tools::Rgba{k, k, k, 1});
        }
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: artsheet <folder> <out.png> [name filter]\n");
        return 2;
    }
    const std::string filter = argc > 3 ? argv[3] : "";
    std::vector<std::string> files;
    Collect(argv[1], files);
    // Sorting before filtering gives a stable order across runs, so the same pictures land on the
    // same page and slot.
    std::sort(files.begin(), files.end());
    // An empty filter matches every path, since find("") returns 0.
    files.erase(std::remove_if(files.begin(), files.end(),
                               [&](const std::string& f) { return f.find(filter) == std::string::npos; }),
                files.end());
    // 8 columns by 6 rows gives 48 pictures per page; each slot is 160 pixels square plus a
    // 14-pixel label strip, so a sheet is 1280 by 1044.
    const int cell = 160, cols = 8, rows = 6, label = 14;
    int bad = 0, page = 0;
    // No pictures means no page is written at all and page stays 0.
    for (size_t first = 0; first < files.size(); first += cols * rows, ++page) {
        tools::Image sheet(cols * cell, rows * (cell + label), tools::Rgba{0.1f, 0.1f, 0.12f, 1});
        for (size_t i = first; i < std::min(files.size(), first + cols * rows); ++i) {
            const std::string& f = files[i];
            tools::Image img;
            const bool ok =
                f.substr(f.size() - 4) == ".png" ? tools::ReadPng(f, img) : tools::ReadJpeg(f, img);
            const int slot = int(i - first), ox = (slot % cols) * cell, oy = (slot / cols) * (cell + label);
            const std::string name = f.substr(f.find_last_of('/') + 1);
            // A picture that cannot be read leaves its slot empty and is counted; the rest of the
            // page is still drawn.
            if (!ok) {
                std::fprintf(stderr, "artsheet: cannot read %s\n", f.c_str());
                ++bad;
                continue;
            }
            // Fits the picture inside the cell minus a 4-pixel margin on each side, keeping its
            // aspect: a 304x76 picture gives k = 0.5 and becomes 152x38.
            const float k = std::min(float(cell - 8) / img.Width(), float(cell - 8) / img.Height());
            // At least 1 pixel per side, so very thin pictures still get a visible strip.
            const int w = std::max(1, int(img.Width() * k)), h = std::max(1, int(img.Height() * k));
            // The picture is blended onto the checkerboard before pasting, because Paste copies
            // bytes without blending.
            tools::Image back = Checker(w, h);
            const tools::Image fit = img.Resized(w, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) back.Blend(x, y, fit.Get(x, y));
            sheet.Paste(back, ox + 4, oy + 4);
            char text[64];
            // The name is cut to 18 characters so the label fits a 160-pixel cell; snprintf also
            // bounds the whole text to the buffer.
            std::snprintf(text, sizeof text, "%s %dx%d", name.substr(0, 18).c_str(), img.Width(),
                          img.Height());
            tools::DrawText(sheet, text, ox + 4, oy + cell + label - 4, 10, tools::Rgba{0.9f, 0.9f, 0.9f, 1},
                            false);
        }
        std::string out = argv[2];
        // The first page keeps the given name; later pages replace the last four characters with
        // "_N.png", so out.png, out_2.png, and so on.
        if (page > 0) out = out.substr(0, out.size() - 4) + "_" + std::to_string(page + 1) + ".png";
        if (!tools::WritePng(sheet, out, tools::PngKind::Rgb)) {
            std::fprintf(stderr, "artsheet: cannot write %s\n", out.c_str());
            return 1;
        }
    }
    std::printf("artsheet: %zu pictures, %d unreadable, %d pages\n", files.size(), bad, page);
    // Sheets are written even when some pictures failed, but the exit status still reports the
    // failure.
    return bad ? 1 : 0;
}
