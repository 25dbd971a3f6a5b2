#pragma once

// A path as Qt holds it and as the standard library's files layer (src/files) does, both
// ways, without loss on any system (UTF-16 both sides on Windows).

#include <QString>
#include <filesystem>

namespace quillmark::app {

inline std::filesystem::path pathOf(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

inline QString qtPathOf(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.generic_u16string());
}

} // namespace quillmark::app
