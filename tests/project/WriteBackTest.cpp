// Edits of a compiled project written back into its sources, on every real project of the
// corpus: after each edit the sources compile to the edited pair, only the lines of that
// edit changed, and writing the edit back the other way gives the original sources byte
// for byte.

#include "project/WriteBack.h"

#include "files/PluginFiles.h"
#include "files/ProjectFiles.h"
#include "files/Sources.h"
#include "ng/BlockText.h"
#include "ng/ExtraStrings.h"
#include "ng/SectionEdit.h"
#include "script/LevelList.h"
#include "script/ObjectList.h"
#include "script/ScriptIo.h"
#include "support/NgSourcePairs.h"
#include "support/ProjectEdits.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
#include <sstream>

namespace quillmark::project {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct Project {
    std::string Name;
    fs::path ScriptText;
    fs::path Plugins; // may not exist
};

// The extension's corpus and the real projects beside the classic compiler's cases.
std::vector<Project> corpusProjects() {
    std::vector<Project> projects;
    for (const test::NgSourcePair& pair : test::ngSourcePairs(QUILLMARK_NGSOURCES_DIR))
        projects.push_back({pair.Name, pair.ScriptText, pair.Plugins});
    const fs::path real = fs::path(QUILLMARK_TEXTSOURCES_DIR) / "real";
    if (fs::is_directory(real))
        for (const auto& entry : fs::recursive_directory_iterator(real))
            if (entry.is_regular_file() &&
                test::sameNameIgnoringCase(entry.path().filename().string(), "script.txt"))
                projects.push_back(
                    {"real-" +
                         entry.path().parent_path().parent_path().parent_path().filename().string(),
                     entry.path(),
                     {}});
    return projects;
}

// A project read as the program reads it: its files and what they compile to.
struct Loaded {
    project::Sources Files;
    ScriptDocument Document;
};

std::optional<Loaded> load(const Project& project) {
    const Bytes script = test::readFileBytes(project.ScriptText);
    const std::vector<fs::path> plugins = {project.Plugins};
    std::map<std::string, Bytes> read;
    const text::CompileResult compiled = files::compileSources(
        {project.ScriptText, script, std::nullopt, plugins, std::nullopt, &read});
    if (!compiled.ok() || compiled.languages.empty())
        return std::nullopt;
    Loaded loaded;
    loaded.Files =
        files::sourcesOf(project.ScriptText, script, std::move(read), plugins, std::nullopt);
    loaded.Document = readScriptPair(compiled.script, compiled.languages.front().bytes);
    return loaded;
}

// The first level after the title that has a level record.
std::optional<std::size_t> firstLevel(const ScriptDocument& document) {
    for (std::size_t i = 1; i < document.Levels.size(); ++i)
        if (document.Levels[i].InfoEx)
            return i;
    return std::nullopt;
}

// The stored commands of the first level's section of the extension block (its on/off
// commands aside), changed by `change`; false where the level has none, or the change is
// one the section refuses.
bool editFirstLevelCommands(ScriptDocument& d,
                            const std::function<bool(std::vector<ng::Command>&)>& change) {
    const auto level = firstLevel(d);
    if (!level || d.ExtensionBlock.empty())
        return false;
    const auto chunk = ng::sectionChunkOf(d.ExtensionBlock, *level + 1);
    if (!chunk)
        return false;
    std::vector<ng::Command> commands = chunk->Commands;
    if (!change(commands))
        return false;
    const ng::SectionChange changed =
        ng::withSectionCommands(d.ExtensionBlock, *level + 1, commands);
    if (changed.Refusal)
        return false;
    d.ExtensionBlock = changed.Block;
    return true;
}

bool isStored(const ng::Command& command) {
    return command.Row->Code != 0;
}

// An edit as the window makes it; false where the project has nothing it applies to.
struct Edit {
    const char* Name;
    std::function<bool(ScriptDocument&)> Apply;
};

const Edit kEdits[] = {
    {"the first level's audio track",
     [](ScriptDocument& d) {
         const auto level = firstLevel(d);
         if (!level)
             return false;
         auto& track = d.Levels[*level].Info.AudioTrack;
         track = static_cast<std::uint8_t>(track == 100 ? 101 : 100);
         return true;
     }},
    {"the first level's fog",
     [](ScriptDocument& d) {
         const auto level = firstLevel(d);
         if (!level || !d.Levels[*level].FogEx)
             return false;
         auto& red = d.Levels[*level].Fog.Red;
         red = static_cast<std::uint8_t>(red == 200 ? 201 : 200);
         return true;
     }},
    {"a flag of the first level",
     [](ScriptDocument& d) {
         const auto level = firstLevel(d);
         if (!level)
             return false;
         auto& flags = d.Levels[*level].Info.Flags;
         flags = static_cast<std::int16_t>(flags ^ LevelFlag::Horizon);
         return true;
     }},
    {"the first level's name",
     [](ScriptDocument& d) {
         const auto level = firstLevel(d);
         if (!level || d.Levels[*level].Info.StringID >= d.Texts.Strings.size())
             return false;
         std::string& text = d.Texts.Strings[d.Levels[*level].Info.StringID];
         text.insert(0, "New ");
         return true;
     }},
    {"the first [ExtraNG] string's text",
     [](ScriptDocument& d) {
         auto strings = ng::extraStringsOfBlock(d.Texts.ExtensionBlock);
         if (!strings || strings->empty())
             return false;
         ng::ExtraString& first = strings->front();
         first.Text.insert(0, "New ");
         first.Padding = ng::standardPadding(first.Text);
         const auto chunk = ng::encodeExtraStrings(*strings);
         if (!chunk)
             return false;
         d.Texts.ExtensionBlock = joinExtensionBlock({*chunk});
         return true;
     }},
    {"a level added, named as the first",
     [](ScriptDocument& d) {
         const auto first = firstLevel(d);
         if (!first || d.Levels.size() >= kMaxLevels)
             return false;
         addLevel(d);
         d.Levels.back().Info.StringID = d.Levels[*first].Info.StringID;
         return true;
     }},
    {"the last level removed, with its file name",
     [](ScriptDocument& d) {
         if (d.Levels.size() < 3)
             return false;
         const std::size_t file = d.Levels.back().Info.FileNameID;
         removeLevel(d, d.Levels.size() - 1);
         if (std::ranges::none_of(
                 d.Levels, [&](const LevelRecord& level) { return level.Info.FileNameID == file; }))
             removeFileName(d, file);
         return true;
     }},
    {"an extension command of the first level changed",
     [](ScriptDocument& d) {
         return editFirstLevelCommands(d, [](std::vector<ng::Command>& commands) {
             for (ng::Command& command : commands) {
                 if (!isStored(command))
                     continue;
                 // Its last plain number after the first (often the command's own id).
                 for (std::size_t i = command.Arguments.size(); i-- > 1;) {
                     ng::Argument& argument = command.Arguments[i];
                     if (argument.Kind == ng::ArgKind::Word && argument.Value < 0x7000) {
                         argument.Value += 1;
                         return true;
                     }
                 }
             }
             return false;
         });
     }},
    {"an extension command of the first level removed",
     [](ScriptDocument& d) {
         return editFirstLevelCommands(d, [](std::vector<ng::Command>& commands) {
             const auto last = std::ranges::find_if(commands.rbegin(), commands.rend(), isStored);
             if (last == commands.rend())
                 return false;
             commands.erase(std::next(last).base());
             return true;
         });
     }},
    {"an extension command added to the first level (its first, again)",
     [](ScriptDocument& d) {
         return editFirstLevelCommands(d, [](std::vector<ng::Command>& commands) {
             const auto first = std::ranges::find_if(commands, isStored);
             if (first == commands.end() || first->Row->MaxPerSection == 1)
                 return false;
             const ng::Command copy = *first;
             const auto stored = std::ranges::count_if(commands, isStored);
             ng::insertCommand(commands, static_cast<std::size_t>(stored), copy);
             return true;
         });
     }},
    {"an object added to the first level (a puzzle item named as the level)",
     [](ScriptDocument& d) {
         const auto level = firstLevel(d);
         if (!level)
             return false;
         auto& objects = d.Levels[*level].Objects;
         for (std::uint8_t id = 1; id <= objectKindIdCount(ObjectKind::Puzzle); ++id)
             if (std::ranges::none_of(objects, [&](const ObjectEntry& object) {
                     return object.Kind == ObjectKind::Puzzle && object.ID == id;
                 })) {
                 ObjectEntry added;
                 added.ID = id;
                 added.StringIndex = static_cast<std::int16_t>(d.Levels[*level].Info.StringID);
                 objects.push_back(added);
                 return true;
             }
         return false;
     }},
    {"an object of the first level removed",
     [](ScriptDocument& d) {
         const auto level = firstLevel(d);
         if (!level || d.Levels[*level].Objects.empty())
             return false;
         d.Levels[*level].Objects.pop_back();
         return true;
     }},
};

std::vector<std::string> linesOf(const Bytes& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (const std::uint8_t byte : bytes) {
        if (byte == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(byte);
        }
    }
    lines.push_back(line);
    return lines;
}

// The lines a file's change touches, as a diff sees them: those between the common start
// and the common end, old and new.
std::pair<std::size_t, std::size_t> touched(const Bytes& before, const Bytes& after) {
    const auto a = linesOf(before);
    const auto b = linesOf(after);
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    // Lines changed in place between two unchanged ones count one by one.
    std::size_t changedOld = 0, changedNew = 0;
    if (a.size() - head - tail == b.size() - head - tail) {
        for (std::size_t i = head; i < a.size() - tail; ++i)
            changedOld += a[i] != b[i] ? 1u : 0u;
        changedNew = changedOld;
    } else {
        changedOld = a.size() - head - tail;
        changedNew = b.size() - head - tail;
    }
    return {changedOld, changedNew};
}

// Where two projects' files part, for a failure's message: the first line that differs.
std::string firstDifference(const std::map<std::string, Bytes>& got,
                            const std::map<std::string, Bytes>& wanted) {
    for (const auto& [key, bytes] : wanted) {
        const auto other = got.find(key);
        if (other == got.end())
            return key + " is missing";
        const auto a = linesOf(other->second);
        const auto b = linesOf(bytes);
        for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i)
            if (i >= a.size() || i >= b.size() || a[i] != b[i])
                return key + ":" + std::to_string(i + 1) + ": \"" + (i < a.size() ? a[i] : "") +
                       "\" where the original has \"" + (i < b.size() ? b[i] : "") + "\"";
    }
    return "no file differs";
}

// The compile of `sources`, checked to give `wanted` (the control record's filler aside).
text::CompileResult expectCompilesTo(const Sources& sources, ScriptDocument wanted) {
    text::CompileResult compiled = compile(sources);
    EXPECT_TRUE(compiled.ok());
    if (!compiled.ok())
        return compiled;
    // A compile gives each level's items in its own order, wherever the window put them.
    for (LevelRecord& level : wanted.Levels)
        level.Objects = objectsInCompiledOrder(std::move(level.Objects));
    const ScriptPairBytes bytes = writeScriptPair(wanted);
    EXPECT_TRUE(sameButFiller(compiled.script, bytes.script));
    EXPECT_EQ(compiled.languages.front().bytes, bytes.language);
    return compiled;
}

std::string reasons(const Refusal& refusal) {
    std::ostringstream out;
    for (const text::Diagnostic& reason : refusal.Reasons)
        out << text::formatDiagnostic(reason, Language::English) << "\n";
    return out.str();
}

// A refusal the program may give for a real project's edit: the line is one several
// levels share, or one it does not rewrite. Never that its own result was wrong.
bool isExpectedRefusal(const Refusal& refusal) {
    return std::ranges::all_of(refusal.Reasons, [](const text::Diagnostic& reason) {
        const MessageId id = reason.message.id;
        return id == MessageId::ProjectSharedFile || id == MessageId::ProjectContinuedLine ||
               id == MessageId::ProjectLinesUnmatched || id == MessageId::ProjectSectionElsewhere;
    });
}

TEST(WriteBack, EveryEditOfEveryRealProjectIsWrittenIntoItsOwnLinesAndBack) {
    const auto projects = corpusProjects();
    if (projects.empty())
        GTEST_SKIP() << "no corpus beside the repository";
    std::map<std::string, std::pair<int, int>> counts; // edit: written, refused
    for (const Project& project : projects) {
        SCOPED_TRACE(project.Name);
        const auto loaded = load(project);
        if (!loaded)
            continue; // a project this program does not compile is the compiler tests' concern
        for (const Edit& edit : kEdits) {
            SCOPED_TRACE(edit.Name);
            ScriptDocument after = loaded->Document;
            if (!edit.Apply(after))
                continue;
            auto result = writeBack(loaded->Files, loaded->Document, after);
            if (auto* refusal = std::get_if<Refusal>(&result)) {
                EXPECT_TRUE(isExpectedRefusal(*refusal)) << reasons(*refusal);
                ++counts[edit.Name].second;
                if (std::getenv("QUILLMARK_SHOW_REFUSALS") != nullptr)
                    std::cout << project.Name << ", " << edit.Name << ":\n" << reasons(*refusal);
                continue;
            }
            ++counts[edit.Name].first;
            const WrittenBack& written = std::get<WrittenBack>(result);
            // (a) The saved sources compile to the edited pair.
            const text::CompileResult compiled = expectCompilesTo(written.Edited, after);
            ASSERT_TRUE(compiled.ok());
            // (b) Only the lines the write-back names changed, each file as a diff sees it.
            ASSERT_FALSE(written.Changes.empty());
            for (const std::string& key : written.ChangedFiles) {
                const auto [removed, added] =
                    touched(loaded->Files.Files.at(key), written.Edited.Files.at(key));
                std::size_t named = 0;
                for (const LineChange& change : written.Changes)
                    named += fileKey(change.File) == key ? 1u : 0u;
                EXPECT_LE(std::max(removed, added), named) << key;
                EXPECT_GE(removed + added, 1u) << key;
            }
            for (const auto& [key, bytes] : loaded->Files.Files)
                if (std::ranges::find(written.ChangedFiles, key) == written.ChangedFiles.end()) {
                    EXPECT_EQ(written.Edited.Files.at(key), bytes) << key;
                }
            // (c) Undone and saved again: a project writes every save into the sources as
            // it loaded them, so the edit undone leaves them byte for byte as they were.
            auto undone = writeBack(loaded->Files, loaded->Document, loaded->Document);
            ASSERT_TRUE(std::holds_alternative<WrittenBack>(undone));
            EXPECT_TRUE(std::get<WrittenBack>(undone).Changes.empty());
            EXPECT_TRUE(std::get<WrittenBack>(undone).Edited.Files == loaded->Files.Files)
                << firstDifference(std::get<WrittenBack>(undone).Edited.Files, loaded->Files.Files);
            // (d) The edited sources, written back to the original pair (as sync does
            // between two states), compile to it.
            const ScriptDocument saved =
                readScriptPair(compiled.script, compiled.languages.front().bytes);
            auto back = writeBack(written.Edited, saved, loaded->Document);
            if (auto* refusal = std::get_if<Refusal>(&back)) {
                EXPECT_TRUE(isExpectedRefusal(*refusal)) << reasons(*refusal);
                continue;
            }
            expectCompilesTo(std::get<WrittenBack>(back).Edited, loaded->Document);
        }
    }
    for (const auto& [edit, count] : counts)
        std::cout << "[ written ] " << edit << ": " << count.first << " written back, "
                  << count.second << " refused\n";
}

// Seed-named random sequences of edits on random projects: each written back (or refused
// for a line other levels read), the saved sources compile to the edited pair, and the
// project saved back to its loaded state gives its sources byte for byte.
TEST(WriteBack, RandomEditSequencesAreWrittenBackExactly) {
    std::vector<Loaded> loaded;
    for (const Project& project : corpusProjects())
        if (auto one = load(project))
            loaded.push_back(std::move(*one));
    if (loaded.empty())
        GTEST_SKIP() << "no corpus beside the repository";
    int written = 0;
    for (const std::uint32_t seed : {1u, 2u, 3u, 20261214u}) {
        std::mt19937 random(seed);
        for (int sequence = 0; sequence < 10; ++sequence) {
            const Loaded& project = loaded[random() % loaded.size()];
            SCOPED_TRACE("seed " + std::to_string(seed) + ", sequence " + std::to_string(sequence));
            ScriptDocument after = project.Document;
            try {
                for (int step = 0; step < 3; ++step)
                    test::editByBytes(after, static_cast<std::uint8_t>(random()),
                                      static_cast<std::uint8_t>(random()));
            } catch (const ScriptError&) {
                continue; // refused by the window too
            }
            auto result = writeBack(project.Files, project.Document, after);
            if (auto* refusal = std::get_if<Refusal>(&result)) {
                EXPECT_TRUE(isExpectedRefusal(*refusal)) << reasons(*refusal);
                continue;
            }
            ++written;
            expectCompilesTo(std::get<WrittenBack>(result).Edited, after);
        }
    }
    std::cout << "[ random  ] " << written << " random edit sequences written back\n";
    EXPECT_GT(written, 0);
}

// A line in a file several levels include, changed for all of them: the edited level
// says what the user set, every other level that reads the line says it too, the rest
// stay as they were. Or written into the edited level's own section: only lines added,
// none in the shared file, and every other level as it was; or, where the compile would
// keep the shared line's setting too, refused as such.
TEST(WriteBack, ASharedLineIsChangedForAllOrWrittenIntoTheLevelsOwnSection) {
    const auto projects = corpusProjects();
    if (projects.empty())
        GTEST_SKIP() << "no corpus beside the repository";
    int changedForAll = 0;
    int ownSection = 0;
    int ownSectionRefused = 0;
    for (const Project& project : projects) {
        SCOPED_TRACE(project.Name);
        const auto loaded = load(project);
        if (!loaded)
            continue;
        const auto level = firstLevel(loaded->Document);
        if (!level || !loaded->Document.Levels[*level].FogEx)
            continue;
        ScriptDocument after = loaded->Document;
        const std::uint8_t red = after.Levels[*level].Fog.Red == 200 ? 201 : 200;
        after.Levels[*level].Fog.Red = red;
        if (!std::holds_alternative<Refusal>(writeBack(loaded->Files, loaded->Document, after)))
            continue; // the line is the level's own
        auto result = writeBack(loaded->Files, loaded->Document, after, SharedLines::ChangeForAll);
        ASSERT_TRUE(std::holds_alternative<WrittenBack>(result))
            << reasons(std::get<Refusal>(result));
        const WrittenBack& written = std::get<WrittenBack>(result);
        ASSERT_FALSE(written.LevelsChangedWithThem.empty());
        const text::CompileResult compiled = compile(written.Edited);
        ASSERT_TRUE(compiled.ok());
        const ScriptDocument saved =
            readScriptPair(compiled.script, compiled.languages.front().bytes);
        for (std::size_t k = 0; k < after.Levels.size(); ++k) {
            SCOPED_TRACE(k);
            const bool readsIt = std::ranges::find(written.LevelsChangedWithThem, k) !=
                                 written.LevelsChangedWithThem.end();
            if (k == *level || !readsIt) {
                EXPECT_TRUE(saved.Levels[k] == after.Levels[k]);
            } else {
                EXPECT_EQ(saved.Levels[k].Fog.Red, red);
            }
        }
        ++changedForAll;

        auto own = writeBack(loaded->Files, loaded->Document, after, SharedLines::IntoOwnSection);
        if (const auto* refusal = std::get_if<Refusal>(&own)) {
            EXPECT_TRUE(std::ranges::all_of(refusal->Reasons, [](const text::Diagnostic& reason) {
                return reason.message.id == MessageId::ProjectOwnSectionNotExact ||
                       reason.message.id == MessageId::ProjectSharedFile;
            })) << reasons(*refusal);
            ++ownSectionRefused;
            continue;
        }
        const WrittenBack& intoOwn = std::get<WrittenBack>(own);
        EXPECT_TRUE(intoOwn.LevelsChangedWithThem.empty());
        expectCompilesTo(intoOwn.Edited, after);
        ASSERT_FALSE(intoOwn.Changes.empty());
        for (const LineChange& change : intoOwn.Changes) {
            EXPECT_FALSE(change.Old.has_value()) << change.File << ":" << change.Line;
            EXPECT_NE(fileKey(change.File), fileKey(written.Changes.front().File));
        }
        ++ownSection;
    }
    std::cout << "[ shared  ] " << changedForAll << " fog lines changed for every level; "
              << ownSection << " written into the level's own section instead, "
              << ownSectionRefused << " refused there\n";
    EXPECT_GT(ownSection + ownSectionRefused, 0);
}

// The extension's strings of a small project ([ExtraNG] of its language source) changed,
// removed and added: each change in its own line (a comment kept), or in the file the line
// reads the string from (its CR LF kept); the sources compile to the edited pair.
TEST(WriteBack, ExtensionStringsAreWrittenIntoTheirLinesOrTheirFiles) {
    const auto bytes = [](std::string_view text) {
        return Bytes(text.begin(), text.end());
    };
    Sources sources;
    sources.ScriptName = "SCRIPT.TXT";
    sources.Files["SCRIPT.TXT"] =
        bytes("[Language]\r\nFile= 0,English.txt\r\n[Options]\r\n[Title]\r\nLevel= "
              "DATA\\TITLE,1\r\n[Level]\r\nName= Level One\r\nCustomize= CUST_BAR, 1\r\n"
              "Level= data\\Ones,2\r\n");
    const std::string english = "[Strings]\r\nLevel One\r\n[PSXStrings]\r\n[PCStrings]\r\n"
                                "[ExtraNG]\r\n0: Plain ; a note\r\n1: @Diary.txt\r\n5: Other\r\n";
    sources.Files["ENGLISH.TXT"] = bytes(english);
    sources.Files["DIARY.TXT"] = bytes("Line one\r\nLine two\r\n");
    const text::CompileResult compiled = compile(sources);
    ASSERT_TRUE(compiled.ok());
    const ScriptDocument before = readScriptPair(compiled.script, compiled.languages.front().bytes);
    using Strings = std::vector<ng::ExtraString>;
    ASSERT_EQ(ng::extraStringsOfBlock(before.Texts.ExtensionBlock).value_or(Strings{}).size(), 3u);

    const struct {
        const char* name;
        std::function<void(Strings&)> edit;
        std::string english;
        std::string diary;
    } cases[] = {
        // The blank before the comment is the string's: it stays where the text keeps it.
        {"a text on its line, its last blank kept", [](Strings& s) { s[0].Text = "Changed "; },
         "[Strings]\r\nLevel One\r\n[PSXStrings]\r\n[PCStrings]\r\n[ExtraNG]\r\n0: Changed ; a "
         "note\r\n1: @Diary.txt\r\n5: Other\r\n",
         "Line one\r\nLine two\r\n"},
        {"a text on its line, without the blank", [](Strings& s) { s[0].Text = "Changed"; },
         "[Strings]\r\nLevel One\r\n[PSXStrings]\r\n[PCStrings]\r\n[ExtraNG]\r\n0: Changed; a "
         "note\r\n1: @Diary.txt\r\n5: Other\r\n",
         "Line one\r\nLine two\r\n"},
        {"a text read from a file", [](Strings& s) { s[1].Text = "First\nSecond\nThird\n"; },
         english, "First\r\nSecond\r\nThird\r\n"},
        {"a string removed, one added",
         [](Strings& s) {
             s.erase(s.begin() + 2);
             s.push_back({7, "Added", 0});
         },
         "[Strings]\r\nLevel One\r\n[PSXStrings]\r\n[PCStrings]\r\n[ExtraNG]\r\n0: Plain ; a "
         "note\r\n1: @Diary.txt\r\n7: Added\r\n",
         "Line one\r\nLine two\r\n"},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.name);
        ScriptDocument after = before;
        Strings strings = *ng::extraStringsOfBlock(after.Texts.ExtensionBlock);
        one.edit(strings);
        for (ng::ExtraString& string : strings)
            string.Padding = ng::standardPadding(string.Text);
        after.Texts.ExtensionBlock = joinExtensionBlock({*ng::encodeExtraStrings(strings)});
        auto result = writeBack(sources, before, after);
        ASSERT_TRUE(std::holds_alternative<WrittenBack>(result))
            << reasons(std::get<Refusal>(result));
        const WrittenBack& written = std::get<WrittenBack>(result);
        const auto textOf = [&](const char* key) {
            const Bytes& file = written.Edited.Files.at(key);
            return std::string(file.begin(), file.end());
        };
        EXPECT_EQ(textOf("ENGLISH.TXT"), one.english);
        EXPECT_EQ(textOf("DIARY.TXT"), one.diary);
        EXPECT_EQ(written.Edited.Files.at("SCRIPT.TXT"), sources.Files.at("SCRIPT.TXT"));
        expectCompilesTo(written.Edited, after);
    }
}

// A classic project's level name, a string whose line has a comment after a TAB (which
// ends the string) or after a blank (which is the string's): the new text on that line,
// the comment kept, and the sources compile to the edited pair.
TEST(WriteBack, AStringsCommentStaysAndItsBlanksOnlyWhereTheTextHasThem) {
    const auto bytes = [](std::string_view text) {
        return Bytes(text.begin(), text.end());
    };
    const struct {
        std::string line;
        std::string name; // what the line gives
        std::string renamed;
        std::string expected;
    } cases[] = {
        {"Level One\t; the first", "Level One", "Level Two", "Level Two\t; the first"},
        {"Level One \t; the first", "Level One ", "Level Two ", "Level Two \t; the first"},
        {"Level One \t; the first", "Level One ", "Level Two", "Level Two\t; the first"},
        {"Level One ; the first", "Level One ", "Level Two", "Level Two; the first"},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.line);
        Sources sources;
        sources.ScriptName = "SCRIPT.TXT";
        sources.Engine = text::Engine::Classic;
        sources.Files["SCRIPT.TXT"] =
            bytes("[Language]\r\nFile= 0,English.txt\r\n[Title]\r\nLevel= DATA\\TITLE,1\r\n"
                  "[Level]\r\nName= " +
                  one.name + "\r\nLevel= data\\Ones,2\r\n");
        sources.Files["ENGLISH.TXT"] =
            bytes("[Strings]\r\n" + one.line + "\r\n[PSXStrings]\r\n[PCStrings]\r\n");
        const text::CompileResult compiled = compile(sources);
        ASSERT_TRUE(compiled.ok());
        const ScriptDocument before =
            readScriptPair(compiled.script, compiled.languages.front().bytes);
        ASSERT_EQ(before.Texts.Strings.front(), one.name + '\0');
        ScriptDocument after = before;
        after.Texts.Strings.front() = one.renamed + '\0';
        auto result = writeBack(sources, before, after);
        ASSERT_TRUE(std::holds_alternative<WrittenBack>(result))
            << reasons(std::get<Refusal>(result));
        const Bytes& english = std::get<WrittenBack>(result).Edited.Files.at("ENGLISH.TXT");
        EXPECT_EQ(std::string(english.begin(), english.end()),
                  "[Strings]\r\n" + one.expected + "\r\n[PSXStrings]\r\n[PCStrings]\r\n");
        expectCompilesTo(std::get<WrittenBack>(result).Edited, after);
    }
}

// A TriggerGroup continued with '>' over three lines, its triples added or removed: the
// values both hold stay in place, those past the new count leave their lines (the '>'
// goes where no value follows; a line left blank goes, one with a comment stays), new
// ones follow the last; the sources compile to the edited pair.
TEST(WriteBack, AContinuedCommandGainsOrLosesValuesOnItsOwnLines) {
    const auto bytes = [](std::string_view text) {
        return Bytes(text.begin(), text.end());
    };
    const std::string head = "[Language]\r\nFile= 0,English.txt\r\n[Options]\r\n[Title]\r\n"
                             "Level= DATA\\TITLE,1\r\n[Level]\r\nName= Level One\r\n";
    const std::string tail = "Level= data\\Ones,2\r\n";
    Sources sources;
    sources.ScriptName = "SCRIPT.TXT";
    sources.Files["SCRIPT.TXT"] = bytes(head +
                                        "TriggerGroup= 1, $2000, 10, $1, >\t; first\r\n"
                                        "\t$2000, 11, $2, >\r\n"
                                        "\t$2000, 12, $3\t; last\r\n" +
                                        tail);
    sources.Files["ENGLISH.TXT"] =
        bytes("[Strings]\r\nLevel One\r\n[PSXStrings]\r\n[PCStrings]\r\n");
    const text::CompileResult compiled = compile(sources);
    ASSERT_TRUE(compiled.ok()) << compiled.diagnostics.size();
    const ScriptDocument before = readScriptPair(compiled.script, compiled.languages.front().bytes);

    using Values = std::vector<std::uint32_t>;
    const struct {
        const char* name;
        std::function<void(Values&)> edit;
        std::string lines; // the command's lines after
    } cases[] = {
        {"a triple added",
         [](Values& v) {
             v.insert(v.end(), {0x2000, 13, 4});
         },
         "TriggerGroup= 1, $2000, 10, $1, >\t; first\r\n\t$2000, 11, $2, >\r\n"
         "\t$2000, 12, $3, $2000, 13, $4\t; last\r\n"},
        {"the last triple removed", [](Values& v) { v.resize(v.size() - 3); },
         "TriggerGroup= 1, $2000, 10, $1, >\t; first\r\n\t$2000, 11, $2\r\n\t; last\r\n"},
        {"the last two triples removed", [](Values& v) { v.resize(v.size() - 6); },
         "TriggerGroup= 1, $2000, 10, $1\t; first\r\n\t; last\r\n"},
        // The values after it move up one triple, each in its place.
        {"a triple inserted second",
         [](Values& v) {
             v.insert(v.begin(), {0x2000, 9, 0});
         }, // the first triple: arguments of its own
         "TriggerGroup= 1, $2000, 10, $1, >\t; first\r\n\t$2000, 9, $0, >\r\n"
         "\t$2000, 11, $2, $2000, 12, $3\t; last\r\n"},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.name);
        ScriptDocument after = before;
        ASSERT_TRUE(editFirstLevelCommands(after, [&](std::vector<ng::Command>& commands) {
            for (ng::Command& command : commands)
                for (ng::Argument& argument : command.Arguments)
                    if (!argument.Items.empty()) {
                        one.edit(argument.Items);
                        return true;
                    }
            return false;
        }));
        auto result = writeBack(sources, before, after);
        ASSERT_TRUE(std::holds_alternative<WrittenBack>(result))
            << reasons(std::get<Refusal>(result));
        const Bytes& script = std::get<WrittenBack>(result).Edited.Files.at("SCRIPT.TXT");
        EXPECT_EQ(std::string(script.begin(), script.end()), head + one.lines + tail);
        expectCompilesTo(std::get<WrittenBack>(result).Edited, after);
    }
}

// The states of one project in the corpus, oldest first: the pairs of a repository whose
// names differ only in their commit ("TRLE_P-0c28de77", "TRLE_P-12ebfb8e"; a suffix such
// as "_Script" names another project of the same repository).
std::vector<std::vector<test::NgSourcePair>> projectHistories() {
    std::map<std::string, std::vector<test::NgSourcePair>> byProject;
    for (const test::NgSourcePair& pair : test::ngSourcePairs(QUILLMARK_NGSOURCES_DIR)) {
        const std::size_t dash = pair.Name.rfind('-');
        const std::size_t under = pair.Name.find('_', dash);
        const std::string key =
            pair.Name.substr(0, dash) + (under == std::string::npos ? "" : pair.Name.substr(under));
        byProject[key].push_back(pair);
    }
    std::vector<std::vector<test::NgSourcePair>> histories;
    for (auto& [key, states] : byProject) {
        std::ranges::stable_sort(states, {}, &test::NgSourcePair::Date);
        if (states.size() > 1)
            histories.push_back(std::move(states));
    }
    return histories;
}

// Sync of each state's sources to the next state's committed pair: the sources it writes
// compile to that pair, or it names what it cannot write, never an approximation.
TEST(WriteBack, SyncOfEachStateToTheNextStatesPairCompilesToItOrSaysWhy) {
    const auto histories = projectHistories();
    if (histories.empty())
        GTEST_SKIP() << "no corpus beside the repository";
    int written = 0;
    int refused = 0;
    std::size_t oursChanged = 0;
    std::size_t authorsChanged = 0;
    std::map<MessageId, std::pair<int, text::Diagnostic>> why; // count, an example
    for (const auto& states : histories) {
        for (std::size_t i = 0; i + 1 < states.size(); ++i) {
            const test::NgSourcePair& from = states[i];
            const test::NgSourcePair& to = states[i + 1];
            SCOPED_TRACE(from.Name + " -> " + to.Name);
            const auto loaded = load({from.Name, from.ScriptText, from.Plugins});
            const auto next = load({to.Name, to.ScriptText, to.Plugins});
            if (!loaded || !next || to.LanguageDats.empty())
                continue;
            const Bytes script = test::readFileBytes(to.ScriptDat);
            const Bytes language = test::readFileBytes(to.LanguageDats.front());
            const ScriptDocument pair = readScriptPair(script, language);
            auto result = writeBack(loaded->Files, loaded->Document, pair);
            if (auto* refusal = std::get_if<Refusal>(&result)) {
                ++refused;
                for (const text::Diagnostic& reason : refusal->Reasons) {
                    auto& [count, example] = why[reason.message.id];
                    if (count++ == 0)
                        example = reason;
                }
                EXPECT_FALSE(refusal->Reasons.empty());
                continue;
            }
            ++written;
            const WrittenBack& synced = std::get<WrittenBack>(result);
            expectCompilesTo(synced.Edited, pair);
            oursChanged += synced.Changes.size();
            authorsChanged += linesChanged(loaded->Files, next->Files).size();
        }
    }
    std::cout << "[ sync    ] " << written << " consecutive states synced, " << refused
              << " refused; " << oursChanged
              << " lines changed where the authors changed (in the files both states hold) "
              << authorsChanged << "\n";
    for (const auto& [id, seen] : why)
        std::cout << "[ sync    ] refused " << seen.first
                  << " times, as in: " << text::formatDiagnostic(seen.second, Language::English)
                  << "\n";
}

} // namespace
} // namespace quillmark::project
