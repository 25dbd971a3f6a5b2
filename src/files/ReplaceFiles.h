#pragma once

// Several files replaced together, all or nothing, with the standard library alone: the
// one way the command line and the window write files over others.
//
// What it guarantees: a target marked read-only (or one this user may not write) is
// refused before anything is written; every new file is written complete (written and
// flushed to a temporary file beside its target) before any target is touched; every
// target that exists as a file is copied aside (beside it) before any target is
// replaced; with backups, each existing target's old bytes then go to "<target>.bak"
// (written whole beside it and renamed into place); then the temporary files are renamed
// over their targets, one after the other. When any step fails, the targets already
// replaced get their old bytes back (a target that did not exist is removed again), and
// every temporary file and copy is removed: the folder is as it was but for the backups
// already made, each whole, and the failure names the file, the step and the system's
// reason. Only when putting an old file back fails too does its copy stay, and the
// failure names both.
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

// The steps of a replace that touch the disk: copying a target's old bytes aside
// (reading it), opening and writing a new file, renaming it into place, and renaming an
// old target back after a later step failed.
enum class DiskStep { Read, Open, Write, Commit, Restore };

// Lets a test make a chosen step fail as the disk would, with the reason the user then
// reads. The program itself passes none, and every step runs as it is.
class DiskFaults {
public:
    virtual ~DiskFaults() = default;
    // Asked before each step on `path` (a target, or its backup); an error returned makes
    // the step fail with it.
    virtual std::optional<std::error_code> before(DiskStep step,
                                                  const std::filesystem::path& path) = 0;
};

struct NewFile {
    std::filesystem::path Target;
    std::span<const std::uint8_t> Bytes;
};

struct ReplaceOptions {
    bool KeepBackups = false; // each existing target's old bytes in "<target>.bak"
    DiskFaults* Faults = nullptr;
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
    DiskStep Step = DiskStep::Write;
    std::error_code Error; // the system's reason
    bool ReadOnly = false; // the target is marked read-only, or this user may not write it
    std::vector<KeptCopy> NotRestored;
};

// "<target>.bak", where a replace with backups keeps a target's old bytes.
std::filesystem::path backupOf(const std::filesystem::path& target);

// Writes `files` over their targets, all or nothing (see above); nothing on success.
std::optional<ReplaceFailure> replaceFiles(std::span<const NewFile> files,
                                           const ReplaceOptions& options = {});

} // namespace quillmark::files
