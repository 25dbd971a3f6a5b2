#pragma once

// Script pairs for the UI tests: a small one built here, and the real pairs beside the
// repository when that folder exists.

#include "script/ScriptDocument.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace quillmark::test {

// Three levels: the title (file DATA\TITLE), "Città perduta" (DATA\CITY) and
// "Tempio" (DATA\TEMPLE, legend string 4). Five strings, among them the
// Windows-1252 letters à (0xE0) and ’ (0x92).
ScriptDocument smallDocument();

struct PairFiles {
    QString script;
    QString language;
};

// Writes the document's two files into `folder` as SCRIPT.DAT and ENGLISH.DAT.
PairFiles writePair(const QString& folder, ScriptDocument document);

QByteArray readBytes(const QString& path);
// The bytes of `data`, as the core reads them.
inline std::vector<std::uint8_t> bytesOf(const QByteArray& data) {
    return {data.begin(), data.end()};
}
void writeBytes(const QString& path, const QByteArray& bytes);

// The folder of real pairs ("" when it is absent), and each pair in it whose
// language file belongs to it.
QString realScriptsFolder();
std::vector<PairFiles> realPairs();

} // namespace quillmark::test
