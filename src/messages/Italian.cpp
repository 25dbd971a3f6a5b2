// The program's messages in Italian, for the window. One entry per MessageId, in
// its order; {N} is argument N, {N|one|many} a word that follows argument N's number.

#include "messages/Catalogue.h"

namespace quillmark::detail {

using enum MessageId;

constexpr Catalogue kItalianTable = {{
    // ---------------------------------------------------------------- shared words
    {Verbatim, "{1}", ""},
    {ErrorAt, "{1}: errore: {2}", ""},
    {WarningAt, "{1}: avviso: {2}", ""},

    // ---------------------------------------------------------------- script core
    // Faults of the binary pair: every ScriptError of src/script, and the pieces
    // that say where in a file they are.

    // (end of the script core's messages)

    // ---------------------------------------------------------------- text compiler
    // The compiler of SCRIPT.TXT and the language sources: every Diagnostic of
    // src/text but the exporter's.

    // (end of the text compiler's messages)

    // ---------------------------------------------------------------- text exporter
    // What an export to text cannot say: every ExportWarning of src/text.

    // (end of the text exporter's messages)

}};
static_assert(inMessageOrder(kItalianTable), "one Italian entry per MessageId, in its order");

const Catalogue kItalian = kItalianTable;

} // namespace quillmark::detail
