#pragma once

// A script pair near the size limits of the format, in two versions that differ in
// every level and every string, for tests that save while something goes wrong.

#include "script/ScriptDocument.h"

#include <QByteArray>

namespace quillmark::test {

// Version 0 or 1: 200 levels with objects, resident cutscenes and every attribute,
// and 900 strings.
ScriptDocument largeDocument(int version);

struct PairBytes {
    QByteArray script, language;
    friend bool operator==(const PairBytes&, const PairBytes&) = default;
};

// The two files a save of the document writes.
PairBytes savedBytes(ScriptDocument document);

} // namespace quillmark::test
