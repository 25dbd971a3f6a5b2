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

    // Where a fault is.
    {ScriptDatFile, "SCRIPT.DAT", ""},
    {LanguageFileLabel, "File di lingua", ""},
    {InLevel, "{1}, livello {2}", ""},
    {AtFileOffset, "{1}, offset {2}: {3}", ""},

    // A file that ends before what it announces.
    {FileTruncated, "{1} troncato: ha {2} byte, ma {3}.", ""},
    {FileIncompleteBeforeExtension,
     "{1} incompleto: prima del blocco dell'estensione NG ha {2} byte, ma {3}.", ""},
    {CutHeaderAlone, "la sola intestazione ne occupa {1}", ""},
    {CutScriptHeaderAnnounces,
     "la sua intestazione ({1} nomi file in {2} byte, {3} livelli in {4} byte) ne annuncia almeno "
     "{5}: finisce dentro {6}",
     ""},
    {PartFileNameTable, "la tabella dei nomi file", ""},
    {PartFileNames, "i nomi file", ""},
    {PartLevelTable, "la tabella dei livelli", ""},
    {PartLevelBlocks, "i blocchi dei livelli", ""},
    {CutStringOffsetTable,
     "l'intestazione annuncia {1} stringhe, la cui tabella degli offset arriva all'offset {2}", ""},
    {CutStringStart, "la tabella degli offset fa cominciare la stringa {1} all'offset {2}", ""},
    {CutLastString, "l'ultima stringa (la {1}, dall'offset {2}) non arriva al suo zero finale", ""},
    {ReadPastEnd, "{1}: all'offset {2} servono {3} byte, ma i dati finiscono all'offset {4}.", ""},

    // SCRIPT.DAT's header and offset tables.
    {HeaderEncrypted,
     "SCRIPT.DAT è stato compilato dall'estensione NG con l'intestazione cifrata (Settings= con il "
     "bit 0x08): questo formato non può ancora essere letto.",
     ""},
    {HeaderSecondWordNotZero,
     "la seconda parola dell'intestazione deve essere 0, vale {1}. Non è un file SCRIPT.DAT di "
     "Tomb Raider IV.",
     ""},
    {HeaderNoLevels,
     "il file non contiene livelli, nemmeno quello dei titoli di testa, senza il quale il gioco "
     "non può partire.",
     ""},
    {FileNamesLengthOverMax, "la lunghezza dei nomi file vale {1}, oltre il massimo di {2}.", ""},
    {LevelsLengthOverMax, "la lunghezza dei livelli vale {1}, oltre il massimo di {2}.", ""},
    {TableOfFileNames, "dei nomi file", ""},
    {TableOfLevels, "dei livelli", ""},
    {TableOffsetNotZero, "nella tabella {1} l'offset {2} ({3}) deve essere 0.", ""},
    {TableOffsetBelowPrevious,
     "nella tabella {1} l'offset {2} ({3}) è minore del precedente ({4}).", ""},
    {TableOffsetPastEnd,
     "nella tabella {1} l'offset {2} ({3}) va oltre la fine del blocco ({4} byte).", ""},
    {TableEmptyButBlock, "la tabella {1} è vuota, ma il suo blocco occupa {2} byte.", ""},
    {BytesAfterLanguageFileNames,
     "{1} byte dopo l'ottavo nome di file di lingua, che il formato non prevede.", ""},

    // A level block.
    {MissingEndAfterInfo, "Error: 0x83 opcode (End-of-data) not found!\n{1}, offset {2}.", ""},
    {MissingEndAtBlockEnd,
     "Error: 0x83 opcode (End-of-data) not found!\n{1}: il blocco finisce all'offset {2} senza "
     "l'opcode Level o Title seguito da 0x83.",
     ""},
    {BytesAfterLevelEnd, "{1} byte dopo la fine del livello (opcode 0x83), dentro il suo blocco.",
     ""},
    {BlockTooManyObjects, "più di {1} oggetti {2}.", ""},
    {BlockTooManyResidentCuts, "più di {1} cutscene residenti.", ""},
    {TitleLevelSubject, "Il livello 0 (titoli di testa)", ""},
    {LevelSubject, "Il livello {1}", ""},
    {ObjectNoOpcode,
     "{1} ha un oggetto {2} con ID {3}, che il formato non può scrivere: gli ID vanno da 1 a {4}.",
     ""},
    {ComboObjectNoOpcode,
     "{1} ha un oggetto {2} con ID {3} e pezzo {4}, che il formato non può scrivere: gli ID vanno "
     "da 1 a {5}, i pezzi sono 1 o 2.",
     ""},
    {TooManyResidentCuts, "{1} ha {2} cutscene residenti, più delle {3} che un livello può tenere.",
     ""},
    {ResidentCutNoOpcode,
     "{1} ha una cutscene residente (numero {2}) nella posizione {3}, che il formato non può "
     "scrivere: le posizioni vanno da 1 a 4.",
     ""},
    {LevelBlockTooLong,
     "{1} occupa {2} byte nel file, più dei {3} che il gioco accetta per un livello.", ""},

    // A level's object list.
    {LevelTooManyObjects, "Il livello {1} ha più di {2} oggetti {3}.", ""},
    {UnknownObjectKind, "Il livello {1} ha un oggetto (riga {2}) di tipo sconosciuto {3}.", ""},

    // A save of SCRIPT.DAT.
    {SaveTooManyLevels, "Ci sono {1} livelli, al massimo {2}.", ""},
    {SaveTooManyFileNames, "Ci sono {1} nomi file, al massimo {2}.", ""},
    {SaveTooManyLanguageFiles, "Ci sono {1} nomi di file di lingua, al massimo {2}.", ""},
    {SaveLevelBlocksTooLong,
     "I blocchi dei livelli occupano {1} byte, più dei {2} che SCRIPT.DAT ammette.", ""},
    {SaveFileNamesTooLong, "I nomi file occupano {1} byte, più dei {2} che SCRIPT.DAT ammette.",
     ""},

    // The language file.
    {StringCountNegative, "un numero di stringhe è negativo ({1}, {2}, {3}).", ""},
    {StringCountOverMax, "dichiara {1} stringhe, al massimo ne sono ammesse {2}.", ""},
    {BytesAfterStringHeader, "{1} byte dopo l'intestazione, ma il file non ha stringhe.", ""},
    {StringOffsetNotZero, "l'offset della stringa {1} ({2}) deve essere 0.", ""},
    {StringOffsetBelowPrevious, "l'offset della stringa {1} ({2}) è minore del precedente ({3}).",
     ""},
    {SaveStringCountMismatch,
     "La tabella delle stringhe ha {1} stringhe, ma i tre gruppi ne contano {2}.", ""},
    {SaveStringHasByteA5,
     "La stringa {1} contiene il byte 0xA5 (\"¥\"), che il file di lingua non può contenere: il "
     "gioco la troncherebbe in quel punto.",
     ""},
    {SaveStringsBeforeLastTooLong,
     "Le stringhe fino alla {1} occupano {2} byte: il file di lingua ne ammette al massimo {3} "
     "prima dell'ultima stringa.",
     ""},
    {SaveStringGroupTooLong,
     "Le stringhe del gruppo {1} occupano {2} byte, più dei {3} che il file di lingua ammette.",
     ""},
    {StringGroupGeneric, "generico", ""},
    {StringGroupPSX, "PSX", ""},
    {StringGroupPC, "PC", ""},

    // Adding or removing a level while the extension block cannot follow.
    {ExtensionBlockDoesNotSplit,
     "SCRIPT.DAT termina con un blocco dell'estensione NG che non è stato possibile scomporre: i "
     "suoi dati per livello non potrebbero seguire il livello aggiunto o rimosso, quindi "
     "l'operazione è rifiutata.",
     ""},
    {ExtensionLevelDataOutOfStep,
     "Il blocco dell'estensione NG alla fine di SCRIPT.DAT ha dati per {1} livelli, ma i livelli "
     "sono {2}: non si può sapere quali dati appartengono a quale livello, quindi l'aggiunta o la "
     "rimozione di un livello è rifiutata.",
     ""},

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
