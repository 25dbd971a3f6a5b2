// "Carica" and "Salva" through the main window: what a load shows, that a failed
// load or save changes nothing, backups, the scratch file and the real pairs.

#include "EditorFixture.h"
#include "app/PairFiles.h"
#include "script/ScriptError.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <filesystem>
#include <system_error>

namespace quillmark::test {
namespace {

using namespace std::string_literals;

// Everything a failed command must leave as it was.
struct WindowState {
    QString caption;
    QStringList levels, fileNames, fn, names, legends, strings;
    int level = -1, fnIndex = -1, nameIndex = -1, legendIndex = -1;
    std::vector<bool> enabled;
    std::vector<LevelRecord> records;
    std::vector<Text> documentNames;

    friend bool operator==(const WindowState&, const WindowState&) = default;
};

// The message of a file the system cannot find because its folder does not exist
// ("Impossibile aprire il file %1" and the like): the system's number and words. Windows
// has a number of its own for it and words it itself, in its own language.
QString missingFolderFault(const QString& sentence, const QString& path) {
#ifdef Q_OS_WIN
    constexpr int kPathNotFound = 3; // ERROR_PATH_NOT_FOUND
    return QStringLiteral("Errore %1\n\n").arg(kPathNotFound) +
           sentence.arg(QDir::toNativeSeparators(path)) + ": " + qt_error_string(kPathNotFound);
#else
    return "Errore 2\n\n" + sentence.arg(QDir::toNativeSeparators(path)) +
           ": File o cartella non trovati";
#endif
}

// The message of a file that is a folder. Qt finds it itself; Windows refuses to open a
// folder as a file before Qt can look, and says why.
QString folderAsFileFault(const QString& sentence, const QString& path) {
#ifdef Q_OS_WIN
    constexpr int kAccessDenied = 5; // ERROR_ACCESS_DENIED
    return QStringLiteral("Errore %1\n\n").arg(kAccessDenied) +
           sentence.arg(QDir::toNativeSeparators(path)) + ": " + qt_error_string(kAccessDenied);
#else
    return QStringLiteral("Errore %1\n\n").arg(static_cast<int>(QFileDevice::OpenError)) +
           sentence.arg(QDir::toNativeSeparators(path)) + ": il file da aprire è una cartella";
#endif
}

// (The object commands "Modifica" and "Rimuovi" follow the level shown: the title of
// these pairs has no object to change.)
const char* const kEnabledAfterLoad[] = {
    "Frame3",    "lstLevels", "Command1",    "Command2",       "Command16",    "Command6",
    "Command11", "Command13", "Command15",   "Command3",       "Command4",     "Command10",
    "Command5",  "lstObj",    "cmdAddLevel", "cmdLevelDelete", "cmdExportText"};

class LoadSaveTest : public EditorFixture {
protected:
    WindowState state() {
        WindowState s{window->windowTitle(),
                      entries(list("lstLevels")),
                      entries(list("lstFileNames")),
                      entries(combo("cmbFN")),
                      entries(combo("cmbName")),
                      entries(combo("cmbLegend")),
                      entries(combo("cmbString")),
                      list("lstLevels")->currentRow(),
                      combo("cmbFN")->currentIndex(),
                      combo("cmbName")->currentIndex(),
                      combo("cmbLegend")->currentIndex(),
                      {},
                      window->document().Levels,
                      window->document().FileNames};
        for (const char* name : kEnabledAfterLoad)
            s.enabled.push_back(find<QWidget>(name)->isEnabled());
        return s;
    }

    QString path(const QString& name) const { return QDir(work.path()).filePath(name); }
};

TEST_F(LoadSaveTest, LoadShowsListsCaptionAndTitleLevelAndEnablesTheEditor) {
    const PairFiles pair = writeSmallPair();
    load(pair);
    EXPECT_TRUE(loadMessages.empty());

    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("Quillmark - ") + QDir::toNativeSeparators(pair.script));
    EXPECT_EQ(entries(list("lstLevels")),
              (QStringList{"Titoli di testa", QStringLiteral("Città perduta"), "Tempio"}));
    EXPECT_EQ(list("lstLevels")->currentRow(), 0);
    const QStringList names{"DATA\\TITLE", "DATA\\CITY", "DATA\\TEMPLE"};
    EXPECT_EQ(entries(list("lstFileNames")), names);
    EXPECT_EQ(entries(combo("cmbFN")), names);
    const QStringList strings{"Quillmark", QStringLiteral("Città perduta"), "Tempio",
                              QStringLiteral("Chiave d’oro"), "Leggenda"};
    EXPECT_EQ(entries(combo("cmbName")), strings);
    EXPECT_EQ(entries(combo("cmbString")), strings);
    EXPECT_EQ(entries(combo("cmbLegend")), QStringList{"Nessuna"} + strings);
    for (const char* name : kEnabledAfterLoad)
        EXPECT_TRUE(find<QWidget>(name)->isEnabled()) << name;
    for (const char* name : {"Command12", "Command14"})
        EXPECT_FALSE(find<QWidget>(name)->isEnabled()) << name;

    // The title level is shown; choosing another level shows its file, name and legend.
    EXPECT_EQ(combo("cmbFN")->currentIndex(), 0);
    EXPECT_EQ(combo("cmbLegend")->currentIndex(), 0);
    clickRow("lstLevels", 2);
    EXPECT_EQ(combo("cmbFN")->currentText(), QStringLiteral("DATA\\TEMPLE"));
    EXPECT_EQ(combo("cmbName")->currentText(), QStringLiteral("Tempio"));
    EXPECT_EQ(combo("cmbLegend")->currentText(), QStringLiteral("Leggenda"));
}

TEST_F(LoadSaveTest, SecondLoadReplacesEveryListAndTheCaption) {
    load(writeSmallPair());
    clickRow("lstLevels", 2);
    QDir(work.path()).mkdir("other");
    ScriptDocument other = smallDocument();
    other.Levels.resize(2);
    other.FileNames = {"DATA\\ALTRO\0"s, "DATA\\SECONDO\0"s};
    other.Texts.Strings = {"Uno\0"s, "Due\0"s};
    other.Texts.NumGeneric = 2;
    const PairFiles pair = writePair(path("other"), other);
    load(pair);
    ASSERT_TRUE(loadMessages.empty());
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("Quillmark - ") + QDir::toNativeSeparators(pair.script));
    EXPECT_EQ(entries(list("lstLevels")), (QStringList{"Titoli di testa", "Due"}));
    EXPECT_EQ(list("lstLevels")->currentRow(), 0);
    EXPECT_EQ(entries(list("lstFileNames")), (QStringList{"DATA\\ALTRO", "DATA\\SECONDO"}));
    EXPECT_EQ(entries(combo("cmbFN")), entries(list("lstFileNames")));
    EXPECT_EQ(entries(combo("cmbName")), (QStringList{"Uno", "Due"}));
    EXPECT_EQ(entries(combo("cmbString")), (QStringList{"Uno", "Due"}));
    EXPECT_EQ(entries(combo("cmbLegend")), (QStringList{"Nessuna", "Uno", "Due"}));
}

// A pair may hold indices its lists have no entry for: they show as empty and stay.
TEST_F(LoadSaveTest, IndicesWithoutAnEntryShowAsEmptyChoices) {
    ScriptDocument document = smallDocument();
    LevelInfo& info = document.Levels[1].Info;
    info.StringID = 9;
    info.FileNameID = 7;
    document.Levels[1].LegendEx = true;
    document.Levels[1].Legend = 20;
    load(writePair(work.path(), document));
    // Loaded, with a word about the strings the language file lacks.
    ASSERT_EQ(loadMessages.size(), 1u);
    EXPECT_TRUE(loadMessages[0].text.endsWith(QStringLiteral(
        "- livello 1: nome 9 (nessuna stringa)\n- livello 1: legenda 20 (nessuna stringa)")))
        << loadMessages[0].text.toStdString();
    EXPECT_EQ(list("lstLevels")->item(1)->text(), QString());
    clickRow("lstLevels", 1);
    for (const char* name : {"cmbFN", "cmbName", "cmbLegend"})
        EXPECT_EQ(combo(name)->currentIndex(), -1) << name;
    EXPECT_EQ(window->document().Levels[1].Info, info);
    EXPECT_EQ(window->document().Levels[1].Legend, 20);
}

// A language file that lacks strings SCRIPT.DAT names (most likely another project's)
// loads, with a warning that names each level and string, as "check" does.
TEST_F(LoadSaveTest, ALanguageFileWithoutTheNamedStringsIsToldAtLoad) {
    ScriptDocument document = smallDocument();
    document.Texts.Strings.resize(2);
    document.Texts.NumGeneric = 2;
    load(writePair(work.path(), document));
    ASSERT_EQ(loadMessages.size(), 1u);
    EXPECT_EQ(loadMessages[0].icon, ui::MessageIcon::Warning);
    EXPECT_EQ(loadMessages[0].title, QStringLiteral("Avvisi del caricamento"));
    EXPECT_TRUE(loadMessages[0].text.endsWith(QStringLiteral(
        "- livello 2: nome 2 (nessuna stringa)\n- livello 2: legenda 4 (nessuna stringa)")))
        << loadMessages[0].text.toStdString();
    EXPECT_TRUE(loadMessages[0].text.contains(QStringLiteral("ha 2 stringhe")));
    EXPECT_EQ(list("lstLevels")->count(), 3); // loaded all the same
}

TEST_F(LoadSaveTest, CancellingEitherDialogChangesNothing) {
    struct Case {
        const char* name;
        bool loadedBefore;
        bool cancelFirst;
    };
    for (const Case& c : {Case{"first dialog, nothing loaded", false, true},
                          Case{"second dialog, nothing loaded", false, false},
                          Case{"first dialog, pair loaded", true, true},
                          Case{"second dialog, pair loaded", true, false}}) {
        SCOPED_TRACE(c.name);
        window.reset();
        openWindow();
        const PairFiles pair = writeSmallPair();
        if (c.loadedBefore) {
            load(pair);
            clickRow("lstLevels", 1);
        }
        const WindowState before = state();

        if (c.cancelFirst) {
            prompter.cancelPath();
        } else {
            prompter.answerPath(pair.script);
            prompter.cancelPath();
        }
        click("Command7");
        // Then the language file that the chosen SCRIPT.DAT names, beside it. (Built whole:
        // GCC 12 misreads a push_back onto a one-element list as out of bounds.)
        const Prompt first = openDialog(QStringLiteral("Apri SCRIPT.DAT"), proposedScript);
        const std::vector<Prompt> expected =
            c.cancelFirst
                ? std::vector<Prompt>{first}
                : std::vector<Prompt>{
                      first, openDialog(QStringLiteral("Apri <language>.DAT"), pair.language)};
        EXPECT_EQ(prompter.take(), expected);
        EXPECT_EQ(state(), before);
        EXPECT_EQ(find<QWidget>("Frame3")->isEnabled(), c.loadedBefore);
    }
}

TEST_F(LoadSaveTest, FailedLoadShowsWhyAndLeavesEverythingAsItWas) {
    const PairFiles good = writeSmallPair();
    const QByteArray script = readBytes(good.script);
    const QByteArray language = readBytes(good.language);
    // The title level's block ends the level area just before the language-file names;
    // its last byte is the End opcode.
    QByteArray withoutEnd = script;
    withoutEnd[script.indexOf(QByteArray("ENGLISH.DAT")) - 1] = '\0';
    const QString missing = path(QStringLiteral("nowhere/SCRIPT.DAT"));
    QByteArray badHeader = script;
    badHeader[2] = '\x01'; // the second word of the header must be 0
    // The file-name offsets start at byte 56: 0, 11, 21; the third one goes back.
    QByteArray offsetsBack = script;
    offsetsBack[60] = '\x05';
    QByteArray noLevels = script;
    noLevels[9] = '\0'; // not even the title level
    QByteArray tooManyStrings = language;
    tooManyStrings[0] = '\x01'; // 1025 generic strings
    tooManyStrings[1] = '\x04';

    struct Case {
        const char* name;
        QByteArray script, language;
        bool scriptMissing;
        Prompt first;
        bool languageIsFolder = false;
        bool languageAtFault = false; // the file the second message names
    };
    const Case cases[] = {
        {"truncated SCRIPT.DAT", script.left(30), language, false,
         error("Errore 101\n\nSCRIPT.DAT")},
        {"truncated language file", script, language.left(7), false,
         error("Errore 101\n\nFile di lingua"), false, true},
        {"Level opcode without End", withoutEnd, language, false,
         message(ui::MessageIcon::None, "Quillmark", QString::fromLatin1(kMissingEndMessage))},
        {"SCRIPT.DAT that does not exist",
         {},
         language,
         true,
         error(missingFolderFault(QStringLiteral("Impossibile aprire il file %1"), missing))},
        {"second header word not 0", badHeader, language, false,
         error("Errore 102\n\nSCRIPT.DAT, offset 2: ")},
        {"SCRIPT.DAT without levels", noLevels, language, false,
         error("Errore 102\n\nSCRIPT.DAT, offset 9: il file non contiene livelli")},
        {"file-name offsets out of order", offsetsBack, language, false,
         error("Errore 103\n\nSCRIPT.DAT, offset 60: ")},
        {"language file with 1025 strings", script, tooManyStrings, false,
         error("Errore 104\n\nFile di lingua, offset 0: "), false, true},
        {"language file that cannot be read (a folder)",
         script,
         {},
         false,
         error(folderAsFileFault(QStringLiteral("Impossibile aprire il file %1"),
                                 path("BAD_ENGLISH.DAT"))),
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool loadedBefore : {false, true}) {
            SCOPED_TRACE(loadedBefore ? "after a good load" : "as the first load");
            window.reset();
            openWindow();
            if (loadedBefore) {
                load(good);
                clickRow("lstLevels", 2);
                click("cmdAddLevel");
            }
            const WindowState before = state();
            const ScriptDocument documentBefore = window->document();

            const PairFiles bad{c.scriptMissing ? missing : path("BAD_SCRIPT.DAT"),
                                path("BAD_ENGLISH.DAT")};
            if (!c.scriptMissing)
                writeBytes(bad.script, c.script);
            QFile::remove(bad.language);
            QDir(work.path()).rmdir("BAD_ENGLISH.DAT");
            if (c.languageIsFolder)
                QDir(work.path()).mkdir("BAD_ENGLISH.DAT");
            else
                writeBytes(bad.language, c.language);
            const QString notLoaded =
                QDir::toNativeSeparators(c.languageAtFault ? bad.language : bad.script) +
                " non è stato caricato correttamente";
            if (c.languageAtFault) {
                load(bad);
            } else {
                // A SCRIPT.DAT at fault is said before the language file is asked for.
                if (window->hasUnsavedChanges())
                    prompter.answerChoice(ui::Answer::No);
                prompter.answerPath(bad.script);
                click("Command7");
                loadMessages = prompter.take();
                std::erase_if(loadMessages, [](const Prompt& p) {
                    return p.kind == PromptKind::YesNoCancel ||
                           p.title == QStringLiteral("Apri SCRIPT.DAT");
                });
            }
            // One box, but for the game's own words, which stand alone.
            const bool oneBox = !c.languageAtFault && c.first.icon == ui::MessageIcon::Error;
            ASSERT_EQ(loadMessages.size(), oneBox ? 1u : 2u);
            // Format faults carry the core's description; only its start is fixed here.
            EXPECT_EQ(loadMessages[0].kind, c.first.kind);
            EXPECT_EQ(loadMessages[0].icon, c.first.icon);
            EXPECT_EQ(loadMessages[0].title, c.first.title);
            EXPECT_TRUE(loadMessages[0].text.startsWith(c.first.text))
                << loadMessages[0].text.toStdString();
            // The file at fault, its path as written.
            if (oneBox) {
                EXPECT_TRUE(loadMessages[0].text.endsWith("\n\n" + notLoaded))
                    << loadMessages[0].text.toStdString();
            } else {
                EXPECT_EQ(loadMessages[1], error(notLoaded));
            }
            EXPECT_EQ(state(), before);
            EXPECT_TRUE(window->document() == documentBefore);
        }
    }
}

TEST_F(LoadSaveTest, LoadKeepsTheCopiedObjectButMarksTheClipboardEmpty) {
    ObjectEntry copied;
    copied.Kind = ObjectKind::Key;
    copied.ID = 3;
    window->clipboard() = {copied, true};
    load(writeSmallPair());
    EXPECT_FALSE(window->clipboard().Filled);
    EXPECT_EQ(window->clipboard().Entry, copied);
}

TEST_F(LoadSaveTest, SaveWritesBothFilesConfirmsAndLeavesTheScratchFile) {
    const PairFiles pair = writeSmallPair();
    load(pair);
    QDir(work.path()).mkdir("out");
    const QString script = path("out/script.dat");
    const QString language = path("out/english.dat");

    EXPECT_EQ(save(script, language), std::vector<Prompt>{savedMessage(script, language)});
    EXPECT_EQ(readBytes(script), readBytes(pair.script));
    EXPECT_EQ(readBytes(language), readBytes(pair.language));
    // The scratch file holds the last level's block, which in SCRIPT.DAT stands right
    // before the language-file names.
    const QByteArray scratch = readBytes(QDir(programFolder.path()).filePath("scriptdata.tmp"));
    ASSERT_FALSE(scratch.isEmpty());
    EXPECT_TRUE(readBytes(script).endsWith(scratch + QByteArray("ENGLISH.DAT", 12)));
    // The caption names the files saved; the selection stays.
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("Quillmark - ") + QDir::toNativeSeparators(script));
    EXPECT_EQ(list("lstLevels")->currentRow(), 0);
}

// Each file dialog proposes its own file of the pair: pressing Enter in both saves
// each file over itself, never one over the other.
TEST_F(LoadSaveTest, TheDialogsProposeTheFilesOfThePairLastLoadedOrSaved) {
    const PairFiles pair = writeSmallPair();
    load(pair); // the fixture checks that nothing was proposed before the first load
    addLevelWithItsOwnFile();
    const ScriptDocument edited = window->document();

    // Accepting both proposals.
    EXPECT_EQ(save(proposedScript, proposedLanguage),
              std::vector<Prompt>{savedMessage(pair.script, pair.language)});
    EXPECT_EQ(proposedScript, pair.script);
    const auto reread = app::loadPair(pair.script, pair.language);
    ASSERT_TRUE(std::holds_alternative<ScriptDocument>(reread));
    EXPECT_EQ(std::get<ScriptDocument>(reread).Levels, edited.Levels);
    EXPECT_EQ(std::get<ScriptDocument>(reread).Texts.Strings, edited.Texts.Strings);

    // After a save elsewhere, the new files are proposed, by "Salva" and by "Carica".
    QDir(work.path()).mkdir("copy");
    const PairFiles copy{path("copy/S.DAT"), path("copy/E.DAT")};
    save(copy.script, copy.language);
    save(copy.script, copy.language); // checks the proposals of copy
    load(copy);                       // likewise
    EXPECT_EQ(proposedScript, copy.script);

    // A refused save proposes what it proposed before.
    const auto refused = save(pair.script, pair.script);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].title, QStringLiteral("Errore"));
    save(copy.script, copy.language);
    prompter.take();
}

// Two targets that are one file: the second would replace the first. Refused before
// anything is written, however the two names are spelt.
TEST_F(LoadSaveTest, SavingBothFilesToOneFileIsRefusedAndWritesNothing) {
    const PairFiles pair = writeSmallPair();
    load(pair);
    click("cmdAddLevel");
    QDir(work.path()).mkpath("out/sub");
    const QString existing = path("out/SAME.DAT");
    const QString fresh = path("out/NEW.DAT");
    writeBytes(existing, "the only copy");
    const auto fsPath = [](const QString& name) {
        return std::filesystem::path(name.toStdU16String());
    };
    std::filesystem::create_hard_link(fsPath(existing), fsPath(path("out/hard.dat")));
    struct Case {
        const char* name;
        QString script, language;
    };
    std::vector<Case> cases = {
        {"one name twice", existing, existing},
        {"one new name twice", fresh, fresh},
        {"dot and dot-dot", existing, path("out/./sub/../SAME.DAT")},
        {"new file, dot-dot", path("out/sub/../NEW.DAT"), fresh},
        {"hard link", existing, path("out/hard.dat")},
    };
    // Windows lets only administrators (or a machine in developer mode) make symbolic
    // links; its file names ignore case.
    std::error_code noLink;
    std::filesystem::create_symlink(fsPath(existing), fsPath(path("out/symbolic.dat")), noLink);
#ifdef Q_OS_WIN
    cases.push_back({"one new name in two cases", fresh, path("out/new.dat")});
    cases.push_back({"one name in two cases", path("out/same.dat"), existing});
#else
    ASSERT_FALSE(noLink) << noLink.message();
#endif
    if (!noLink)
        cases.push_back({"symbolic link", path("out/symbolic.dat"), existing});
    for (const bool backup : {false, true}) {
        if (find<QCheckBox>("Check2")->isChecked() != backup)
            find<QCheckBox>("Check2")->click();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (backup ? ", with backup" : ""));
            writeBytes(existing, "the only copy");
            const ScriptDocument before = window->document();
            const QStringList filesBefore = QDir(path("out")).entryList(QDir::Files);

            EXPECT_EQ(save(c.script, c.language),
                      std::vector<Prompt>{error(
                          "SCRIPT.DAT e il file della lingua non possono essere salvati nello "
                          "stesso file:\n" +
                          QDir::toNativeSeparators(c.script) +
                          "\n\nScegliere due file diversi. Nessun file è stato scritto.")});
            EXPECT_EQ(readBytes(existing), QByteArray("the only copy"));
            EXPECT_EQ(QDir(path("out")).entryList(QDir::Files), filesBefore);
            EXPECT_TRUE(window->document() == before);
            EXPECT_FALSE(QFileInfo::exists(QDir(programFolder.path()).filePath("scriptdata.tmp")));
        }
    }
}

TEST_F(LoadSaveTest, CancellingEitherSaveDialogWritesNothing) {
    load(writeSmallPair());
    for (const bool cancelFirst : {true, false}) {
        SCOPED_TRACE(cancelFirst ? "first dialog" : "second dialog");
        const QString script = path("new_script.dat");
        if (cancelFirst) {
            prompter.cancelPath();
        } else {
            prompter.answerPath(script);
            prompter.cancelPath();
        }
        click("Command15");
        // (Built whole: GCC 12 misreads a push_back onto a one-element list as out of
        // bounds.)
        const Prompt first = saveDialog("Salva SCRIPT.DAT", proposedScript);
        const std::vector<Prompt> expected =
            cancelFirst
                ? std::vector<Prompt>{first}
                : std::vector<Prompt>{first, saveDialog("Salva <language>.DAT", proposedLanguage)};
        EXPECT_EQ(prompter.take(), expected);
        EXPECT_FALSE(QFileInfo::exists(script));
        EXPECT_FALSE(QFileInfo::exists(QDir(programFolder.path()).filePath("scriptdata.tmp")));
    }
}

TEST_F(LoadSaveTest, BackupCopiesTheOldFilesWhenCreaBackupIsChecked) {
    const PairFiles pair = writeSmallPair();
    load(pair);
    addLevelWithItsOwnFile(); // so that the saved files differ from the old ones
    for (const bool backup : {true, false}) {
        SCOPED_TRACE(backup ? "checked" : "unchecked");
        const QDir out(path(backup ? "with" : "without"));
        QDir().mkpath(out.path());
        const QString script = out.filePath("SCRIPT.DAT");
        const QString language = out.filePath("ENGLISH.DAT");
        writeBytes(script, "old script");
        // The language target does not exist yet: there is nothing to copy.
        find<QAbstractButton>("Check2")->setChecked(backup);

        const auto messages = save(script, language);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].title, QStringLiteral("Salvataggio completato"));
        EXPECT_NE(readBytes(script), QByteArray("old script"));
        EXPECT_EQ(QFileInfo::exists(script + ".bak"), backup);
        if (backup) {
            EXPECT_EQ(readBytes(script + ".bak"), QByteArray("old script"));
        }
        EXPECT_FALSE(QFileInfo::exists(language + ".bak"));
    }
}

TEST_F(LoadSaveTest, RefusedSaveLeavesTheFilesOnDiskUntouched) {
    const PairFiles pair = writeSmallPair();
    load(pair);
    const QString script = path("SCRIPT.DAT");
    const QString language = path("ENGLISH.DAT");
    const QByteArray oldScript = readBytes(script);
    const QByteArray oldLanguage = readBytes(language);
    find<QAbstractButton>("Check2")->setChecked(true);

    struct Case {
        const char* name;
        QString script, language;
        QString expectedStart;
    };
    const QString intoMissingFolder = path("missing/ENGLISH.DAT");
    const QString intoFolder = path("folder");
    QDir().mkpath(intoFolder);
    // The system's number is shown; a folder in place of the file is told before
    // anything is written.
    const Case cases[] = {
        {"a level with 14 Key objects", script, language,
         "Errore 104\n\nIl livello 1 ha più di 13 oggetti Key"},
        {"language file into a missing folder", script, intoMissingFolder,
         "Errore 2\n\nImpossibile scrivere il file " + QDir::toNativeSeparators(intoMissingFolder) +
             ": " + qt_error_string(ENOENT)},
        {"language file over a folder", script, intoFolder,
         QStringLiteral("Errore %1\n\nImpossibile scrivere il file ").arg(EISDIR) +
             QDir::toNativeSeparators(intoFolder) + ": "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& objects = window->document().Levels[1].Objects;
        objects.clear();
        if (QString::fromLatin1(c.name).contains("Key")) {
            ObjectEntry key;
            key.Kind = ObjectKind::Key;
            for (int i = 0; i < 14; ++i) {
                key.ID = static_cast<std::uint8_t>(i % 12 + 1);
                objects.push_back(key);
            }
        }
        const auto messages = save(c.script, c.language);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].icon, ui::MessageIcon::Error);
        EXPECT_EQ(messages[0].title, QStringLiteral("Errore"));
        EXPECT_TRUE(messages[0].text.startsWith(c.expectedStart)) << messages[0].text.toStdString();
        EXPECT_EQ(readBytes(script), oldScript);
        EXPECT_EQ(readBytes(language), oldLanguage);
        EXPECT_EQ(QDir(work.path()).entryList(QDir::Files),
                  (QStringList{"ENGLISH.DAT", "SCRIPT.DAT"}));
        EXPECT_FALSE(QFileInfo::exists(QDir(programFolder.path()).filePath("scriptdata.tmp")));
    }
}

TEST_F(LoadSaveTest, ScratchFileThatCannotBeWrittenDoesNotFailTheSave) {
    QDir(programFolder.path()).mkdir("scriptdata.tmp"); // a folder where the file should go
    load(writeSmallPair());
    const QString script = path("out_script.dat");
    const auto messages = save(script, path("out_english.dat"));
    EXPECT_EQ(messages, std::vector<Prompt>{savedMessage(script, path("out_english.dat"))});
    EXPECT_TRUE(QFileInfo::exists(script));
}

// The real pairs published by level builders: each loads, shows as many levels and
// file names as its header counts and every string of its language file once, and
// comes back the same after a save and a second load.
TEST_F(LoadSaveTest, RealPairsLoadAndSurviveASave) {
    const auto pairs = realPairs();
    if (pairs.empty())
        GTEST_SKIP() << "no real script pairs beside the repository";
    for (const PairFiles& pair : pairs) {
        SCOPED_TRACE(pair.script.toStdString());
        window.reset();
        openWindow();
        load(pair);
        ASSERT_TRUE(loadMessages.empty()) << ::testing::PrintToString(loadMessages);

        const QByteArray script = readBytes(pair.script);
        const QByteArray language = readBytes(pair.language);
        const auto byteAt = [](const QByteArray& bytes, int at) {
            return static_cast<unsigned char>(bytes[at]);
        };
        const auto word = [&](const QByteArray& bytes, int at) {
            return byteAt(bytes, at) | byteAt(bytes, at + 1) << 8;
        };
        EXPECT_EQ(window->windowTitle(),
                  QStringLiteral("Quillmark - ") + QDir::toNativeSeparators(pair.script));
        EXPECT_EQ(list("lstLevels")->count(), byteAt(script, 9));
        EXPECT_EQ(list("lstLevels")->item(0)->text(), QStringLiteral("Titoli di testa"));
        EXPECT_EQ(list("lstLevels")->currentRow(), 0);
        EXPECT_EQ(list("lstFileNames")->count(), byteAt(script, 10));
        const int strings = word(language, 0) + word(language, 2) + word(language, 4);
        EXPECT_EQ(combo("cmbString")->count(), strings);
        EXPECT_EQ(combo("cmbLegend")->count(), strings + 1);

        const WindowState loaded = state();
        // Fresh targets: the files of the pair before may hold what this one does not.
        const QString savedScript = path("saved_script.dat");
        const QString savedLanguage = path("saved_language.dat");
        QFile::remove(savedScript);
        QFile::remove(savedLanguage);
        ASSERT_EQ(save(savedScript, savedLanguage).size(), 1u);
        load({savedScript, savedLanguage});
        ASSERT_TRUE(loadMessages.empty());
        WindowState reloaded = state();
        reloaded.caption = loaded.caption;
        // The item tables are rebuilt by a save from the object lists; what the user
        // sees and edits is the same.
        for (std::size_t i = 0; i < reloaded.records.size(); ++i) {
            EXPECT_EQ(reloaded.records[i].Objects, loaded.records[i].Objects);
            reloaded.records[i] = loaded.records[i];
        }
        EXPECT_EQ(reloaded, loaded);
    }
}

// Names the level builders gave their levels, as the text sources of the pair say.
TEST_F(LoadSaveTest, RealPairShowsTheLevelNamesOfItsSource) {
    const QString folder = realScriptsFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "no real script pairs beside the repository";
    const QDir dir(QDir(folder).filePath("TRLE_TRFR"));
    load({dir.filePath("Script_SCRIPT.DAT"), dir.filePath("Script_ENGLISH.DAT")});
    ASSERT_TRUE(loadMessages.empty());
    const QStringList levels = entries(list("lstLevels"));
    ASSERT_GE(levels.size(), 3);
    EXPECT_EQ(levels.mid(0, 3),
              (QStringList{"Titoli di testa", "Abandoned Mines", "Lux Veritatis Sanctum"}));
    EXPECT_EQ(list("lstFileNames")->item(0)->text(), QStringLiteral("DATA\\TITLE"));
}

} // namespace
} // namespace quillmark::test
