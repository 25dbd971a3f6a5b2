#include "files/ReplaceFiles.h"

#include <cerrno>
#include <fstream>
#include <string>
#include <unistd.h>

namespace quillmark::files {

namespace fs = std::filesystem;

bool isMarkedReadOnly(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    constexpr auto anyWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return !error && fs::is_regular_file(status) &&
           (status.permissions() & anyWrite) == fs::perms::none;
}

fs::path backupOf(const fs::path& target) {
    fs::path backup = target;
    backup += ".bak";
    return backup;
}

namespace {

// A file this user may not write is not replaced behind its owner's back either, though
// the folder would let the rename through. (Windows has only the read-only mark.)
bool mayNotWrite(const fs::path& path) {
#ifdef _WIN32
    (void)path;
    return false;
#else
    std::error_code error;
    return fs::is_regular_file(path, error) && access(path.c_str(), W_OK) != 0;
#endif
}

// ".SCRIPT.DAT.tmp-1234" beside SCRIPT.DAT: hidden, and this run's own.
fs::path besideTarget(const fs::path& target, const char* kind) {
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on `"." + std::string&&`
    // in optimised builds.
    fs::path name = ".";
    name += target.filename();
    name += kind;
    name += std::to_string(getpid());
    return target.parent_path() / name;
}

// The system's reason for the last failed stream operation.
std::error_code lastError() {
    return std::error_code(errno != 0 ? errno : EIO, std::generic_category());
}

// Each step of the run: asks the test's faults first, then does its work.
class Disk {
public:
    explicit Disk(DiskFaults* faults) : faults_(faults) {}

    std::optional<std::error_code> injected(DiskStep step, const fs::path& path) const {
        return faults_ != nullptr ? faults_->before(step, path) : std::nullopt;
    }

    // Writes `bytes` to `temporary`, complete and flushed; the step that failed, if any.
    std::optional<std::pair<DiskStep, std::error_code>>
    write(const fs::path& target, const fs::path& temporary,
          std::span<const std::uint8_t> bytes) const {
        if (const auto error = injected(DiskStep::Open, target))
            return std::pair{DiskStep::Open, *error};
        errno = 0;
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return std::pair{DiskStep::Open, lastError()};
        if (const auto error = injected(DiskStep::Write, target))
            return std::pair{DiskStep::Write, *error};
        errno = 0;
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (out)
            out.flush();
        if (out)
            out.close();
        if (!out)
            return std::pair{DiskStep::Write, lastError()};
        return std::nullopt;
    }

    // Copies `from` to a new file `to`. What a run killed before left under that name is
    // removed first: the copy is never asked to overwrite, which the C++ library on
    // Windows refuses ("File exists"), as it cannot tell two files there apart.
    std::optional<std::error_code> copy(const fs::path& from, const fs::path& to) const {
        std::error_code error;
        fs::remove(to, error);
        fs::copy_file(from, to, error);
        return error ? std::optional(error) : std::nullopt;
    }

    std::optional<std::error_code> rename(DiskStep step, const fs::path& reported,
                                          const fs::path& from, const fs::path& to) const {
        if (const auto error = injected(step, reported))
            return error;
        std::error_code error;
        fs::rename(from, to, error);
        return error ? std::optional(error) : std::nullopt;
    }

private:
    DiskFaults* faults_;
};

// Where the new bytes of `target` go: a symbolic link's file, not the link (the link
// stays, and still points at the file), as the author who made the link expects.
fs::path resolved(const fs::path& target) {
    std::error_code error;
    if (!fs::is_symlink(target, error))
        return target;
    fs::path file = fs::weakly_canonical(target, error);
    return error ? target : file;
}

struct Step {
    fs::path Target; // the file replaced (see resolved())
    fs::path Temporary;
    std::optional<fs::path> Copy; // the old target's bytes, when it existed as a file
    bool Replaced = false;
};

// A new file takes its target's permissions (a file the author shared with a group stays
// shared); a target that did not exist keeps what the system gave the temporary file.
void keepPermissions(const fs::path& target, const fs::path& temporary) {
    std::error_code error;
    const fs::file_status status = fs::status(target, error);
    if (!error && fs::is_regular_file(status))
        fs::permissions(temporary, status.permissions(), error);
}

ReplaceFailure failedAt(const fs::path& file, DiskStep step, std::error_code error) {
    ReplaceFailure failure;
    failure.File = file;
    failure.Step = step;
    failure.Error = error;
    return failure;
}

} // namespace

std::optional<ReplaceFailure> replaceFiles(std::span<const NewFile> files,
                                           const ReplaceOptions& options) {
    const Disk disk(options.Faults);
    // What can be told before anything is written is refused first: a target the user
    // keeps read-only, a folder where the file should be.
    for (const NewFile& file : files) {
        const fs::path target = resolved(file.Target);
        std::error_code error;
        if (fs::is_directory(target, error))
            return failedAt(target, DiskStep::Open,
                            std::make_error_code(std::errc::is_a_directory));
        if (isMarkedReadOnly(target) || mayNotWrite(target)) {
            ReplaceFailure failure = failedAt(target, DiskStep::Open,
                                              std::make_error_code(std::errc::permission_denied));
            failure.ReadOnly = true;
            return failure;
        }
    }

    std::vector<Step> steps;
    std::error_code ignored;
    // Takes away what this run made beside the targets, and gives the replaced targets
    // back their old bytes; a copy that cannot be put back stays, and is named.
    const auto undo = [&](ReplaceFailure failure) {
        for (Step& step : steps) {
            if (step.Replaced) {
                const fs::path& target = step.Target;
                std::optional<std::error_code> error;
                if (step.Copy) {
                    error = disk.rename(DiskStep::Restore, target, *step.Copy, target);
                } else if (!(error = disk.injected(DiskStep::Restore, target))) {
                    std::error_code removeError;
                    fs::remove(target, removeError);
                    if (removeError)
                        error = removeError;
                }
                if (error) {
                    failure.NotRestored.push_back({target, step.Copy.value_or(fs::path()), *error});
                    continue;
                }
            }
            fs::remove(step.Temporary, ignored);
            if (step.Copy)
                fs::remove(*step.Copy, ignored);
        }
        return failure;
    };

    // Every new file complete before anything else.
    for (const NewFile& file : files) {
        const fs::path target = resolved(file.Target);
        Step& step = steps.emplace_back(Step{target, besideTarget(target, ".tmp-"), {}, false});
        if (const auto failed = disk.write(target, step.Temporary, file.Bytes))
            return undo(failedAt(target, failed->first, failed->second));
        keepPermissions(target, step.Temporary);
    }
    // Then a copy of every target that exists, so that each can be put back.
    for (Step& step : steps) {
        const fs::path& target = step.Target;
        if (!fs::is_regular_file(target, ignored))
            continue; // nothing to keep (a folder there makes the rename fail below)
        const fs::path copy = besideTarget(target, ".old-");
        auto error = disk.injected(DiskStep::Read, target);
        if (!error)
            error = disk.copy(target, copy);
        if (error) {
            fs::remove(copy, ignored);
            return undo(failedAt(target, DiskStep::Read, *error));
        }
        step.Copy = copy;
    }
    // With backups, the old bytes of each existing target go whole to "<target>.bak".
    if (options.KeepBackups) {
        for (const Step& step : steps) {
            if (!step.Copy)
                continue;
            const fs::path backup = backupOf(step.Target);
            const fs::path temporary = besideTarget(backup, ".tmp-");
            std::optional<std::pair<DiskStep, std::error_code>> failed;
            if (auto error = disk.injected(DiskStep::Open, backup))
                failed = {DiskStep::Open, *error};
            else if ((error = disk.injected(DiskStep::Write, backup)))
                failed = {DiskStep::Write, *error};
            else if ((error = disk.copy(*step.Copy, temporary)))
                failed = {DiskStep::Write, *error};
            else if ((error = disk.rename(DiskStep::Commit, backup, temporary, backup)))
                failed = {DiskStep::Commit, *error};
            if (failed) {
                fs::remove(temporary, ignored);
                return undo(failedAt(backup, failed->first, failed->second));
            }
        }
    }
    // Then the renames, back to back.
    for (Step& step : steps) {
        if (const auto error =
                disk.rename(DiskStep::Commit, step.Target, step.Temporary, step.Target))
            return undo(failedAt(step.Target, DiskStep::Commit, *error));
        step.Replaced = true;
    }
    for (const Step& step : steps)
        if (step.Copy)
            fs::remove(*step.Copy, ignored);
    return std::nullopt;
}

} // namespace quillmark::files
