#pragma once

// A path as Qt holds it and as the standard library's files layer (src/files) does, both
// ways, without loss on any system (UTF-16 both sides on Windows).

#include <QString>
#include <QStringList>
#include <filesystem>
#include <vector>

namespace quillmark::app {

inline std::filesystem::path pathOf(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

inline QString qtPathOf(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.generic_u16string());
}

inline std::vector<std::filesystem::path> pathsOf(const QStringList& paths) {
    std::vector<std::filesystem::path> converted;
    for (const QString& path : paths)
        converted.push_back(pathOf(path));
    return converted;
}

} // namespace quillmark::app
