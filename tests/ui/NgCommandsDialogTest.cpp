// "Comandi NG": the button that opens it only for a pair with the extension's block, and
// what the dialog shows of a real pair: each section's commands, the language file's
// extension strings, a chunk that stayed raw.

#include "DialogTesting.h"
#include "EditorFixture.h"
#include "app/PluginFolders.h"
#include "dialogs/frmNgCommands.h"
#include "ng/CommandChunk.h"
#include "ng/ExtraStrings.h"
#include "ng/SectionEdit.h"
#include "script/ExtensionBlock.h"
#include "script/HeaderCipher.h"
#include "script/ScriptIo.h"
#include "support/WidgetActions.h"
#include "ui/Cp1252.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <span>

namespace quillmark::test {
namespace {

class NgCommandsTest : public EditorFixture {
protected:
    QString path(const QString& name) const { return QDir(work.path()).filePath(name); }

    // A real pair made by the extension's compiler, copied under its own names into a
    // folder of its own (beside SCRIPT.DAT, Script.dat is that same file on Windows);
    // empty when the real pairs are not beside the repository.
    PairFiles copyExtensionPair() {
        const QDir from(QStringLiteral(QUILLMARK_NGSOURCES_DIR "/TRLE_P-0c28de77/dat/Engine"));
        if (!from.exists())
            return {};
        QDir().mkpath(path(QStringLiteral("ng")));
        const PairFiles copy{path(QStringLiteral("ng/Script.dat")),
                             path(QStringLiteral("ng/English.dat"))};
        for (const auto& [source, target] :
             {std::pair{QStringLiteral("Script.dat"), copy.script},
              std::pair{QStringLiteral("English.dat"), copy.language}}) {
            QFile::copy(from.filePath(source), target);
            QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        return copy;
    }

    // The real pair copied and loaded, without a message; empty without the projects.
    PairFiles loadExtensionPair() {
        const PairFiles real = copyExtensionPair();
        if (!real.script.isEmpty()) {
            load(real);
            EXPECT_TRUE(loadMessages.empty());
        }
        return real;
    }

    bool ngButtonEnabled() const { return find<QAbstractButton>("cmdNgCommands")->isEnabled(); }

    // The dialog opened with "Comandi NG", driven while it is open.
    void whileOpen(const std::function<void(dialogs::frmNgCommands&)>& drive) {
        EXPECT_TRUE(
            test::whileOpen<dialogs::frmNgCommands>(find<QAbstractButton>("cmdNgCommands"), drive));
    }

    // The lines the dialog shows for `section` (0 the options, k + 1 level k).
    static QStringList shownSection(dialogs::frmNgCommands& dialog, int section) {
        control<QComboBox>(dialog, "cmbSection")->setCurrentIndex(section);
        const auto* commands = control<QListWidget>(dialog, "lstCommands");
        QStringList lines;
        for (int i = 0; i < commands->count(); ++i)
            lines << commands->item(i)->text();
        return lines;
    }
};

// The lines a decoded chunk has: one per command, one more for flag bits no command sets.
std::size_t expectedLines(const ExtensionChunk& chunk, ng::Layout layout) {
    const ng::CommandChunk decoded = ng::decodeCommandChunk(chunk, layout);
    EXPECT_FALSE(decoded.isRaw());
    return decoded.Commands.size() + (decoded.OtherFlags != 0 ? 1 : 0);
}

TEST_F(NgCommandsTest, TheButtonIsOnOnlyForAPairWithTheExtensionsBlock) {
    EXPECT_EQ(find<QAbstractButton>("cmdNgCommands")->text(), QStringLiteral("Comandi NG"));
    EXPECT_FALSE(ngButtonEnabled()); // nothing loaded

    load(writeSmallPair());
    ASSERT_TRUE(loadMessages.empty());
    EXPECT_FALSE(ngButtonEnabled());

    const PairFiles real = loadExtensionPair();
    if (real.script.isEmpty())
        GTEST_SKIP() << "no extension projects beside the repository";
    EXPECT_TRUE(ngButtonEnabled());

    // The next pair without a block turns it off again.
    QDir().mkpath(path("plain"));
    load(writePair(path("plain"), smallDocument()));
    ASSERT_TRUE(loadMessages.empty());
    EXPECT_FALSE(ngButtonEnabled());
}

// Every section of a real pair lists its chunk's commands, one line each, in the
// dialect; the strings list holds the language file's extension strings.
TEST_F(NgCommandsTest, TheDialogListsEachSectionsCommandsAndTheExtensionStrings) {
    const PairFiles real = loadExtensionPair();
    if (real.script.isEmpty())
        GTEST_SKIP() << "no extension projects beside the repository";
    const ScriptDocument document = window->document();
    const auto chunks = splitExtensionBlock(document.ExtensionBlock);
    ASSERT_TRUE(chunks);
    const ng::Layout layout = ng::blockLayout(*chunks);
    std::vector<ExtensionChunk> levelChunks;
    const ExtensionChunk* options = nullptr;
    for (const ExtensionChunk& chunk : *chunks) {
        if (chunk.Tag == ExtensionTag::Level)
            levelChunks.push_back(chunk);
        else if (chunk.Tag == ExtensionTag::Options && options == nullptr)
            options = &chunk;
    }
    ASSERT_NE(options, nullptr);
    ASSERT_EQ(levelChunks.size(), document.Levels.size());
    const auto languageChunks = splitExtensionBlock(document.Texts.ExtensionBlock);
    ASSERT_TRUE(languageChunks && languageChunks->size() == 1);
    const auto strings = ng::decodeExtraStrings(languageChunks->front());
    ASSERT_TRUE(strings && !strings->empty());

    clickRow("lstLevels", 1);
    const QStringList levelNames = entries(list("lstLevels"));
    whileOpen([&](dialogs::frmNgCommands& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Comandi NG"));
        auto* selector = control<QComboBox>(dialog, "cmbSection");
        EXPECT_EQ(entries(selector), QStringList{QStringLiteral("Opzioni")} + levelNames);
        EXPECT_EQ(selector->currentIndex(), 2); // the level selected in the main window

        const QStringList optionLines = shownSection(dialog, 0);
        EXPECT_EQ(static_cast<std::size_t>(optionLines.size()), expectedLines(*options, layout));
        // Each line is its command's: the command word, then its arguments.
        const ng::CommandChunk decoded = ng::decodeCommandChunk(*options, layout);
        const auto commandLines =
            std::min(optionLines.size(), static_cast<qsizetype>(decoded.Commands.size()));
        for (qsizetype i = 0; i < commandLines; ++i) {
            const std::string_view word =
                decoded.Commands.at(static_cast<std::size_t>(i)).Row->Word;
            EXPECT_TRUE(optionLines[i].startsWith(ui::fromCp1252(word)))
                << optionLines[i].toStdString();
        }
        for (std::size_t level = 0; level < levelChunks.size(); ++level) {
            SCOPED_TRACE(level);
            EXPECT_EQ(
                static_cast<std::size_t>(shownSection(dialog, static_cast<int>(level) + 1).size()),
                expectedLines(levelChunks[level], layout));
        }

        const auto* shownStrings = control<QListWidget>(dialog, "lstExtraStrings");
        ASSERT_EQ(static_cast<std::size_t>(shownStrings->count()), strings->size());
        EXPECT_EQ(shownStrings->item(0)->text(), QString::number(strings->front().Index) +
                                                     QStringLiteral(": ") +
                                                     ui::fromCp1252(strings->front().Text));
    });
    EXPECT_EQ(window->document(), document); // read only
}

// A level chunk with two bytes too many stays raw: its section says so, in one line.
TEST_F(NgCommandsTest, ARawLevelChunkShowsOneLineSayingSo) {
    const PairFiles real = copyExtensionPair();
    if (real.script.isEmpty())
        GTEST_SKIP() << "no extension projects beside the repository";
    QByteArray file = readBytes(real.script);
    const std::span<const std::uint8_t> bytes(
        reinterpret_cast<const std::uint8_t*>(file.constData()),
        static_cast<std::size_t>(file.size()));
    const std::size_t blockSize = extensionBlockSize(bytes);
    ASSERT_GT(blockSize, 0u);
    auto chunks = splitExtensionBlock(bytes.last(blockSize));
    ASSERT_TRUE(chunks);
    auto level = std::ranges::find(*chunks, ExtensionTag::Level, &ExtensionChunk::Tag);
    ASSERT_TRUE(level != chunks->end() && ++level != chunks->end());
    ASSERT_EQ(level->Tag, ExtensionTag::Level); // level 1's
    level->Data.push_back(0);
    level->Data.push_back(0);
    const std::vector<std::uint8_t> block = joinExtensionBlock(*chunks);
    file.chop(static_cast<qsizetype>(blockSize));
    file.append(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size()));
    writeBytes(real.script, file);

    load(real);
    ASSERT_TRUE(loadMessages.empty());
    whileOpen([&](dialogs::frmNgCommands& dialog) {
        EXPECT_EQ(
            shownSection(dialog, 2),
            QStringList{QStringLiteral("Blocco non decodificato: %1 byte conservati come sono")
                            .arg(level->Data.size())});
        EXPECT_FALSE(control<QLineEdit>(dialog, "txtCommand")->isEnabled()); // not editable
        EXPECT_FALSE(control<QAbstractButton>(dialog, "cmdAdd")->isEnabled());
        EXPECT_GT(shownSection(dialog, 1).size(), 1); // the title's chunk still decodes
        EXPECT_TRUE(control<QLineEdit>(dialog, "txtCommand")->isEnabled());
    });
}

// Lines typed in the dialect add, change, move and remove the commands of the section
// shown, straight in the document's block: only that section's chunk changes, a line
// that does not read says why and changes nothing, undone edits give back the very
// bytes, and the edits are saved with the pair.
TEST_F(NgCommandsTest, TypedLinesEditTheSectionsCommandsInTheBlock) {
    const PairFiles real = loadExtensionPair();
    if (real.script.isEmpty())
        GTEST_SKIP() << "no extension projects beside the repository";
    const std::vector<std::uint8_t> original = window->document().ExtensionBlock;
    QStringList actions;
    QStringList levelOne;

    whileOpen([&](dialogs::frmNgCommands& dialog) {
        QObject::connect(&dialog, &dialogs::frmNgCommands::edited,
                         [&](const QString& action) { actions << action; });
        auto* line = control<QLineEdit>(dialog, "txtCommand");
        auto* commands = control<QListWidget>(dialog, "lstCommands");
        auto* error = control<QLabel>(dialog, "lblError");
        const auto press = [&](const char* button) {
            control<QAbstractButton>(dialog, button)->click();
        };
        const QStringList before = shownSection(dialog, 2);
        ASSERT_GE(before.size(), 2);

        // A line that does not read: its reason, and nothing changed.
        commands->setCurrentRow(0);
        line->setText(QStringLiteral("Customize= NOT_A_NAME, 1"));
        press("cmdAdd");
        EXPECT_TRUE(error->text().contains(QStringLiteral("NOT_A_NAME")))
            << error->text().toStdString();
        EXPECT_EQ(window->document().ExtensionBlock, original);
        EXPECT_TRUE(actions.isEmpty());

        // Added after the selected line, in the dialect's own text.
        line->setText(QStringLiteral("colorrgb= 150, 1,2, $3"));
        press("cmdAdd");
        EXPECT_TRUE(error->text().isEmpty());
        QStringList expected = before;
        expected.insert(1, QStringLiteral("ColorRGB= 150, 1, 2, 3"));
        EXPECT_EQ(shownSection(dialog, 2), expected);
        EXPECT_EQ(commands->currentRow(), 1);
        const auto oldChunks = splitExtensionBlock(original).value();
        const auto newChunks = splitExtensionBlock(window->document().ExtensionBlock).value();
        ASSERT_EQ(oldChunks.size(), newChunks.size());
        std::size_t changed = 0;
        for (std::size_t i = 0; i < oldChunks.size(); ++i)
            changed += oldChunks[i] == newChunks[i] ? 0u : 1u;
        EXPECT_EQ(changed, 1u);

        // Changed in place, moved up, then removed: the block is the very one it was.
        commands->setCurrentRow(1);
        line->setText(QStringLiteral("ColorRGB= 150, 9, 9, 9"));
        press("cmdChange");
        EXPECT_EQ(commands->item(1)->text(), QStringLiteral("ColorRGB= 150, 9, 9, 9"));
        press("cmdUp");
        EXPECT_EQ(commands->currentRow(), 0);
        EXPECT_EQ(commands->item(0)->text(), QStringLiteral("ColorRGB= 150, 9, 9, 9"));
        press("cmdDown");
        EXPECT_EQ(commands->item(1)->text(), QStringLiteral("ColorRGB= 150, 9, 9, 9"));
        press("cmdRemove");
        EXPECT_EQ(shownSection(dialog, 2), before);
        EXPECT_EQ(window->document().ExtensionBlock, original);

        // One kept for the save.
        line->setText(QStringLiteral("ColorRGB= 151, 4, 5, 6"));
        press("cmdAdd");
        levelOne = shownSection(dialog, 2);
    });
    EXPECT_EQ(actions, (QStringList{QStringLiteral("aggiunta di un comando NG"),
                                    QStringLiteral("modifica di un comando NG"),
                                    QStringLiteral("spostamento di un comando NG"),
                                    QStringLiteral("spostamento di un comando NG"),
                                    QStringLiteral("rimozione di un comando NG"),
                                    QStringLiteral("aggiunta di un comando NG")}));

    const auto messages = save(real.script, real.language);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().title, QStringLiteral("Salvataggio completato"));
    load(real);
    ASSERT_TRUE(loadMessages.empty());
    whileOpen(
        [&](dialogs::frmNgCommands& dialog) { EXPECT_EQ(shownSection(dialog, 2), levelOne); });
}

// A command added in the dialog is one edit of the window's history: undone, the block
// is the very one it was; redone, the command is back.
TEST_F(NgCommandsTest, ACommandEditIsUndoneAndRedoneInTheWindow) {
    const PairFiles real = loadExtensionPair();
    if (real.script.isEmpty())
        GTEST_SKIP() << "no extension projects beside the repository";
    const std::vector<std::uint8_t> original = window->document().ExtensionBlock;
    whileOpen([&](dialogs::frmNgCommands& dialog) {
        control<QComboBox>(dialog, "cmbSection")->setCurrentIndex(2);
        control<QLineEdit>(dialog, "txtCommand")->setText(QStringLiteral("ColorRGB= 152, 1, 2, 3"));
        control<QAbstractButton>(dialog, "cmdAdd")->click();
    });
    const std::vector<std::uint8_t> edited = window->document().ExtensionBlock;
    ASSERT_NE(edited, original);
    EXPECT_EQ(window->undoAction()->text(), QStringLiteral("Annulla aggiunta di un comando NG"));
    EXPECT_TRUE(window->windowTitle().endsWith(u'*'));
    window->undoAction()->trigger();
    EXPECT_EQ(window->document().ExtensionBlock, original);
    EXPECT_FALSE(window->windowTitle().endsWith(u'*'));
    window->redoAction()->trigger();
    EXPECT_EQ(window->document().ExtensionBlock, edited);
}

// The buttons that act on a row are on only where they can: "Modifica" and "Rimuovi"
// with a command selected, "Su" and "Giù" on a stored command with a stored neighbour
// (an on/off command keeps the table's place). A command of [Options] typed for a level
// is refused as such, whatever its arguments.
TEST_F(NgCommandsTest, RowButtonsActOnlyWhereTheyCanAndOptionsCommandsStayInOptions) {
    const PairFiles real = loadExtensionPair();
    if (real.script.isEmpty())
        GTEST_SKIP() << "no extension projects beside the repository";
    // The first section with an on/off command.
    int section = 0;
    std::optional<std::size_t> switchAt;
    for (; !switchAt; ++section) {
        const auto chunk = ng::sectionChunkOf(window->document().ExtensionBlock,
                                              static_cast<std::size_t>(section));
        ASSERT_TRUE(chunk.has_value()) << "no section holds an on/off command";
        const auto found = std::ranges::find_if(
            chunk->Commands, [](const ng::Command& c) { return c.Row->isSwitch(); });
        if (found != chunk->Commands.end())
            switchAt = static_cast<std::size_t>(found - chunk->Commands.begin());
    }
    --section;
    whileOpen([&](dialogs::frmNgCommands& dialog) {
        const auto enabled = [&](const char* name) {
            return control<QAbstractButton>(dialog, name)->isEnabled();
        };
        control<QComboBox>(dialog, "cmbSection")->setCurrentIndex(section);
        auto* list = control<QListWidget>(dialog, "lstCommands");
        list->setCurrentRow(-1);
        for (const char* name : {"cmdChange", "cmdRemove", "cmdUp", "cmdDown"})
            EXPECT_FALSE(enabled(name)) << name << " without a row";
        EXPECT_TRUE(enabled("cmdAdd"));
        list->setCurrentRow(static_cast<int>(*switchAt));
        EXPECT_TRUE(enabled("cmdChange"));
        EXPECT_TRUE(enabled("cmdRemove"));
        EXPECT_FALSE(enabled("cmdUp"));
        EXPECT_FALSE(enabled("cmdDown"));

        control<QComboBox>(dialog, "cmbSection")->setCurrentIndex(2);
        list->setCurrentRow(-1);
        control<QLineEdit>(dialog, "txtCommand")
            ->setText(QStringLiteral("Plugin= 1, Plugin_Missing, IGNORE"));
        control<QAbstractButton>(dialog, "cmdAdd")->click();
        EXPECT_EQ(control<QLabel>(dialog, "lblError")->text(),
                  QStringLiteral("Plugin= va in [Options], non in [Level]."));
    });
    EXPECT_FALSE(window->hasUnsavedChanges());
}

// Enter in the command box adds the line once, as "Aggiungi" does: one command, one
// entry of the history.
TEST_F(NgCommandsTest, EnterInTheCommandBoxAddsTheLineOnce) {
    const PairFiles real = loadExtensionPair();
    if (real.script.isEmpty())
        GTEST_SKIP() << "no extension projects beside the repository";
    const std::vector<std::uint8_t> original = window->document().ExtensionBlock;
    int linesBefore = 0;
    int linesAfter = 0;
    whileOpen([&](dialogs::frmNgCommands& dialog) {
        control<QComboBox>(dialog, "cmbSection")->setCurrentIndex(2);
        linesBefore = control<QListWidget>(dialog, "lstCommands")->count();
        auto* box = control<QLineEdit>(dialog, "txtCommand");
        box->setText(QStringLiteral("ColorRGB= 152, 1, 2, 3"));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        linesAfter = control<QListWidget>(dialog, "lstCommands")->count();
    });
    EXPECT_EQ(linesAfter, linesBefore + 1);
    window->undoAction()->trigger();
    EXPECT_EQ(window->document().ExtensionBlock, original) << "one entry undoes it all";
}

// A Settings= line added or removed in [Options] is repeated by the control record, and
// its bit 0x08 scrambles the saved header, as the extension's compiler would write it;
// removed, the header is saved plain again.
TEST_F(NgCommandsTest, ASettingsLineScramblesTheSavedHeaderAndItsRemovalUnscramblesIt) {
    const PairFiles real = loadExtensionPair();
    if (real.script.isEmpty())
        GTEST_SKIP() << "no extension projects beside the repository";
    const QByteArray plainHeader = readBytes(real.script).left(kEncryptedHeaderSize);
    const auto editOptions = [&](bool add) {
        whileOpen([&](dialogs::frmNgCommands& dialog) {
            control<QComboBox>(dialog, "cmbSection")->setCurrentIndex(0);
            auto* list = control<QListWidget>(dialog, "lstCommands");
            if (add) {
                list->setCurrentRow(-1);
                control<QLineEdit>(dialog, "txtCommand")->setText(QStringLiteral("Settings= $08"));
                control<QAbstractButton>(dialog, "cmdAdd")->click();
                return;
            }
            for (int row = 0; row < list->count(); ++row)
                if (list->item(row)->text().startsWith(QStringLiteral("Settings="))) {
                    list->setCurrentRow(row);
                    control<QAbstractButton>(dialog, "cmdRemove")->click();
                    return;
                }
            ADD_FAILURE() << "no Settings= line to remove";
        });
    };
    for (const bool add : {true, false}) {
        SCOPED_TRACE(add ? "added" : "removed");
        editOptions(add);
        EXPECT_EQ(extensionSettings(window->document().ExtensionBlock), add ? 0x08 : 0);
        const auto messages = save(real.script, real.language);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().title, QStringLiteral("Salvataggio completato"));
        const QByteArray saved = readBytes(real.script);
        EXPECT_EQ(saved.left(kEncryptedHeaderSize) != plainHeader, add);
        EXPECT_EQ(readScriptPair(bytesOf(saved), bytesOf(readBytes(real.language))).Levels.size(),
                  window->document().Levels.size());
    }
}

// The plugins' constants name their values once their folder is chosen with "Cartella
// dei plugin...", which is remembered beside settings.dat for the next time.
TEST_F(NgCommandsTest, AChosenPluginFolderNamesThePluginsConstants) {
    const PairFiles real = copyExtensionPair();
    const QString plugins = QStringLiteral(QUILLMARK_NGSOURCES_DIR "/TRLE_P-0c28de77/plugins");
    if (real.script.isEmpty() || !QDir(plugins).exists())
        GTEST_SKIP() << "no extension projects beside the repository";
    load(real);
    ASSERT_TRUE(loadMessages.empty());
    const auto allLines = [](dialogs::frmNgCommands& dialog) {
        QStringList lines;
        const int sections = control<QComboBox>(dialog, "cmbSection")->count();
        for (int section = 0; section < sections; ++section)
            lines << shownSection(dialog, section);
        return lines.join(u'\n');
    };
    const QStringList constants = {QStringLiteral("CUST_TSU_"), QStringLiteral("TSU_")};
    const auto namesAPluginConstant = [&](const QString& lines) {
        return std::ranges::any_of(constants, [&](const QString& c) { return lines.contains(c); });
    };
    whileOpen([&](dialogs::frmNgCommands& dialog) {
        EXPECT_FALSE(namesAPluginConstant(allLines(dialog)));
        prompter.answerPath(plugins);
        control<QAbstractButton>(dialog, "cmdPluginFolder")->click();
        EXPECT_EQ(prompter.take(),
                  std::vector<Prompt>{folderDialog(QStringLiteral("Cartella dei plugin"))});
        EXPECT_TRUE(namesAPluginConstant(allLines(dialog)));
    });
    // Remembered: the next opening names them without asking.
    whileOpen([&](dialogs::frmNgCommands& dialog) {
        EXPECT_TRUE(namesAPluginConstant(allLines(dialog)));
    });
    // And "Esporta testo" names them from the same folder.
    const QDir exported(QDir(work.path()).filePath(QStringLiteral("exported")));
    ASSERT_TRUE(QDir().mkpath(exported.path()));
    prompter.answerPath(exported.filePath(QStringLiteral("SCRIPT.TXT")));
    prompter.answerPath(exported.filePath(QStringLiteral("ENGLISH.TXT")));
    window->findChild<QAbstractButton*>(QStringLiteral("cmdExportText"))->click();
    prompter.take();
    QFile text(exported.filePath(QStringLiteral("SCRIPT.TXT")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_TRUE(namesAPluginConstant(QString::fromLatin1(text.readAll())));

    // "Cartella dei plugin..." again: the remembered folder can be forgotten ("No").
    whileOpen([&](dialogs::frmNgCommands& dialog) {
        prompter.answerChoice(ui::Answer::No);
        control<QAbstractButton>(dialog, "cmdPluginFolder")->click();
        const auto asked = prompter.take();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].kind, PromptKind::YesNoCancel);
        EXPECT_TRUE(asked[0].text.contains(QDir::toNativeSeparators(plugins)));
        EXPECT_FALSE(namesAPluginConstant(allLines(dialog)));
    });
    EXPECT_TRUE(app::readPluginFolder(programFolder.path()).isEmpty());
}

// A project's own plugin files come before the remembered folder, which may hold another
// version of a plugin.
TEST(PluginFolders, TheProjectsOwnFoldersComeBeforeTheRememberedOne) {
    QTemporaryDir game;
    ASSERT_TRUE(QDir(game.path()).mkpath(QStringLiteral("script")));
    const QString script = QDir(game.path()).filePath(QStringLiteral("script/SCRIPT.DAT"));
    EXPECT_EQ(app::pluginFolders(QStringLiteral("/chosen"), script),
              (QStringList{QDir(game.path()).filePath(QStringLiteral("script")), game.path(),
                           QStringLiteral("/chosen")}));
    EXPECT_EQ(app::pluginFolders(QStringLiteral("/chosen"), {}),
              QStringList{QStringLiteral("/chosen")});
}

} // namespace
} // namespace quillmark::test
