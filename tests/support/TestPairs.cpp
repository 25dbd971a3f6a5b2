/*
 * Builds script pairs for tests and moves their bytes to and from disk. A hand-made document goes
 * through the script writer into two files, while real pairs are found by scanning the subfolders
 * of a configured directory. File failures are reported as gtest failures in the running test, and
 * an absent directory simply yields no pairs.
 */
#include "support/TestPairs.h"

#include "script/ScriptIo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace quillmark::test {
namespace {

// The array reference accepts only four-character literals: ".PSX" fills five chars with its
// terminator, and the fifth byte is set to 0 here.
Extension extension(const char (&text)[5]) {
    return {static_cast<std::uint8_t>(text[0]), static_cast<std::uint8_t>(text[1]),
            static_cast<std::uint8_t>(text[2]), static_cast<std::uint8_t>(text[3]), 0};
}

QByteArray toByteArray(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

} // namespace

ScriptDocument smallDocument() {
    using namespace std::string_literals;
    ScriptDocument document;
    document.Header.FrameRate = 18000;
    document.Header.Security = 0x55;
    document.Extensions.PSXLevel = extension(".PSX");
    document.Extensions.PSXFMV = extension(".FMV");
    document.Extensions.PSXCut = extension(".CUT");
    document.Extensions.PCLevel = extension(".TR4");
    document.Extensions.PCFMV = extension(".BIK");
    document.Extensions.PCCut = extension(".TR4");
    // The s suffix keeps the written \0 inside the string, so "DATA\\TITLE\0"s holds 11
    // characters.
    document.FileNames = {"DATA\\TITLE\0"s, "DATA\\CITY\0"s, "DATA\\TEMPLE\0"s};
    document.LanguageFiles = {"ENGLISH.DAT\0"s};
    // A hex escape swallows every hex digit after it; here the space and the "o" end \xE0 and
    // \x92.
    document.Texts.Strings = {"Quillmark\0"s, "Citt\xE0 perduta\0"s, "Tempio\0"s,
                              "Chiave d\x92oro\0"s, "Leggenda\0"s};
    // Must follow the number of strings listed above.
    document.Texts.NumGeneric = 5;

    document.Levels.resize(3);
    document.Levels[1].Info.StringID = 1;
    document.Levels[1].Info.FileNameID = 1;
    document.Levels[2].Info.StringID = 2;
    document.Levels[2].Info.FileNameID = 2;
    document.Levels[2].LegendEx = true;
    // Counted from zero, so 4 is the last string, "Leggenda".
    document.Levels[2].Legend = 4;
    return document;
}

PairFiles writePair(const QString& folder, ScriptDocument document) {
    const ScriptPairBytes bytes = writeScriptPair(document);
    const PairFiles files{QDir(folder).filePath(QStringLiteral("SCRIPT.DAT")),
                          QDir(folder).filePath(QStringLiteral("ENGLISH.DAT"))};
    writeBytes(files.script, toByteArray(bytes.script));
    writeBytes(files.language, toByteArray(bytes.language));
    return files;
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    // ASSERT_TRUE needs a void function, so a failed open is only recorded and the result is then
    // empty.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed assertion leaves only this function; writePair carries on and still returns both
    // paths.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QString realScriptsFolder() {
    const QString folder = QStringLiteral(QUILLMARK_REALSCRIPTS_DIR);
    return QFileInfo(folder).isDir() ? QDir(folder).absolutePath() : QString();
}

std::vector<PairFiles> realPairs() {
    const QString root = realScriptsFolder();
    if (root.isEmpty())
        return {};
    // Each folder keeps its files under a prefix ("Engine_", "Script_") that ties a
    // language file to its SCRIPT.DAT; a folder without prefixes has one pair.
    std::vector<PairFiles> pairs;
    const QDir rootDir(root);
    for (const QString& name : rootDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir dir(rootDir.filePath(name));
        // QDir matches name filters without regard to case by default, so .DAT files are listed
        // too.
        const QStringList files = dir.entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name);
        for (const QString& script : files) {
            if (!script.endsWith(QStringLiteral("script.dat"), Qt::CaseInsensitive))
                continue;
            // "script.dat" has 10 characters: "Engine_SCRIPT.DAT" (17) leaves "Engine_", and a
            // bare "SCRIPT.DAT" leaves an empty prefix, which every name starts with.
            const QString prefix = script.left(script.size() - 10);
            for (const QString& language : files) {
                if (language != script && language.startsWith(prefix, Qt::CaseInsensitive) &&
                    !language.endsWith(QStringLiteral("script.dat"), Qt::CaseInsensitive)) {
                    pairs.push_back({dir.filePath(script), dir.filePath(language)});
                    // Only the first match in name order is paired with a script.
                    break;
                }
            }
        }
    }
    return pairs;
}

} // namespace quillmark::test
