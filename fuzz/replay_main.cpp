// A harness without libFuzzer: feeds every file named on the command line
// (or found in a folder named there) to LLVMFuzzerTestOneInput once. The
// normal build links each harness with this, and `make test` replays the
// seed corpora and the regression inputs through them, so that no harness
// rots and no input that once failed comes back.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void Feed(const std::string& path, int* count) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        DIR* dir = opendir(path.c_str());
        if (!dir) return;
        std::vector<std::string> names;
        while (const dirent* e = readdir(dir))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        closedir(dir);
        for (const std::string& name : names) Feed(path + "/" + name, count);
        return;
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++*count;
}

}  // namespace

int main(int argc, char** argv) {
    int count = 0;
    for (int i = 1; i < argc; ++i) Feed(argv[i], &count);
    std::printf("%s: %d inputs\n", argc > 0 ? argv[0] : "harness", count);
    return 0;
}
