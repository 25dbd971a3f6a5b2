// The text sources in the window: "Carica" of SCRIPT.TXT and its language .TXT,
// compiled in memory and shown as a loaded pair, "Salva" then writing the binary files
// beside them, byte for byte as the reference compiler wrote them; and "Esporta testo"
// writing a loaded pair as text sources that compile back to it.

#include "EditorFixture.h"
#include "app/PairFiles.h"
#include "app/PluginFolders.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

namespace quillmark::test {
namespace {

// A case of the text-source corpus, copied into the test's folder (the language
// source under a lower-case name, as on a case-insensitive disk).
class TextSourcesLoadTest : public EditorFixture {
protected:
    QString corpusCase(const char* name) {
        const QDir from(QStringLiteral(QUILLMARK_TEXTSOURCES_DIR "/cases/") +
                        QString::fromLatin1(name));
        if (!from.exists())
            return {};
        const QDir to(QDir(work.path()).filePath(QString::fromLatin1(name)));
        QDir().mkpath(to.path());
        for (const QString& file : from.entryList(QDir::Files)) {
            const QString target = file == QStringLiteral("ENGLISH.TXT") ? file.toLower() : file;
            QFile::copy(from.filePath(file), to.filePath(target));
        }
        return to.path();
    }

    // "Carica" answering SCRIPT.TXT and then whatever the second dialog proposes.
    std::vector<Prompt> loadText(const QString& folder, const QString& expectedLanguage) {
        const QString script = QDir(folder).filePath(QStringLiteral("SCRIPT.TXT"));
        prompter.answerPath(script);
        prompter.answerPath(expectedLanguage);
        click("Command7");
        auto prompts = prompter.take();
        EXPECT_GE(prompts.size(), 2u);
        if (prompts.size() < 2)
            return {};
        EXPECT_EQ(prompts[0], openDialog(QStringLiteral("Apri SCRIPT.DAT"), proposedScript));
        EXPECT_EQ(prompts[1], openDialog(QStringLiteral("Apri <language>.TXT"), expectedLanguage,
                                         ui::FileKind::TextSources));
        return {prompts.begin() + 2, prompts.end()};
    }
};

TEST_F(TextSourcesLoadTest, ATextPairLoadsAndSavesAsTheReferenceCompiledIt) {
    const QString folder = corpusCase("01-minimal");
    if (folder.isEmpty())
        GTEST_SKIP() << "no text-source corpus beside the repository";
    // [Language] names ENGLISH.TXT; the file on disk is english.txt.
    const QString language = QDir(folder).filePath(QStringLiteral("english.txt"));
    const auto messages = loadText(folder, language);
    for (const Prompt& shown : messages) // warnings, if any, come as one message
        EXPECT_EQ(shown.title, QStringLiteral("Avvisi del compilatore"));
    const QString script = QDir(folder).filePath(QStringLiteral("SCRIPT.TXT"));
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("Quillmark - ") + QDir::toNativeSeparators(script));
    EXPECT_EQ(entries(list("lstLevels")).first(), QStringLiteral("Titoli di testa"));
    EXPECT_EQ(entries(list("lstLevels")).value(1), QStringLiteral("Level One"));

    // "Salva" proposes the binary files beside the sources, never the sources: the ones
    // the source compiles to, as they are named in the folder (ENGLISH.DAT is there).
    const QString scriptDat = QDir(folder).filePath(QStringLiteral("SCRIPT.DAT"));
    const QString languageDat = QDir(folder).filePath(QStringLiteral("ENGLISH.DAT"));
    const QByteArray referenceScript = readBytes(scriptDat);
    const QByteArray referenceLanguage =
        readBytes(QDir(folder).filePath(QStringLiteral("ENGLISH.DAT")));
    QFile::remove(scriptDat);
    proposedScript = scriptDat;
    proposedLanguage = languageDat;
    EXPECT_EQ(save(scriptDat, languageDat).size(), 1u); // "Salvataggio completato"
    EXPECT_EQ(readBytes(scriptDat), referenceScript);
    EXPECT_EQ(readBytes(languageDat), referenceLanguage);
    EXPECT_FALSE(readBytes(script).isEmpty());
}

// A source the compiler refuses: its errors, with file and line, then the written
// failure line; the open document stays as it was.
TEST_F(TextSourcesLoadTest, ARefusedSourceLeavesTheOpenPairAsItWas) {
    const QString folder = corpusCase("08-no-blank-after-equals");
    if (folder.isEmpty())
        GTEST_SKIP() << "no text-source corpus beside the repository";
    load(writeSmallPair());
    const ScriptDocument before = window->document();
    const QString caption = window->windowTitle();

    const auto messages = loadText(folder, QDir(folder).filePath(QStringLiteral("english.txt")));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].title, QStringLiteral("Errore"));
    EXPECT_TRUE(messages[0].text.startsWith(
        QStringLiteral("Il compilatore ha rifiutato i sorgenti:\n\nSCRIPT.TXT:")))
        << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral(": errore: ")))
        << messages[0].text.toStdString();
    EXPECT_EQ(messages[1],
              error(QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("SCRIPT.TXT"))) +
                    QStringLiteral(" non è stato caricato correttamente")));
    EXPECT_TRUE(window->document() == before);
    EXPECT_EQ(window->windowTitle(), caption);
}

// "Esporta testo" proposes the text beside the binary files, writes both, lists what
// the text cannot say, and the written text loads back as the same levels.
TEST_F(TextSourcesLoadTest, ExportWritesTextThatLoadsBackAsTheSamePair) {
    const PairFiles pair = writeSmallPair();
    load(pair);
    const ScriptDocument loaded = window->document();
    const QString script = QDir(work.path()).filePath(QStringLiteral("SCRIPT.TXT"));
    const QString language = QDir(work.path()).filePath(QStringLiteral("ENGLISH.TXT"));
    prompter.answerPath(script);
    prompter.answerPath(language);
    click("cmdExportText");
    const auto prompts = prompter.take();
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[0], saveDialog(QStringLiteral("Esporta SCRIPT.TXT"),
                                     app::textBeside(pair.script), ui::FileKind::TextSources));
    EXPECT_EQ(prompts[1], saveDialog(QStringLiteral("Esporta <language>.TXT"), language,
                                     ui::FileKind::TextSources));
    EXPECT_EQ(prompts[2].title, QStringLiteral("Esportazione completata"));
    EXPECT_TRUE(prompts[2].text.startsWith(QDir::toNativeSeparators(script) +
                                           QStringLiteral(" e ") +
                                           QDir::toNativeSeparators(language)))
        << prompts[2].text.toStdString();
    ASSERT_TRUE(readBytes(script).startsWith(';')); // the header says what was exported

    // Loaded back from the text: the same strings and levels. The one difference the
    // message announced for this pair is the file-name table, rebuilt from the levels'
    // Level= lines: each level names the same file, maybe at another index.
    EXPECT_TRUE(prompts[2].text.contains(QStringLiteral("\n\nnomi file: ")))
        << prompts[2].text.toStdString();
    const auto compiled = app::compileTextPair(script, language, app::pluginFolders({}, script));
    ASSERT_TRUE(std::holds_alternative<app::CompiledPair>(compiled));
    const ScriptDocument& back = std::get<app::CompiledPair>(compiled).document;
    EXPECT_EQ(back.Texts.Strings, loaded.Texts.Strings);
    ASSERT_EQ(back.Levels.size(), loaded.Levels.size());
    for (std::size_t i = 0; i < loaded.Levels.size(); ++i) {
        SCOPED_TRACE(i);
        LevelRecord expected = loaded.Levels[i];
        LevelRecord actual = back.Levels[i];
        // (without the zeros that end it: the table's even-length pad may add one)
        EXPECT_STREQ(back.FileNames.at(actual.Info.FileNameID).c_str(),
                     loaded.FileNames.at(expected.Info.FileNameID).c_str());
        expected.Info.FileNameID = actual.Info.FileNameID = 0;
        EXPECT_EQ(actual, expected);
    }
}

// An explicit Fog= 0,0,0 of the extension's dialect is a fog the file holds: the level
// shows "Nebbia" ticked with 0,0,0, as it does for the pair those sources compile to.
TEST_F(TextSourcesLoadTest, AZeroFogOfTheExtensionsDialectShowsTicked) {
    const QDir folder(work.path());
    const auto write = [&](const char* name, const char* text) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("SCRIPT.TXT", "[Language]\r\nFile= 0,English.txt\r\n[Options]\r\n[Title]\r\n"
                        "Level= DATA\\TITLE,1\r\n[Level]\r\nName= Level One\r\n"
                        "Fog= 0,0,0\r\nSnow= 1\r\nLevel= DATA\\ONE,2\r\n");
    write("English.txt", "[Strings]\r\nLevel One\r\n[PSXStrings]\r\n[PCStrings]\r\n");
    const auto messages = loadText(folder.path(), folder.filePath(QStringLiteral("English.txt")));
    for (const Prompt& shown : messages)
        EXPECT_NE(shown.icon, ui::MessageIcon::Error) << shown.text.toStdString();
    clickRow("lstLevels", 1);
    EXPECT_TRUE(find<QAbstractButton>("chkFog")->isChecked());
    for (const char* box : {"txtFog_0", "txtFog_1", "txtFog_2"})
        EXPECT_EQ(find<QLineEdit>(box)->text(), QStringLiteral("0")) << box;
}

// After "Carica" of a project's SCRIPT.TXT, "Salva" proposes the project's own DATs,
// whatever the case of their names, so that the save replaces them (with its checks)
// rather than writing a second pair beside them; a name that differs from a file there
// only in case is said plainly before a second file is written.
TEST_F(TextSourcesLoadTest, SaveProposesTheProjectsOwnBinaryFiles) {
    const QDir folder(work.path());
    const auto write = [&](const char* name, const QByteArray& bytes) {
        writeBytes(folder.filePath(QString::fromLatin1(name)), bytes);
    };
    write("Script.txt", "[Language]\r\nFile= 0,English.txt\r\n[Options]\r\n[Title]\r\n"
                        "Level= DATA\\TITLE,1\r\n[Level]\r\nName= Level One\r\n"
                        "Snow= 1\r\nLevel= DATA\\ONE,2\r\n");
    write("English.txt", "[Strings]\r\nLevel One\r\n[PSXStrings]\r\n[PCStrings]\r\n");
    write("Script.dat", "old");
    write("English.dat", "old");
    prompter.answerPath(folder.filePath(QStringLiteral("Script.txt")));
    prompter.answerPath(folder.filePath(QStringLiteral("English.txt")));
    click("Command7");
    prompter.take();

    prompter.cancelPath();
    click("Command15");
    EXPECT_EQ(prompter.take(),
              std::vector<Prompt>{saveDialog(QStringLiteral("Salva SCRIPT.DAT"),
                                             folder.filePath(QStringLiteral("Script.dat")))});
    prompter.answerPath(folder.filePath(QStringLiteral("Script.dat")));
    prompter.cancelPath();
    click("Command15");
    const auto prompts = prompter.take();
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[1], saveDialog(QStringLiteral("Salva <language>.DAT"),
                                     folder.filePath(QStringLiteral("English.dat"))));

#ifndef Q_OS_WIN
    // Typed in other case: a second file, said first; "No" writes nothing.
    prompter.answerPath(folder.filePath(QStringLiteral("SCRIPT.DAT")));
    prompter.answerPath(folder.filePath(QStringLiteral("English.dat")));
    prompter.answerNo();
    click("Command15");
    const auto asked = prompter.take();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_TRUE(asked[2].text.contains(QStringLiteral("c'è già Script.dat")))
        << asked[2].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("SCRIPT.DAT"))));
#endif
}

// An export never replaces a file unasked: over an author's sources (named in any case)
// it asks first, naming each; "No", the default, writes nothing.
TEST_F(TextSourcesLoadTest, ExportOverExistingSourcesAsksFirst) {
    load(writeSmallPair());
    const QDir folder(work.path());
    writeBytes(folder.filePath(QStringLiteral("Script.txt")), "; the author's\r\n");
    writeBytes(folder.filePath(QStringLiteral("english.txt")), "[Strings]\r\n");
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "Sì" : "No");
        prompter.answerPath(folder.filePath(QStringLiteral("SCRIPT.TXT")));
        prompter.answerPath(folder.filePath(QStringLiteral("ENGLISH.TXT")));
        if (replace)
            prompter.answerYes();
        else
            prompter.answerNo();
        click("cmdExportText");
        const auto prompts = prompter.take();
        ASSERT_GE(prompts.size(), 3u);
        EXPECT_EQ(prompts[2].kind, PromptKind::YesNo);
        EXPECT_EQ(
            prompts[2].text,
            QStringLiteral("L'esportazione sostituirebbe questi file:\n\n- %1\n- %2\n\n"
                           "Sostituirli?")
                .arg(QDir::toNativeSeparators(folder.filePath(QStringLiteral("Script.txt"))),
                     QDir::toNativeSeparators(folder.filePath(QStringLiteral("english.txt")))));
        EXPECT_EQ(readBytes(folder.filePath(QStringLiteral("Script.txt"))) ==
                      QByteArray("; the author's\r\n"),
                  !replace);
        QStringList texts;
        for (const QString& name : folder.entryList(QDir::Files))
            if (name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
                texts << name;
        EXPECT_EQ(texts.size(), 2)
            << "no second file in other case: " << texts.join(u' ').toStdString();
    }
}

// A SCRIPT.TXT whose plugin files are missing: an included file's errors are said once
// for all the levels that include it, and the refusal says which plugin files were not
// found, where they were looked for, and where their folder is chosen, which the menu
// "Strumenti" offers before any pair is loaded.
TEST_F(TextSourcesLoadTest, MissingPluginsAreSaidOnceWithWhereToChooseTheirFolder) {
    const QDir folder(work.path());
    std::string script = "[Language]\r\nFile= 0,English.txt\r\n[Options]\r\n"
                         "Plugin= 1, Plugin_Gone, IGNORE\r\n[Title]\r\nLevel= DATA\\TITLE,1\r\n";
    for (int i = 1; i <= 3; ++i)
        script += "[Level]\r\nName= Level One\r\n#INCLUDE \"Common.txt\"\r\nLevel= DATA\\L" +
                  std::to_string(i) + ",2\r\n";
    writeBytes(folder.filePath(QStringLiteral("SCRIPT.TXT")), QByteArray::fromStdString(script));
    writeBytes(folder.filePath(QStringLiteral("Common.txt")), "Customize= CUST_GONE, 1\r\n");
    writeBytes(folder.filePath(QStringLiteral("English.txt")),
               "[Strings]\r\nLevel One\r\n[PSXStrings]\r\n[PCStrings]\r\n[ExtraNG]\r\n"
               "0: Plugin_Gone\r\n");
    const auto messages = loadText(folder.path(), folder.filePath(QStringLiteral("English.txt")));
    ASSERT_FALSE(messages.empty());
    const QString& refusal = messages[0].text;
    EXPECT_EQ(refusal.count(QStringLiteral("Common.txt:1: errore:")), 1) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral(" (in 3 livelli)"))) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("Non trovati: Plugin_Gone.script.")))
        << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("- ") + QDir::toNativeSeparators(folder.path())))
        << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("nel menu Strumenti")));

    // The menu chooses the folder with no pair loaded.
    window.reset();
    openWindow();
    auto* action = window->findChild<QAction*>(QStringLiteral("actPluginFolder"));
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isEnabled());
    prompter.answerPath(folder.path());
    action->trigger();
    EXPECT_EQ(prompter.take().size(), 1u); // the folder dialog
    EXPECT_EQ(app::readPluginFolder(programFolder.path()), folder.path());
}

// A project remembers its own plugin folder (an empty one too: none but its own folders);
// other projects and binary pairs use the folder chosen for every pair.
TEST_F(TextSourcesLoadTest, AProjectRemembersItsOwnPluginFolder) {
    const QString settings = programFolder.path();
    const QString project = QDir(work.path()).filePath(QStringLiteral("one/Script.txt"));
    const QString other = QDir(work.path()).filePath(QStringLiteral("two/Script.txt"));
    ASSERT_TRUE(app::writePluginFolder(settings, QStringLiteral("/every/pair")));
    ASSERT_TRUE(app::writePluginFolder(settings, QStringLiteral("/project/own"), project));
    EXPECT_EQ(app::readPluginFolder(settings, project), QStringLiteral("/project/own"));
    EXPECT_EQ(app::readPluginFolder(settings, other), QStringLiteral("/every/pair"));
    EXPECT_EQ(app::readPluginFolder(settings), QStringLiteral("/every/pair"));
    ASSERT_TRUE(app::writePluginFolder(settings, QString(), project));
    EXPECT_EQ(app::readPluginFolder(settings, project), QString());
    EXPECT_EQ(app::readPluginFolder(settings), QStringLiteral("/every/pair"));
}

// The two exported files must be two files.
TEST_F(TextSourcesLoadTest, ExportingBothTextsToOneFileIsRefused) {
    load(writeSmallPair());
    const QString same = QDir(work.path()).filePath(QStringLiteral("BOTH.TXT"));
    prompter.answerPath(same);
    prompter.answerPath(same);
    click("cmdExportText");
    const auto prompts = prompter.take();
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[2], error(QStringLiteral("SCRIPT.TXT e il file della lingua non possono "
                                               "essere salvati nello stesso file:\n") +
                                QDir::toNativeSeparators(same) +
                                QStringLiteral("\n\nScegliere due file diversi. Nessun file è "
                                               "stato scritto.")));
    EXPECT_FALSE(QFileInfo::exists(same));
}

} // namespace
} // namespace quillmark::test
