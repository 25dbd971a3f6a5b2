#include "files/ReplaceFiles.h"

#include <cerrno>
#include <fstream>
#include <string>
#include <unistd.h>

namespace quillmark::files {

bool isMarkedReadOnly(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    constexpr auto anyWrite = std::filesystem::perms::owner_write |
                              std::filesystem::perms::group_write |
                              std::filesystem::perms::others_write;
    return !error && std::filesystem::is_regular_file(status) &&
           (status.permissions() & anyWrite) == std::filesystem::perms::none;
}
namespace {

namespace fs = std::filesystem;

// ".SCRIPT.DAT.tmp-1234" beside SCRIPT.DAT: hidden, and this run's own.
fs::path besideTarget(const fs::path& target, const char* kind) {
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on `"." + std::string&&`
    // in optimised builds.
    std::string name = ".";
    name += target.filename().string();
    name += kind;
    name += std::to_string(getpid());
    return target.parent_path() / name;
}

// The system's reason for the last failed stream operation.
std::error_code lastError() {
    return std::error_code(errno != 0 ? errno : EIO, std::generic_category());
}

std::optional<std::error_code> writeWhole(const fs::path& path,
                                          std::span<const std::uint8_t> bytes) {
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    if (out)
        out.flush();
    if (!out)
        return lastError();
    out.close();
    if (!out)
        return lastError();
    return std::nullopt;
}

struct Step {
    const NewFile* File = nullptr;
    fs::path Temporary;
    std::optional<fs::path> Copy; // the old target's bytes, when it existed as a file
    bool Replaced = false;
};

} // namespace

std::optional<ReplaceFailure> replaceFiles(std::span<const NewFile> files) {
    std::vector<Step> steps;
    std::error_code ignored;
    // Takes away what this run made beside the targets, and gives the replaced targets
    // back their old bytes; a copy that cannot be put back stays, and is named.
    const auto undo = [&](ReplaceFailure failure) {
        for (Step& step : steps) {
            if (step.Replaced) {
                std::error_code error;
                if (step.Copy)
                    fs::rename(*step.Copy, step.File->Target, error);
                else
                    fs::remove(step.File->Target, error);
                if (error) {
                    failure.NotRestored.push_back(
                        {step.File->Target, step.Copy.value_or(fs::path()), error});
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
        Step& step = steps.emplace_back(Step{&file, besideTarget(file.Target, ".tmp-"), {}, false});
        if (const auto error = writeWhole(step.Temporary, file.Bytes))
            return undo({file.Target, *error, {}});
    }
    // Then a copy of every target that exists, so that each can be put back.
    for (Step& step : steps) {
        std::error_code error;
        if (!fs::is_regular_file(step.File->Target, error))
            continue; // nothing to keep (a folder there makes the rename fail below)
        const fs::path copy = besideTarget(step.File->Target, ".old-");
        fs::copy_file(step.File->Target, copy, fs::copy_options::overwrite_existing, error);
        if (error) {
            fs::remove(copy, ignored);
            return undo({step.File->Target, error, {}});
        }
        step.Copy = copy;
    }
    // Then the renames, back to back.
    for (Step& step : steps) {
        std::error_code error;
        fs::rename(step.Temporary, step.File->Target, error);
        if (error)
            return undo({step.File->Target, error, {}});
        step.Replaced = true;
    }
    for (const Step& step : steps)
        if (step.Copy)
            fs::remove(*step.Copy, ignored);
    return std::nullopt;
}

} // namespace quillmark::files
