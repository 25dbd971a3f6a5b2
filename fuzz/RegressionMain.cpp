// Replays every file of the given folders through the fuzz target once: inputs that
// once crashed, hung or broke a property stay here as regression tests.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        if (!fs::is_directory(argv[i]))
            continue;
        for (const auto& entry : fs::directory_iterator(argv[i])) {
            if (entry.path().filename().string().starts_with("."))
                continue; // .gitkeep and the like
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<std::uint8_t> input(std::istreambuf_iterator<char>(in), {});
            LLVMFuzzerTestOneInput(input.data(), input.size());
            ++replayed;
        }
    }
    std::printf("replayed %d inputs\n", replayed);
    return 0;
}
