// What keeps one project's files apart from another's and keeps what a file holds: the
// language file proposed after a SCRIPT.DAT, the question before a save that would drop
// the extension's block, and what the reader kept beyond the format.

#include "EditorFixture.h"
#include "app/PairFiles.h"
#include "script/LanguageFile.h"

#include <QDir>
#include <QFile>

namespace quillmark::test {
namespace {

class PairSafetyTest : public EditorFixture {
protected:
    QString path(const QString& name) const { return QDir(work.path()).filePath(name); }

    // A real pair made by the extension's compiler, copied into `folder` under its
    // own names; empty when the real pairs are not beside the repository.
    PairFiles copyRealExtensionPair(const QString& folder) {
        const QDir from(realScriptsFolder() + QStringLiteral("/TRLE_P"));
        if (realScriptsFolder().isEmpty() || !from.exists())
            return {};
        QDir().mkpath(path(folder));
        const PairFiles copy{path(folder + QStringLiteral("/Script.dat")),
                             path(folder + QStringLiteral("/English.dat"))};
        QFile::copy(from.filePath(QStringLiteral("Engine_Script.dat")), copy.script);
        QFile::copy(from.filePath(QStringLiteral("Engine_English.dat")), copy.language);
        // The real pairs are read-only, and Windows copies that mark with a file.
        for (const QString& file : {copy.script, copy.language})
            QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return copy;
    }

    // "Carica" of `script`, cancelled at the language dialog: what that dialog proposed.
    QString proposedLanguageFor(const QString& script) {
        prompter.answerPath(script);
        prompter.cancelPath();
        click("Command7");
        const auto prompts = prompter.take();
        EXPECT_EQ(prompts.size(), 2u);
        return prompts.size() == 2 ? prompts[1].proposed : QString();
    }
};

// With project A loaded, choosing B's SCRIPT.DAT proposes B's language file: the one
// its first language slot names, in B's folder, whatever the case of its name there;
// B's folder alone when B names no file that is there.
// The size of the extension block that ends `file` (its trailer's last word).
qsizetype blockSize(const QByteArray& file) {
    const auto* end = reinterpret_cast<const unsigned char*>(file.constEnd());
    return static_cast<qsizetype>(end[-4] | end[-3] << 8 | end[-2] << 16 | end[-1] << 24);
}

TEST_F(PairSafetyTest, TheLanguageDialogProposesTheChosenScriptsOwnLanguageFile) {
    load(writeSmallPair()); // project A: SCRIPT.DAT and ENGLISH.DAT in the work folder
    ASSERT_TRUE(loadMessages.empty());

    QDir().mkpath(path("B"));
    const PairFiles b = writePair(path("B"), smallDocument());
    // Written anew under the other name: a rename that changes only the case of a name
    // fails under Wine.
    const QByteArray language = readBytes(b.language);
    QFile::remove(b.language);
    writeBytes(path("B/english.dat"), language);
    EXPECT_EQ(proposedLanguageFor(b.script), path("B/english.dat"));

    QFile::remove(path("B/english.dat"));
    EXPECT_EQ(proposedLanguageFor(b.script), path("B") + u'/');

    // A SCRIPT.DAT that cannot be read is refused before a language file is asked for.
    QDir().mkpath(path("C"));
    writeBytes(path("C/SCRIPT.DAT"), "not a script");
    writeBytes(path("C/ENGLISH.DAT"), "");
    prompter.answerPath(path("C/SCRIPT.DAT"));
    click("Command7");
    const auto refused = prompter.take();
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[1].title, QStringLiteral("Errore"));
    EXPECT_TRUE(refused[1].text.endsWith(QDir::toNativeSeparators(path("C/SCRIPT.DAT")) +
                                         QStringLiteral(" non è stato caricato correttamente")));

    // A SCRIPT.TXT: the language source its [Language] section names, beside it.
    QDir().mkpath(path("D"));
    writeBytes(path("D/SCRIPT.TXT"), "[Language]\r\nFile= 0,Inglese.txt\r\n");
    writeBytes(path("D/INGLESE.TXT"), "[Strings]\r\nx\r\n");
    prompter.answerPath(path("D/SCRIPT.TXT"));
    prompter.cancelPath();
    click("Command7");
    const auto prompts = prompter.take();
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[1], openDialog(QStringLiteral("Apri <language>.TXT"), path("D/INGLESE.TXT"),
                                     ui::FileKind::TextSources));
}

// A pair without the extension's block saved over files that hold one (a project's
// DATs, after its SCRIPT.TXT was loaded) asks first, naming each file and what goes (the
// blocks, and here the project's strings, more than the small pair's); No, the default,
// writes nothing. Files that hold no more than the save are replaced without a question.
TEST_F(PairSafetyTest, ASaveThatWouldDropTheExtensionBlockAsksFirst) {
    const PairFiles project = copyRealExtensionPair(QStringLiteral("project"));
    if (project.script.isEmpty())
        GTEST_SKIP() << "no real pairs beside the repository";
    const QByteArray oldScript = readBytes(project.script);
    const QByteArray oldLanguage = readBytes(project.language);
    load(writeSmallPair());
    ASSERT_TRUE(loadMessages.empty());

    ASSERT_TRUE(oldScript.chopped(4).endsWith("NGLE"));
    const std::size_t oldStrings =
        readLanguageFile(std::span(reinterpret_cast<const std::uint8_t*>(oldLanguage.constData()),
                                   static_cast<std::size_t>(oldLanguage.size())))
            .Strings.size();
    const std::size_t newStrings = smallDocument().Texts.Strings.size();
    ASSERT_GT(oldStrings, newStrings);
    const Prompt question = riskyQuestion(
        QStringLiteral("Conferma"),
        QStringLiteral("Il salvataggio sostituirebbe file che contengono più di quanto verrà "
                       "scritto:\n\n- %1 contiene il blocco dell'estensione NG (%2 byte), che il "
                       "file nuovo non ha: andrebbe perso.\n- %3 contiene il blocco "
                       "dell'estensione NG (%4 byte), che il file nuovo non ha: andrebbe perso."
                       "\n- %3 contiene %5 stringhe, il file nuovo %6: %7 stringhe andrebbero "
                       "perse.\n\nSostituirli comunque?")
            .arg(QDir::toNativeSeparators(project.script))
            .arg(blockSize(oldScript))
            .arg(QDir::toNativeSeparators(project.language))
            .arg(blockSize(oldLanguage))
            .arg(oldStrings)
            .arg(newStrings)
            .arg(oldStrings - newStrings));

    EXPECT_EQ(save(project.script, project.language, false), std::vector<Prompt>{question});
    EXPECT_EQ(readBytes(project.script), oldScript);
    EXPECT_EQ(readBytes(project.language), oldLanguage);

    const auto replaced = save(project.script, project.language, true);
    ASSERT_EQ(replaced.size(), 2u);
    EXPECT_EQ(replaced[0], question);
    EXPECT_EQ(replaced[1], savedMessage(project.script, project.language));
    EXPECT_FALSE(readBytes(project.script).chopped(4).endsWith("NGLE"));

    // Now they hold what the document holds: no question.
    EXPECT_EQ(save(project.script, project.language),
              std::vector<Prompt>{savedMessage(project.script, project.language)});
}

// The steps a user took on a real project: its SCRIPT.TXT (written in the extension's
// dialect, with its plugins' files beside it) loaded with "Carica", then "Salva" with
// the proposed names, which are the project's own DATs. The source compiles as the
// extension's compiler compiles it, block included, so the save loses nothing and asks
// nothing: the DATs it writes are the committed ones but for the control record's
// random filler.
TEST_F(PairSafetyTest, AProjectsScriptTxtLoadsWithItsBlockAndSavesOverItsDats) {
    const QDir from(QStringLiteral(QUILLMARK_NGSOURCES_DIR "/TRLE_P-0c28de77"));
    if (!from.exists())
        GTEST_SKIP() << "no extension projects beside the repository";
    QDir().mkpath(path("project"));
    const auto copy = [&](const QString& file, const QString& name) {
        const QString target = path("project/" + name);
        QFile::copy(from.filePath(file), target);
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return target;
    };
    const QString scriptTxt = copy("text/Script/Script.txt", "Script.txt");
    const QString languageTxt = copy("text/Script/English.txt", "English.txt");
    const QString scriptDat = copy("dat/Engine/Script.dat", "Script.dat");
    const QString languageDat = copy("dat/Engine/English.dat", "English.dat");
    for (const QString& plugin : QDir(from.filePath("plugins")).entryList(QDir::Files))
        copy("plugins/" + plugin, plugin);
    const QByteArray oldScript = readBytes(scriptDat);
    const QByteArray oldLanguage = readBytes(languageDat);

    prompter.answerPath(scriptTxt);
    prompter.answerPath(languageTxt);
    click("Command7");
    auto prompts = prompter.take();
    ASSERT_GE(prompts.size(), 2u);
    EXPECT_EQ(prompts[1], openDialog(QStringLiteral("Apri <language>.TXT"), languageTxt,
                                     ui::FileKind::TextSources));
    for (std::size_t i = 2; i < prompts.size(); ++i) // the compiler's warnings, if any
        EXPECT_EQ(prompts[i].title, QStringLiteral("Avvisi del compilatore"))
            << prompts[i].text.toStdString();
    ASSERT_EQ(window->windowTitle(),
              QStringLiteral("Quillmark - ") + QDir::toNativeSeparators(scriptTxt));
    EXPECT_FALSE(window->document().ExtensionBlock.empty());

    proposedScript = scriptDat;
    proposedLanguage = languageDat;
    EXPECT_EQ(save(scriptDat, languageDat),
              std::vector<Prompt>{savedMessage(scriptDat, languageDat)});
    EXPECT_EQ(readBytes(languageDat), oldLanguage);
    const QByteArray newScript = readBytes(scriptDat);
    ASSERT_EQ(newScript.size() - blockSize(newScript), oldScript.size() - blockSize(oldScript));
    EXPECT_EQ(newScript.first(newScript.size() - blockSize(newScript)),
              oldScript.first(oldScript.size() - blockSize(oldScript)));
}

// The extension's own pair saved over itself keeps its block: nothing to ask.
TEST_F(PairSafetyTest, APairWithItsBlockSavesOverItselfWithoutAQuestion) {
    const PairFiles project = copyRealExtensionPair(QStringLiteral("project"));
    if (project.script.isEmpty())
        GTEST_SKIP() << "no real pairs beside the repository";
    const QByteArray oldScript = readBytes(project.script);
    load(project);
    ASSERT_TRUE(loadMessages.empty());
    EXPECT_EQ(save(project.script, project.language),
              std::vector<Prompt>{savedMessage(project.script, project.language)});
    EXPECT_EQ(readBytes(project.script), oldScript);
}

// A language file whose extension block was cut: the load says which bytes it kept and
// where, and a save writes them back as they were, never inside the last string.
TEST_F(PairSafetyTest, ALanguageFileWithACutBlockLoadsWithAWarningAndSavesUnchanged) {
    const PairFiles project = copyRealExtensionPair(QStringLiteral("project"));
    if (project.script.isEmpty())
        GTEST_SKIP() << "no real pairs beside the repository";
    // The last 100 bytes gone: the block's trailer with them.
    const QByteArray cut = readBytes(project.language).chopped(100);
    writeBytes(project.language, cut);

    load(project);
    ASSERT_EQ(loadMessages.size(), 1u);
    EXPECT_EQ(loadMessages[0].kind, PromptKind::Message);
    EXPECT_EQ(loadMessages[0].icon, ui::MessageIcon::Warning);
    EXPECT_EQ(loadMessages[0].title, QStringLiteral("Avvisi del caricamento"));
    EXPECT_TRUE(loadMessages[0].text.startsWith(
        QStringLiteral("- ") + QDir::toNativeSeparators(project.language) + QStringLiteral(": ")))
        << loadMessages[0].text.toStdString();
    EXPECT_TRUE(
        loadMessages[0].text.contains(QStringLiteral("blocco dell'estensione NG incompleto")))
        << loadMessages[0].text.toStdString();
    // No string holds the kept bytes.
    for (const Text& string : window->document().Texts.Strings)
        EXPECT_EQ(string.find("NGLE"), std::string::npos);

    QDir().mkpath(path("out"));
    const PairFiles out{path("out/Script.dat"), path("out/English.dat")};
    EXPECT_EQ(save(out.script, out.language),
              std::vector<Prompt>{savedMessage(out.script, out.language)});
    EXPECT_EQ(readBytes(out.language), cut);
    EXPECT_EQ(readBytes(out.script), readBytes(project.script));
}

} // namespace
} // namespace quillmark::test
