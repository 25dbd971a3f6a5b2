// A real project's SCRIPT.TXT opened with "Carica" and edited in the window: "Salva" writes
// the edit into the author's own lines, and the pair compiled from them, after one question
// that lists both; undone and saved again, the sources are as they were, byte for byte.

#include "DialogTesting.h"
#include "EditorFixture.h"
#include "dialogs/frmNgCommands.h"
#include "files/Sources.h"
#include "project/WriteBack.h"
#include "support/WidgetActions.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

namespace quillmark::test {
namespace {

class ProjectSaveTest : public EditorFixture {
protected:
    QString path(const QString& name) const { return QDir(work.path()).filePath(name); }

    // A corpus project's text files and plugins copied into project/ (its DATs too, where
    // it has them as `dats`); false without the corpus.
    bool copyProject(const QString& name = QStringLiteral("TRLE_P-0c28de77"),
                     const QString& dats = QStringLiteral("dat/Engine")) {
        const QDir from(QStringLiteral(QUILLMARK_NGSOURCES_DIR "/") + name);
        if (!from.exists())
            return false;
        QDir().mkpath(path("project"));
        const auto copy = [&](const QString& file, const QString& target) {
            QFile::copy(from.filePath(file), path("project/" + target));
            QFile::setPermissions(path("project/" + target),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        };
        for (const QString& file : QDir(from.filePath("text/Script")).entryList(QDir::Files))
            copy("text/Script/" + file, file);
        for (const QString& plugin : QDir(from.filePath("plugins")).entryList(QDir::Files))
            copy("plugins/" + plugin, plugin);
        if (!dats.isEmpty()) {
            copy(dats + "/Script.dat", "Script.dat");
            copy(dats + "/English.dat", "English.dat");
        }
        return true;
    }

    std::map<QString, QByteArray> sources() const {
        std::map<QString, QByteArray> files;
        for (const QString& name : QDir(path("project")).entryList({"*.txt"}, QDir::Files))
            files[name] = readBytes(path("project/" + name));
        return files;
    }

    // The lines that differ between two states of the sources, as a line diff sees them.
    static std::vector<project::LineChange> diff(const std::map<QString, QByteArray>& before,
                                                 const std::map<QString, QByteArray>& after) {
        const auto asSources = [](const std::map<QString, QByteArray>& files) {
            project::Sources sources;
            for (const auto& [name, bytes] : files)
                sources.Files[project::fileKey(name.toStdString())] = {bytes.begin(), bytes.end()};
            return sources;
        };
        return project::linesChanged(asSources(before), asSources(after));
    }

    // Whether the pair beside the project is what its sources compile to.
    void expectPairCompiledFromSources(const QString& scriptText) {
        const QByteArray source = readBytes(path("project/" + scriptText));
        const std::vector<std::filesystem::path> plugins = {path("project").toStdString()};
        const text::CompileResult compiled =
            files::compileSources({path("project/" + scriptText).toStdString(),
                                   std::vector<std::uint8_t>(source.begin(), source.end()),
                                   std::nullopt, plugins, std::nullopt});
        ASSERT_TRUE(compiled.ok());
        const QByteArray scriptDat = readBytes(path("project/Script.dat"));
        EXPECT_TRUE(project::sameButFiller(
            compiled.script, std::vector<std::uint8_t>(scriptDat.begin(), scriptDat.end())));
        const QByteArray languageDat = readBytes(path("project/English.dat"));
        EXPECT_EQ(compiled.languages.front().bytes,
                  std::vector<std::uint8_t>(languageDat.begin(), languageDat.end()));
    }

    // "Carica" of project/`script` with its language source; "Salva" will be answered
    // with the DATs named.
    void loadProject(const QString& script = QStringLiteral("Script.txt"),
                     const QString& language = QStringLiteral("English.txt"),
                     const QString& scriptDat = QStringLiteral("Script.dat"),
                     const QString& languageDat = QStringLiteral("English.dat")) {
        prompter.answerPath(path("project/" + script));
        prompter.answerPath(path("project/" + language));
        click("Command7");
        prompter.take();
        proposedScript = path("project/" + scriptDat);
        proposedLanguage = path("project/" + languageDat);
    }

    void typeTrack(const QString& text) {
        auto* track = find<QLineEdit>("txtTrack");
        typeInto(track, text);
        finishTyping(track);
    }

    // "Salva" with the project's DATs, the question answered `answer`; the prompts after
    // the two dialogs.
    std::vector<Prompt> saveProject(bool answer) {
        prompter.answerPath(proposedScript);
        prompter.answerPath(proposedLanguage);
        if (answer)
            prompter.answerYes();
        else
            prompter.answerNo();
        click("Command15");
        auto prompts = prompter.take();
        EXPECT_GE(prompts.size(), 3u);
        return prompts.size() < 2 ? prompts
                                  : std::vector<Prompt>(prompts.begin() + 2, prompts.end());
    }
};

TEST_F(ProjectSaveTest, AnEditGoesIntoItsLineAndThePairIsCompiledFromTheSources) {
    if (!copyProject())
        GTEST_SKIP() << "no extension projects beside the repository";
    const auto original = sources();
    loadProject();
    clickRow("lstLevels", 1);
    const QString track = find<QLineEdit>("txtTrack")->text();
    const QString changed =
        track == QStringLiteral("99") ? QStringLiteral("98") : QStringLiteral("99");
    typeTrack(changed);

    // "No" writes nothing.
    auto prompts = saveProject(false);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].kind, PromptKind::YesNo);
    EXPECT_TRUE(
        prompts[0].text.startsWith(QStringLiteral("Righe dei sorgenti cambiate:\nScript.txt:")))
        << prompts[0].text.toStdString();
    EXPECT_TRUE(prompts[0].text.contains(QDir::toNativeSeparators(path("project/Script.txt"))));
    EXPECT_EQ(sources(), original);

    prompts = saveProject(true);
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[1].title, QStringLiteral("Salvataggio completato"));
    const auto saved = sources();
    // One line of SCRIPT.TXT changed, and in it only the track.
    const auto changes = diff(original, saved);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].File, "SCRIPT.TXT");
    ASSERT_TRUE(changes[0].Old && changes[0].New); // changed in place
    EXPECT_NE(changes[0].New->find(changed.toStdString()), std::string::npos) << *changes[0].New;
    EXPECT_NE(changes[0].Old->find(track.toStdString()), std::string::npos) << *changes[0].Old;
    // The DATs are the compile of the saved sources.
    expectPairCompiledFromSources(QStringLiteral("Script.txt"));

    // Undone and saved: the sources as the author wrote them.
    window->undoAction()->trigger();
    prompts = saveProject(true);
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(sources(), original);
}

// A level renamed (another string picked as its name) and an extension command added to
// it, in a project whose one level keeps its lines in files of its own: "Salva" changes
// its Name= line and adds the command beside its neighbour in the block, in the file that
// neighbour stands in, and nothing else; the pair is the compile of the saved sources.
TEST_F(ProjectSaveTest, ARenamedLevelAndAnAddedCommandGoIntoTheLevelsOwnFiles) {
    if (!copyProject(QStringLiteral("trle-aod_animations-08c6746b_Script"), {}))
        GTEST_SKIP() << "no extension projects beside the repository";
    const auto original = sources();
    loadProject(QStringLiteral("Script.TXT"), QStringLiteral("English.TXT"));
    clickRow("lstLevels", 1);
    auto* name = find<QComboBox>("cmbName");
    const QString oldName = name->currentText();
    ASSERT_EQ(oldName, QStringLiteral("Demo - Lara - TE"));
    chooseEntry(name, name->currentIndex() + 1);
    const QString newName = name->currentText();
    ASSERT_NE(newName, oldName);
    ASSERT_TRUE(test::whileOpen<dialogs::frmNgCommands>(
        find<QAbstractButton>("cmdNgCommands"), [](dialogs::frmNgCommands& dialog) {
            control<QComboBox>(dialog, "cmbSection")->setCurrentIndex(2);
            control<QLineEdit>(dialog, "txtCommand")
                ->setText(QStringLiteral("ColorRGB= 152, 1, 2, 3"));
            control<QAbstractButton>(dialog, "cmdAdd")->click();
        }));

    prompter.answerPath(path("project/Script.dat"));
    prompter.answerPath(path("project/English.dat"));
    prompter.answerYes();
    click("Command15");
    const auto prompts = prompter.take();
    ASSERT_EQ(prompts.size(), 4u);
    EXPECT_EQ(prompts[3].title, QStringLiteral("Salvataggio completato"));

    const auto changes = diff(original, sources());
    ASSERT_EQ(changes.size(), 2u);
    // The name, in place, in the level's own file.
    const auto renamed = std::ranges::find_if(
        changes, [](const project::LineChange& change) { return change.Old.has_value(); });
    ASSERT_NE(renamed, changes.end());
    EXPECT_EQ(renamed->File, "DEMO_TE.TXT");
    EXPECT_EQ(*renamed->Old, "Name=\t\t\t" + oldName.toStdString());
    EXPECT_EQ(*renamed->New, "Name=\t\t\t" + newName.toStdString());
    // The command, added in a file only this level reads, not in SCRIPT.TXT.
    const auto added = std::ranges::find_if(
        changes, [](const project::LineChange& change) { return !change.Old.has_value(); });
    ASSERT_NE(added, changes.end());
    EXPECT_EQ(added->New, "ColorRGB= 152, 1, 2, 3");
    EXPECT_NE(added->File, "SCRIPT.TXT");
    expectPairCompiledFromSources(QStringLiteral("Script.TXT"));
}

// A source changed by another program after "Carica" is never overwritten: the save says
// so and writes nothing.
TEST_F(ProjectSaveTest, ASourceChangedOnDiskIsNotOverwritten) {
    if (!copyProject())
        GTEST_SKIP() << "no extension projects beside the repository";
    loadProject();
    clickRow("lstLevels", 1);
    typeTrack(QStringLiteral("77"));
    QFile language(path("project/English.txt"));
    ASSERT_TRUE(language.open(QIODevice::Append));
    language.write("; added by another editor\r\n");
    language.close();
    const auto before = sources();
    const QByteArray dat = readBytes(path("project/Script.dat"));

    prompter.answerPath(proposedScript);
    prompter.answerPath(proposedLanguage);
    click("Command15");
    const auto prompts = prompter.take();
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_TRUE(prompts[2].text.contains(QStringLiteral("è cambiato sul disco")))
        << prompts[2].text.toStdString();
    EXPECT_EQ(sources(), before);
    EXPECT_EQ(readBytes(path("project/Script.dat")), dat);
}

// "Esporta testo" of the project's binary pair, edited, into the project's own folder: the
// question offers to change only the lines that differ; "Sì" changes that one line, and
// nothing else; "Annulla" writes nothing.
TEST_F(ProjectSaveTest, AnExportIntoTheProjectsFolderChangesOnlyTheLinesThatDiffer) {
    if (!copyProject())
        GTEST_SKIP() << "no extension projects beside the repository";
    const auto original = sources();
    load({path("project/Script.dat"), path("project/English.dat")});
    clickRow("lstLevels", 1);
    const QString track = find<QLineEdit>("txtTrack")->text();
    typeTrack(track == QStringLiteral("99") ? QStringLiteral("98") : QStringLiteral("99"));

    for (const ui::Answer answer : {ui::Answer::Cancel, ui::Answer::Yes}) {
        prompter.answerPath(path("project/Script.txt"));
        prompter.answerPath(path("project/English.txt"));
        prompter.answerChoice(answer);
        click("cmdExportText");
        const auto prompts = prompter.take();
        ASSERT_GE(prompts.size(), 3u);
        EXPECT_EQ(prompts[2].kind, PromptKind::YesNoCancel);
        EXPECT_TRUE(
            prompts[2].text.contains(QStringLiteral("Righe che cambierebbero:\nScript.txt:")))
            << prompts[2].text.toStdString();
        if (answer == ui::Answer::Cancel) {
            EXPECT_EQ(prompts.size(), 3u);
            EXPECT_EQ(sources(), original);
        }
    }
    const auto changes = diff(original, sources());
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].File, "SCRIPT.TXT");
    EXPECT_TRUE(changes[0].Old && changes[0].New); // changed in place
}

// A level's fog set in a file that two levels include: "Salva" asks first, naming the line
// and how many levels read it, and where the level's own line would go. "Annulla" writes
// nothing; "Solo in questo livello" leaves the shared file and adds the level's own fog
// line after its #INCLUDE, the other level as it was; "Per tutti i livelli" changes the
// shared line for both (that line gone again), and the window shows the other level
// changed too.
TEST_F(ProjectSaveTest, ALineOfASharedFileIsChangedForAllOrForOneLevelAsTheUserSays) {
    if (!copyProject(QStringLiteral("trle-aod_animations-077090dd_Script"), {}))
        GTEST_SKIP() << "no extension projects beside the repository";
    loadProject(QStringLiteral("Script.TXT"), QStringLiteral("English.TXT"),
                QStringLiteral("SCRIPT.DAT"), QStringLiteral("ENGLISH.DAT"));
    const QByteArray shared = readBytes(path("project/WIP_stuff.txt"));
    const QByteArray script = readBytes(path("project/Script.TXT"));
    clickRow("lstLevels", 1);
    auto* red = find<QLineEdit>("txtFog_0");
    ASSERT_TRUE(red->text() == QStringLiteral("16")) << red->text().toStdString();
    typeInto(red, QStringLiteral("17"));
    finishTyping(red);

    const auto save = [&](std::optional<int> way) {
        prompter.answerPath(proposedScript);
        prompter.answerPath(proposedLanguage);
        prompter.answerWay(way);
        if (way)
            prompter.answerYes(); // the save's own question
        click("Command15");
        const auto prompts = prompter.take();
        EXPECT_GE(prompts.size(), 3u);
        return prompts.size() < 3 ? Prompt{} : prompts[2];
    };
    const Prompt asked = save(std::nullopt);
    EXPECT_EQ(asked.kind, PromptKind::Choice);
    EXPECT_EQ(asked.choices, QStringList({QStringLiteral("Per tutti i livelli"),
                                          QStringLiteral("Solo in questo livello")}));
    EXPECT_TRUE(asked.text.contains(QStringLiteral("- WIP_stuff.txt:38 (in 2 livelli)")))
        << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains(QStringLiteral("- Script.TXT, dopo la riga 75: Fog=")))
        << asked.text.toStdString();
    EXPECT_EQ(readBytes(path("project/WIP_stuff.txt")), shared);
    EXPECT_EQ(readBytes(path("project/Script.TXT")), script);

    // Only this level: one line added to SCRIPT.TXT after the #INCLUDE, nothing else.
    save(1);
    EXPECT_EQ(readBytes(path("project/WIP_stuff.txt")), shared);
    QList<QByteArray> lines = readBytes(path("project/Script.TXT")).split('\n');
    const QList<QByteArray> was = script.split('\n');
    ASSERT_EQ(lines.size(), was.size() + 1);
    EXPECT_TRUE(lines[75].startsWith("Fog=")) << lines[75].toStdString();
    EXPECT_TRUE(lines[75].contains("17")) << lines[75].toStdString();
    lines.removeAt(75);
    EXPECT_EQ(lines, was);
    clickRow("lstLevels", 2);
    EXPECT_EQ(find<QLineEdit>("txtFog_0")->text(), QStringLiteral("16"));

    // For all: the shared line changed, the level's own line gone again.
    clickRow("lstLevels", 1);
    save(0);
    EXPECT_EQ(readBytes(path("project/Script.TXT")), script);
    const QList<QByteArray> now = readBytes(path("project/WIP_stuff.txt")).split('\n');
    const QList<QByteArray> before = shared.split('\n');
    ASSERT_EQ(now.size(), before.size());
    EXPECT_EQ(now[37], QByteArray(before[37]).replace("16,24,32", "17,24,32"));
    // The other level that includes the file shows the fog it now has.
    clickRow("lstLevels", 2);
    EXPECT_EQ(find<QLineEdit>("txtFog_0")->text(), QStringLiteral("17"));
}

} // namespace
} // namespace quillmark::test
