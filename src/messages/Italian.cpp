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
    {NoticeCutExtensionBlock,
     "{1}: {2} byte dalla posizione {3} sono un blocco dell'estensione NG incompleto: il file "
     "sembra troncato.",
     ""},
    {NoticeUnknownTrailingBytes,
     "{1}: {2} byte dalla posizione {3}, dopo l'ultima stringa, non appartengono al formato.", ""},
    {NoticeCutLanguageFileName,
     "{1}: il file finisce dentro il nome di un file di lingua ({2} byte dalla posizione {3}): "
     "sembra troncato.",
     ""},
    {LossExtensionBlock,
     "{1} contiene il blocco dell'estensione NG ({2} byte), che il file nuovo non ha: andrebbe "
     "perso.",
     ""},
    {LossLevels,
     "{1} contiene {2} {2|livello|livelli} con il proprio file, il file nuovo nessuno: "
     "{2|andrebbe perso|andrebbero persi}.",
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
static_assert(inMessageOrder(kItalianTable), "one Italian entry per MessageId, in its order");

const Catalogue kItalian = kItalianTable;

} // namespace quillmark::detail
