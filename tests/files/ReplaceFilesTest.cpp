// Files replaced together, all or nothing: when one target cannot be replaced, those
// already replaced get their old bytes back, and nothing this run made stays behind.

#include "files/ReplaceFiles.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace quillmark::files {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A folder of its own for each test, removed with everything in it.
class Folder {
public:
    Folder() {
        std::random_device random;
        path_ = fs::temp_directory_path() / ("quillmark-replace-" + std::to_string(random()));
        fs::create_directories(path_);
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    fs::path operator/(const std::string& name) const { return path_ / name; }
    // The names in the folder, sorted.
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(path_))
            found.insert(entry.path().filename().string());
        return found;
    }

private:
    fs::path path_;
};

void write(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::optional<Bytes> read(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), {});
}

TEST(ReplaceFiles, ReplacesEveryTargetOrNone) {
    const Bytes oldScript = {'o', 'l', 'd', 1}, newScript = {'n', 'e', 'w', 2, 3};
    const Bytes oldLanguage = {'O', 'L', 'D'}, newLanguage = {'N', 'E', 'W', 0};
    enum class Second { OldFile, NonEmptyFolder, InMissingFolder };
    struct Case {
        std::string name;
        bool firstExists;
        Second second;
        bool replaced;
    };
    const std::vector<Case> cases = {
        {"both files there", true, Second::OldFile, true},
        {"the first new, the second there", false, Second::OldFile, true},
        {"the second target a folder holding a file", true, Second::NonEmptyFolder, false},
        {"the second target a folder, the first new", false, Second::NonEmptyFolder, false},
        {"the second target in a missing folder", true, Second::InMissingFolder, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        const fs::path script = folder / "SCRIPT.DAT";
        fs::path language = folder / "ENGLISH.DAT";
        if (c.firstExists)
            write(script, oldScript);
        switch (c.second) {
        case Second::OldFile:
            write(language, oldLanguage);
            break;
        case Second::NonEmptyFolder:
            fs::create_directory(language);
            write(language / "inside", oldLanguage);
            break;
        case Second::InMissingFolder:
            language = folder / "missing" / "ENGLISH.DAT";
            break;
        }
        const std::set<std::string> before = folder.names();

        const NewFile files[] = {{script, newScript}, {language, newLanguage}};
        const auto failure = replaceFiles(files);

        if (c.replaced) {
            EXPECT_FALSE(failure);
            EXPECT_EQ(read(script), newScript);
            EXPECT_EQ(read(language), newLanguage);
        } else {
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->File, language);
            EXPECT_TRUE(failure->Error) << "the system's reason is given";
            EXPECT_TRUE(failure->NotRestored.empty());
            EXPECT_EQ(read(script), c.firstExists ? std::optional(oldScript) : std::nullopt);
            if (c.second == Second::NonEmptyFolder) {
                EXPECT_EQ(read(language / "inside"), oldLanguage);
            }
        }
        // No temporary file or copy left: the folder holds what it held, and the targets.
        std::set<std::string> expected = before;
        if (c.replaced)
            expected.insert({"SCRIPT.DAT", "ENGLISH.DAT"});
        EXPECT_EQ(folder.names(), expected);
    }
}

// With backups, each existing target's old bytes end in "<target>.bak", replacing an
// older backup; a target that did not exist gets none.
TEST(ReplaceFiles, KeepsTheOldBytesOfEachExistingTargetAsItsBackup) {
    Folder folder;
    const fs::path script = folder / "SCRIPT.DAT", language = folder / "ENGLISH.DAT";
    write(script, {'o', 'l', 'd'});
    write(backupOf(script), {'o', 'l', 'd', 'e', 'r'});
    const Bytes newScript = {'n', 'e', 'w'}, newLanguage = {'N'};
    const NewFile files[] = {{script, newScript}, {language, newLanguage}};

    EXPECT_FALSE(replaceFiles(files, {.KeepBackups = true}));

    EXPECT_EQ(read(script), newScript);
    EXPECT_EQ(read(backupOf(script)), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(folder.names(),
              (std::set<std::string>{"SCRIPT.DAT", "SCRIPT.DAT.bak", "ENGLISH.DAT"}));
}

// What can be told before anything is written stops the run there: no temporary file, no
// backup, every target as it was.
TEST(ReplaceFiles, RefusesAReadOnlyTargetOrAFolderBeforeWritingAnything) {
    struct Case {
        std::string name;
        bool folderInTheWay; // else the second target is marked read-only
    };
    for (const Case& c : {Case{"read-only", false}, Case{"a folder", true}}) {
        SCOPED_TRACE(c.name);
        Folder folder;
        const fs::path script = folder / "SCRIPT.DAT", language = folder / "ENGLISH.DAT";
        write(script, {'o'});
        if (c.folderInTheWay) {
            fs::create_directory(language);
        } else {
            write(language, {'O'});
            fs::permissions(language, fs::perms::owner_read | fs::perms::group_read);
        }
        const std::set<std::string> before = folder.names();
        const Bytes bytes = {'n'};
        const NewFile files[] = {{script, bytes}, {language, bytes}};

        const auto failure = replaceFiles(files, {.KeepBackups = true});

        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->File, language);
        EXPECT_EQ(failure->ReadOnly, !c.folderInTheWay);
        EXPECT_EQ(read(script), Bytes{'o'});
        EXPECT_EQ(folder.names(), before);
        fs::permissions(language, fs::perms::owner_all);
    }
}

#ifndef _WIN32
// A target that is a symbolic link: the file it points at gets the new bytes, the link
// stays a link; and the new file keeps the permissions the old one had.
TEST(ReplaceFiles, WritesThroughALinkAndKeepsTheFilesPermissions) {
    Folder folder;
    const fs::path file = folder / "real.DAT", link = folder / "SCRIPT.DAT";
    write(file, {'o'});
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::group_write);
    fs::create_symlink("real.DAT", link);
    const Bytes bytes = {'n', 'e', 'w'};
    const NewFile files[] = {{link, bytes}};

    EXPECT_FALSE(replaceFiles(files));

    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read(file), bytes);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                  fs::perms::group_read | fs::perms::group_write);
    EXPECT_EQ(folder.names(), (std::set<std::string>{"SCRIPT.DAT", "real.DAT"}));
}
#endif

} // namespace
} // namespace quillmark::files
