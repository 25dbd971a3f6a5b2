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

    // ---------------------------------------------------------------- extension commands
    // Reading one line of the engine extension's dialect: every error of src/ng's
    // CommandLine. {1} is the command word, {2} the argument's position where there is one.
    {NgLineNoCommand,
     "Nessun comando: una riga dell'estensione NG inizia con la parola del comando, come "
     "\"Customize= ...\".",
     ""},
    {NgUnknownCommand, "{1} non è un comando dell'estensione NG.", ""},
    {NgNotInOlderLayout,
     "{1} non esiste nella forma più vecchia dei comandi dell'estensione, quella di questo blocco.",
     ""},
    {NgTooFewArguments, "{1} vuole almeno {2} {2|argomento|argomenti}; la riga ne ha {3}.", ""},
    {NgTooManyArguments, "{1} vuole {2} {2|argomento|argomenti}; la riga ne ha {3}.", ""},
    {NgBadNumber, "{1}, argomento {2}: \"{3}\" non è un numero, un nome noto né una loro somma.",
     ""},
    {NgValueOutOfRange, "{1}, argomento {2}: {3} è fuori dall'intervallo da {4} a {5}.", ""},
    {NgBadSwitch, "{1} vuole ENABLED o DISABLED, non \"{2}\".", ""},
    {NgUnknownString, "{1}, argomento {2}: nessuna stringa del file di lingua è \"{3}\".", ""},
    {NgTooManyWords, "{1} occuperebbe {2} parole; un comando ne tiene al massimo 255.", ""},

    // (end of the extension commands' messages)

}};
static_assert(inMessageOrder(kItalianTable), "one Italian entry per MessageId, in its order");

const Catalogue kItalian = kItalianTable;

} // namespace quillmark::detail
