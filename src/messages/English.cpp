// The program's messages in English, for the command line. One entry per MessageId, in
// its order; {N} is argument N, {N|one|many} a word that follows argument N's number.

#include "messages/Catalogue.h"

namespace quillmark::detail {

using enum MessageId;

constexpr Catalogue kEnglishTable = {{
    // ---------------------------------------------------------------- shared words
    {Verbatim, "{1}", ""},
    {ErrorAt, "{1}: error: {2}", ""},
    {WarningAt, "{1}: warning: {2}", ""},
    {NoticeCutExtensionBlock,
     "{1}: the {2} {2|byte|bytes} from offset {3} start like the engine extension's block but "
     "are not a whole one (the file looks cut short); they are kept as they are and written "
     "back unchanged",
     ""},
    {NoticeUnknownTrailingBytes,
     "{1}: the {2} {2|byte|bytes} from offset {3} follow the last string and are no extension "
     "block; they are kept as they are and written back unchanged",
     ""},
    {NoticeCutLanguageFileName,
     "{1} ends inside a language-file name ({2} {2|byte|bytes} from offset {3}, no terminating "
     "zero): the file looks cut short; the name is kept as far as it goes",
     ""},
    {LossExtensionBlock,
     "{1} holds the engine extension's block ({2} {2|byte|bytes}), which this build does not "
     "write",
     ""},
    {LossLevels,
     "{1} holds {2} {2|level|levels} with a level file, and the SCRIPT.DAT of this build has "
     "none",
     ""},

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
static_assert(inMessageOrder(kEnglishTable), "one English entry per MessageId, in its order");

const Catalogue kEnglish = kEnglishTable;

} // namespace quillmark::detail
