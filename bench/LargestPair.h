#pragma once

// The largest pair the format allows, for the benchmarks: 255 levels with every
// attribute and a few objects, 255 file names, 1024 strings, the level area and the
// string data close to their 32767-byte limits.

#include "script/ScriptDocument.h"
#include "script/ScriptIo.h"

#include <vector>

namespace quillmark::bench {

ScriptDocument largestPossibleDocument();

// The document above, as the two files hold it.
ScriptPairBytes largestPossiblePair();

// A full object list of 145 entries: every kind, IDs and pieces in turn, names spread
// over the string table. More than a level block can hold, but what the object panel
// can be asked to show.
std::vector<ObjectEntry> fullObjectList();

} // namespace quillmark::bench
