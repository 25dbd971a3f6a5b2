#pragma once

// The benchmarks' one way to read a file of the corpus beside the repository.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace quillmark::bench {

// The file's bytes; none when it cannot be read.
inline std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace quillmark::bench
