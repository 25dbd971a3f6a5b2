// "Carica" of a pair's text sources: SCRIPT.TXT and its language .TXT compiled in
// memory and shown as a loaded pair, and "Salva" then writing the binary files beside
// them, byte for byte as the reference compiler wrote them.

#include "EditorFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
        EXPECT_EQ(prompts[1], openDialog(QStringLiteral("Apri <language>.TXT"), expectedLanguage));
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
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillmark - ") + script);
    EXPECT_EQ(entries(list("lstLevels")).first(), QStringLiteral("Titoli di testa"));
    EXPECT_EQ(entries(list("lstLevels")).value(1), QStringLiteral("Level One"));

    // "Salva" proposes the binary files beside the sources, never the sources.
    const QString scriptDat = QDir(folder).filePath(QStringLiteral("SCRIPT.DAT"));
    const QString languageDat = QDir(folder).filePath(QStringLiteral("english.dat"));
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
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral(": error: ")))
        << messages[0].text.toStdString();
    EXPECT_EQ(messages[1], error(QDir(folder).filePath(QStringLiteral("SCRIPT.TXT")).toUpper() +
                                 QStringLiteral(" non è stato caricato correttamente")));
    EXPECT_TRUE(window->document() == before);
    EXPECT_EQ(window->windowTitle(), caption);
}

} // namespace
} // namespace quillmark::test
