// Everything the window tells about a pair is Italian: the compiler's warnings and
// refusals of every text source we have (the corpus cases, the real projects, the
// extension projects), the faults of cut files, what a load kept and what an export
// cannot say, for every real pair. The command line's side, English, is checked by
// the command-line test over the same files.

#include "app/PairFiles.h"
#include "app/PluginFolders.h"
#include "script/PairMessages.h"
#include "script/ScriptIo.h"
#include "support/RealPairs.h"
#include "text/TextExporter.h"
#include "ui/Report.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quillmark::test {
namespace {

// The words of a shown text, in lower case, leaving out what it quotes from the files
// (names in quotes, command words, file names, numbers): those are the user's, in any
// language.
QStringList wordsOf(QString text) {
    text.remove(QStringLiteral("Error: 0x83 opcode (End-of-data) not found!")); // the game's
    text.remove(QRegularExpression(QStringLiteral("\"[^\"\\n]*\"|'[^'\\n]*'")));
    QStringList found;
    for (const QString& token :
         text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        if (token.contains(QRegularExpression(QStringLiteral("[=\\[\\]\\\\/.0-9_#$<>]"))) &&
            !token.endsWith(u'.'))
            continue; // a command, a section, a path, a number
        const QString word = token.toLower().remove(QRegularExpression(QStringLiteral("[^a-z]")));
        if (word.size() > 1)
            found << word;
    }
    return found;
}

// A catalogue text as the window could show it: every word form of "{N|one|many}" in
// place, the arguments gone.
QString catalogueProse(std::string_view text) {
    QString prose = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    prose.replace(QRegularExpression(QStringLiteral("\\{\\d+\\|([^|}]*)\\|([^}]*)\\}")),
                  QStringLiteral(" \\1 \\2 "));
    return prose.remove(QRegularExpression(QStringLiteral("\\{\\d+\\}")));
}

// The words of every text and group caption of a catalogue.
QSet<QString> catalogueWords(Language language) {
    QSet<QString> words;
    for (std::size_t id = 0; id < kMessageCount; ++id) {
        const CatalogueEntry& entry = catalogueEntry(static_cast<MessageId>(id), language);
        for (const std::string_view text : {entry.text, entry.group})
            for (const QString& word : wordsOf(catalogueProse(text)))
                words.insert(word);
    }
    return words;
}

// Words the English catalogue uses and the Italian one never does: one of them in the
// window means a sentence that reached it untranslated. Taken from the catalogues
// themselves, so that every English sentence has words to be caught by.
const QSet<QString> kEnglishOnly =
    catalogueWords(Language::English).subtract(catalogueWords(Language::Italian));

// The English words of a shown text.
QStringList englishWords(const QString& text) {
    QStringList english;
    for (const QString& word : wordsOf(text))
        if (kEnglishOnly.contains(word))
            english << word;
    return english;
}

void expectItalian(const QString& text, const std::string& where) {
    const QStringList english = englishWords(text);
    EXPECT_TRUE(english.isEmpty()) << where << ": " << english.join(u',').toStdString() << " in\n"
                                   << text.toStdString();
}

QStringList scriptSources(const QString& root) {
    QStringList found;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).fileName().compare(QStringLiteral("SCRIPT.TXT"), Qt::CaseInsensitive) ==
            0)
            found << path;
    }
    found.sort();
    return found;
}

// Every English sentence of the catalogue holds a word the scan looks for, and no
// Italian text does. (A one-word piece, "level {1}", is a part of the sentences around
// it; "Level" is also the name of an opcode in Italian ones.)
TEST(OneLanguageTest, TheScanFindsEveryEnglishSentenceAndNoItalianText) {
    std::size_t sentences = 0;
    for (std::size_t id = 0; id < kMessageCount; ++id) {
        const auto message = static_cast<MessageId>(id);
        const QString english = catalogueProse(catalogueEntry(message, Language::English).text);
        const QString italian = catalogueProse(catalogueEntry(message, Language::Italian).text);
        if (wordsOf(english).size() > 1) {
            ++sentences;
            EXPECT_FALSE(englishWords(english).isEmpty())
                << "message " << id << ": " << english.toStdString();
        }
        EXPECT_TRUE(englishWords(italian).isEmpty())
            << "message " << id << ": " << italian.toStdString();
    }
    EXPECT_GT(sentences, 150u); // the scan saw the catalogue
}

TEST(OneLanguageTest, EveryTextSourceCompiledInTheWindowSpeaksItalian) {
    QStringList sources = scriptSources(QStringLiteral(QUILLMARK_TEXTSOURCES_DIR));
    sources << scriptSources(QStringLiteral(QUILLMARK_NGSOURCES_DIR));
    if (sources.isEmpty())
        GTEST_SKIP() << "no text sources beside the repository";
    std::size_t warnings = 0;
    std::size_t refusals = 0;
    for (const QString& script : sources) {
        const QString language = app::languageBeside(script);
        if (language.endsWith(u'/'))
            continue; // names no language source that is there
        const auto compiled =
            app::compileTextPair(script, language, app::pluginFolders({}, script));
        const std::string where = script.toStdString();
        if (const auto* failure = std::get_if<ui::Failure>(&compiled)) {
            ++refusals;
            expectItalian(ui::errorMessageText(*failure), where);
            continue;
        }
        for (const ui::ReportLine& line : std::get<app::CompiledPair>(compiled).warnings) {
            ++warnings;
            expectItalian(line.text, where);
        }
    }
    // The corpus holds sources that are refused and many that warn (the extension's
    // projects compile in its dialect, without the warnings of SCRIPT.EXE's reading that
    // skipped each of their commands: 93 in all now).
    EXPECT_GT(refusals, 5u);
    EXPECT_GT(warnings, 50u);
}

TEST(OneLanguageTest, FaultsNoticesAndExportsOfRealPairsSpeakItalian) {
    const auto pairs = realPairs(QUILLMARK_REALSCRIPTS_DIR);
    if (pairs.empty())
        GTEST_SKIP() << "no real scripts beside the repository";
    QTemporaryDir work;
    std::size_t faults = 0;
    for (const RealPair& pair : pairs) {
        for (const auto& languageFile : pair.languages) {
            const QString script = QString::fromStdString(pair.script.string());
            const QString language = QString::fromStdString(languageFile.string());
            const std::string where = pair.script.string() + " + " + languageFile.string();
            const auto loaded = app::loadPair(script, language);
            ASSERT_TRUE(std::holds_alternative<ScriptDocument>(loaded)) << where;
            const ScriptDocument& document = std::get<ScriptDocument>(loaded);
            for (const LoadNotice& notice : document.LoadNotices)
                expectItalian(ui::italianText(messageOf(notice, "SCRIPT.DAT")), where);
            const text::ExportedText exported =
                text::exportScriptText(document, "SCRIPT.DAT", "ENGLISH.DAT");
            for (const text::ExportWarning& warning : exported.warnings)
                expectItalian(
                    QString::fromStdString(text::formatExportWarning(warning, Language::Italian)),
                    where);

            // The same files cut short at a few places: each load fails in Italian.
            QFile file(script);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            for (const qsizetype cut :
                 {qsizetype{3}, qsizetype{20}, bytes.size() / 2, bytes.size() - 1}) {
                const QString cutPath = QDir(work.path()).filePath(QStringLiteral("CUT.DAT"));
                QFile out(cutPath);
                ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
                out.write(bytes.left(cut));
                out.close();
                const auto refused = app::loadPair(cutPath, language);
                if (const auto* failure = std::get_if<ui::Failure>(&refused)) {
                    ++faults;
                    expectItalian(ui::errorMessageText(*failure), where);
                }
            }
        }
    }
    EXPECT_GT(faults, 10u);
}

} // namespace
} // namespace quillmark::test
