// The one rule by which the command line and the window find the files a source names:
// without regard to case, the exact name first, else the first in name order; and the
// plugin folders' one order.

#include "files/FileNames.h"

#include "files/PluginFiles.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace quillmark::files {
namespace {
namespace fs = std::filesystem;

class FileNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("quillmark-files-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    void write(const fs::path& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }
    fs::path root;
};

TEST_F(FileNamesTest, TheExactNameWinsElseTheFirstInNameOrder) {
    // A disk that tells case apart may hold a name in several cases (not Windows).
    write("english.txt", "a");
    write("English.txt", "b");
    write("ENGLISH.txt", "c");
    if (fs::equivalent(root / "english.txt", root / "ENGLISH.txt"))
        GTEST_SKIP() << "the file system ignores case";
    const struct {
        std::string_view asked;
        std::string_view found;
    } cases[] = {
        {"English.txt", "English.txt"}, // exact
        {"english.txt", "english.txt"}, // exact
        {"ENGLISH.TXT", "ENGLISH.txt"}, // none exact: the first in name order
        {"eNgLiSh.TxT", "ENGLISH.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.asked));
        const auto found = findIgnoringCase(root, c.asked);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->filename().string(), c.found);
    }
    EXPECT_FALSE(findIgnoringCase(root, "FRENCH.TXT").has_value());
}

// A new name that differs from a file already there only in case would be a second file
// (on a disk that tells case apart); the name of a file that exists, or a name no other
// file spells, is none.
TEST_F(FileNamesTest, ANewNameInAnotherCaseOfAFileThereIsTold) {
    write("Script.dat", "a");
    if (fs::exists(root / "SCRIPT.DAT"))
        GTEST_SKIP() << "this disk does not tell case apart";
    EXPECT_EQ(sameNameInOtherCase(root / "SCRIPT.DAT"), root / "Script.dat");
    EXPECT_EQ(sameNameInOtherCase(root / "Script.dat"), std::nullopt);
    EXPECT_EQ(sameNameInOtherCase(root / "ENGLISH.DAT"), std::nullopt);
}

TEST_F(FileNamesTest, ANameBelowAFolderIsFoundPartByPart) {
    write("Levels/Cave.txt", "x");
    write("levels.txt", "y");
    const struct {
        std::string_view asked;
        std::optional<fs::path> found;
    } cases[] = {
        {"LEVELS\\CAVE.TXT", root / "Levels" / "Cave.txt"},
        {"levels/cave.txt", root / "Levels" / "Cave.txt"},
        {".\\Levels\\\\Cave.txt", root / "Levels" / "Cave.txt"},
        {"Levels", std::nullopt}, // a folder is no file
        {"LEVELS.TXT", root / "levels.txt"},
        {"Levels\\Other.txt", std::nullopt},
        {"Cave.txt\\Levels", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.asked));
        EXPECT_EQ(findBelow(root, c.asked), c.found);
    }
}

// A source's names are Windows-1252 bytes: "Citt\xE0" names the file the disk calls
// "Città", and "\x80" the euro sign.
TEST_F(FileNamesTest, ASourcesNamesAreReadInTheCodePage) {
    write(fs::path(u8"Livelli") / u8"Città €.txt", "x");
    EXPECT_EQ(findBelow(root, "LIVELLI\\Citt\xE0 \x80.TXT"),
              root / fs::path(u8"Livelli") / fs::path(u8"Città €.txt"));
    EXPECT_FALSE(findBelow(root, "Livelli\\Citt\xC3\xA0 \x80.txt").has_value())
        << "UTF-8 bytes in a source are two characters of the code page";
}

// The script's folder and the one above come before the chosen folders, and a plugin's
// file is taken from the first that has it, whatever the case of its name.
TEST_F(FileNamesTest, PluginFilesComeFromTheProjectBeforeTheChosenFolders) {
    write("game/script/SCRIPT.TXT", "");
    write("game/script/plugin_a.SCRIPT", "project");
    write("chosen/Plugin_A.script", "chosen");
    write("chosen/Plugin_B.script", "only chosen");
    const fs::path chosen = root / "chosen";
    const auto folders = pluginFolders(root / "game" / "script" / "SCRIPT.TXT", {&chosen, 1});
    EXPECT_EQ(folders, (std::vector<fs::path>{root / "game" / "script", root / "game", chosen}));
    EXPECT_EQ(pluginScript(folders, "Plugin_A"), "project");
    EXPECT_EQ(pluginScript(folders, "Plugin_B"), "only chosen");
    EXPECT_EQ(pluginScript(folders, "Plugin_C"), std::nullopt);
    EXPECT_EQ(pluginFolders({}, {&chosen, 1}), std::vector<fs::path>{chosen});
}

} // namespace
} // namespace quillmark::files
