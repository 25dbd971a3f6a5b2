#pragma once

// Several files replaced together, all or nothing, with the standard library alone.
//
// What it guarantees: every new file is written complete (written and flushed to a
// temporary file beside its target) before any target is touched; every target that
// exists as a file is copied aside (beside it) before any target is replaced; then the
// temporary files are renamed over their targets, one after the other. When any step
// fails, the targets already replaced get their old bytes back (a target that did not
// exist is removed again), and every temporary file and copy is removed: the folder is as
// it was, and the failure names the file and the system's reason. Only when putting an
// old file back fails too does its copy stay, and the failure names both.
//
// A crash between two renames can still leave some targets new and some old (each one
// whole); the copies and temporary files of that run then stay beside them.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

namespace quillmark::files {

// Whether `path` is a file marked read-only (no write permission for anyone; on Windows,
// its read-only attribute). Such a file is never replaced, whoever runs the program (root
// may rename over it): the user marked it so to keep it.
bool isMarkedReadOnly(const std::filesystem::path& path);

struct NewFile {
    std::filesystem::path Target;
    std::span<const std::uint8_t> Bytes;
};

// A target already replaced that could not be given back its old bytes, the copy beside
// it that still holds them (empty when there was no file: the new one could not be
// removed again), and why.
struct KeptCopy {
    std::filesystem::path Target;
    std::filesystem::path Copy;
    std::error_code Error;
};

struct ReplaceFailure {
    std::filesystem::path File; // the file that could not be written, kept or replaced
    std::error_code Error;      // the system's reason
    std::vector<KeptCopy> NotRestored;
};

// Writes `files` over their targets, all or nothing (see above); nothing on success.
std::optional<ReplaceFailure> replaceFiles(std::span<const NewFile> files);

} // namespace quillmark::files
