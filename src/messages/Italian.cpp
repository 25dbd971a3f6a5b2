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

    // Where a warning is: {1} the field (a command, a section or one of the parts
    // below), {2} the message; for a level, {1} its number first.
    {ExportAtPair, "{1}: {2}", ""},
    {ExportAtTitle, "titoli di testa, {1}: {2}", ""},
    {ExportAtLevel, "livello {1}, {2}: {3}", ""},

    // The parts of a pair that no command names, as a warning's field.
    {ExportPartExtensionBlock, "blocco dell'estensione NG", ""},
    {ExportPartTrailingBytes, "byte finali", ""},
    {ExportPartItems, "oggetti", ""},
    {ExportPartFlags, "flag", ""},
    {ExportPartFileNames, "nomi file", ""},
    {ExportPartLanguageExtensionBlock, "blocco dell'estensione NG del file di lingua", ""},
    {ExportPartLanguageTrailingBytes, "byte finali del file di lingua", ""},

    // What the text cannot say.
    {ExportPlatformExtension,
     "i cinque byte non possono essere scritti come sono; vengono esportati come \"{1}\" seguito "
     "da zeri",
     "{1} {1|estensione|estensioni} dei file non {1|esportata|esportate} così come {1|è|sono}"},
    {ExportLanguageFileNames,
     "i nomi dei file di lingua tornano come nomi di base in maiuscolo + .DAT, senza quelli vuoti "
     "o non scrivibili; in posizione 0 c'è {1}",
     "{1} {1|elenco|elenchi} dei file di lingua {1|riscritto|riscritti}"},
    {ExportOptionBits,
     "i bit delle opzioni {1} non vengono esportati (nessun comando li imposta, oppure DemoDisc "
     "toglierebbe dei livelli)",
     "{1} {1|gruppo|gruppi} di bit delle opzioni non {1|esportato|esportati}"},
    {ExportNameReadsAs, "la stringa {1} viene riletta come stringa {2}",
     "{1} {1|nome di livello|nomi di livello} {1|cambia|cambiano} stringa"},
    {ExportNameStandsIn,
     "la stringa {1} non può essere scritta in una riga Name= (non è in [Strings], è vuota, supera "
     "{2} byte o contiene ';' o un byte di controllo), quindi al suo posto va la prima stringa che "
     "può esserlo: viene riletta come stringa {3}",
     "{1} {1|nome di livello sostituito|nomi di livello sostituiti} da un'altra stringa"},
    {ExportNameNone,
     "la stringa {1} non può essere scritta in una riga Name= (non è in [Strings], è vuota, supera "
     "{2} byte o contiene ';' o un byte di controllo), e nessun'altra stringa può sostituirla: non "
     "viene scritta nessuna riga Name=, e lo SCRIPT.TXT esportato non si compila finché non se ne "
     "aggiunge una",
     "{1} {1|livello|livelli} senza riga Name="},
    {ExportItemOrder,
     "gli oggetti tornano ordinati per ID e pezzo, e di ogni ID e pezzo resta l'ultimo",
     "{1} {1|livello|livelli} con gli oggetti riordinati"},
    {ExportItemDropped,
     "la stringa {1} non può fare da nome in una riga di oggetto (non è in [Strings], è vuota, è "
     "più lunga di una riga che SCRIPT.EXE legge, o contiene ',', '.', ';' o un byte di "
     "controllo): l'oggetto non viene esportato",
     "{1} {1|oggetto non esportato|oggetti non esportati}"},
    {ExportItemNameReadsAs, "la stringa {1} viene riletta come stringa {2}",
     "{1} {1|nome di oggetto|nomi di oggetto} {1|cambia|cambiano} stringa"},
    {ExportFlagComesBackSet, "il flag {1} non è attivo ma il suo opcode c'è; torna attivo",
     "{1} flag di livello {1|torna attivo|tornano attivi}"},
    {ExportFlagComesBackClear, "il flag {1} è attivo senza il suo opcode; torna non attivo",
     "{1} flag di livello {1|torna non attivo|tornano non attivi}"},
    {ExportFogZero, "Fog= 0,0,0 non scrive nulla; l'opcode della nebbia non viene esportato",
     "{1} opcode della nebbia non {1|esportato|esportati}"},
    {ExportLegendReadsAs, "la stringa {1} viene riletta come stringa {2}",
     "{1} {1|legenda cambia|legende cambiano} stringa"},
    {ExportLegendDropped,
     "la stringa {1} non è un testo di [Strings] che una riga Legend= possa contenere (è vuota, "
     "supera {2} byte o contiene ';' o un byte di controllo); la legenda non viene esportata",
     "{1} {1|legenda non esportata|legende non esportate}"},
    {ExportAnimatingMIP,
     "le impostazioni tornano una per slot, in ordine di slot, senza distanza 0",
     "{1} {1|livello|livelli} con le impostazioni AnimatingMIP= riscritte"},
    {ExportResidentCuts,
     "le cutscene residenti tornano una per slot da 1 a 4, in ordine di slot, senza la cutscene 0",
     "{1} {1|livello|livelli} con le cutscene residenti riscritte"},
    {ExportFileNameMissing, "il nome file {1} non è nella tabella",
     "{1} {1|livello|livelli} con un nome file che non è nella tabella"},
    {ExportFileNameCut,
     "il nome file \"{1}\" contiene ',', ';' o un byte di controllo; viene scritto fino a lì",
     "{1} {1|nome file troncato|nomi file troncati}"},
    {ExportFileNameTable,
     "la tabella dei nomi file dei livelli torna ricostruita dalle righe Level= dei livelli "
     "(cambiano i nomi inutilizzati, i doppioni, l'ordine, le maiuscole o il riempimento)",
     "{1} {1|tabella|tabelle} dei nomi file {1|ricostruita|ricostruite}"},
    {ExportExtensionBlock,
     "{1} byte del blocco dell'estensione NG in SCRIPT.DAT non {1|viene esportato|vengono "
     "esportati}",
     "{1} {1|blocco|blocchi} dell'estensione NG di SCRIPT.DAT non {1|esportato|esportati}"},
    {ExportTrailingBytes,
     "{1} byte dopo i nomi dei file di lingua (l'inizio di un blocco dell'estensione NG troncato) "
     "non {1|viene esportato|vengono esportati}",
     "{1} {1|blocco troncato|blocchi troncati} dell'estensione NG di SCRIPT.DAT non "
     "{1|esportato|esportati}"},
    {ExportLanguageExtensionBlock,
     "{1} byte del blocco dell'estensione NG nel file di lingua non {1|viene esportato|vengono "
     "esportati}",
     "{1} {1|blocco|blocchi} dell'estensione NG del file di lingua non {1|esportato|esportati}"},
    {ExportLanguageTrailingBytes,
     "{1} byte dopo l'ultima stringa, che non {1|appartiene|appartengono} a nessuna stringa, non "
     "{1|viene esportato|vengono esportati}",
     "{1} {1|gruppo|gruppi} di byte dopo l'ultima stringa non {1|esportato|esportati}"},
    {ExportStringCut,
     "la stringa {1} contiene uno zero prima della fine; viene esportata fino a lì",
     "{1} {1|stringa troncata|stringhe troncate} a uno zero"},

    // (end of the text exporter's messages)

}};
static_assert(inMessageOrder(kItalianTable), "one Italian entry per MessageId, in its order");

const Catalogue kItalian = kItalianTable;

} // namespace quillmark::detail
