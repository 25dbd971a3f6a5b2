// The program's messages in Italian, for the window. One entry per MessageId, in
// its order; {N} is argument N, {N|one|many} a word that follows argument N's number.

#include "messages/Catalogue.h"

namespace quillmark::detail {

using enum MessageId;

// Each entry holds the id, the text of one message and, where given, a summary wording for several
// of them. The two texts number their arguments separately: in ValueCutToByte, {1} is the value in
// the first text but the count in the second. Numbers name arguments, not positions, so a sentence
// may reorder them, as IllegalItemPiece does with {2} before {1}. The choice form yields only the
// word, so the number needs its own {N}: LossFewerLevels with 5, 3 and 2 as {2}, {3} and {4} ends
// "contiene 5 livelli, il file nuovo 3: 2 livelli andrebbero persi."
constexpr Catalogue kItalianTable = {{
    // ---------------------------------------------------------------- shared words
    {Verbatim, "{1}", ""},
    {ErrorAt, "{1}: errore: {2}", ""},
    {WarningAt, "{1}: avviso: {2}", ""},
    {NoticeCutExtensionBlock,
     "{1}: {2} byte dalla posizione {3} sono un blocco dell'estensione NG incompleto: il file "
     "sembra troncato.",
     ""},
    {NoticeEarlierExtensionBlocks,
     "{1}: {2} byte dalla posizione {3} sono {4} {4|blocco intero|blocchi interi} "
     "dell'estensione NG prima di quello che chiude il file, che il gioco non legge (il "
     "compilatore dell'estensione ha aggiunto di nuovo il suo blocco).",
     ""},
    {NoticeUnknownTrailingBytes,
     "{1}: {2} byte dalla posizione {3}, dopo l'ultima stringa, non appartengono al formato.", ""},
    {NoticeCutLanguageFileName,
     "{1}: il file finisce dentro il nome di un file di lingua ({2} byte dalla posizione {3}): "
     "sembra troncato.",
     ""},
    {MissingStringName, "livello {1}: nome {2} (nessuna stringa)", ""},
    {MissingStringLegend, "livello {1}: legenda {2} (nessuna stringa)", ""},
    {MissingStringItem, "livello {1}: nome dell'oggetto {2} (nessuna stringa)", ""},
    {LossExtensionBlock,
     "{1} contiene il blocco dell'estensione NG ({2} byte), che il file nuovo non ha: andrebbe "
     "perso.",
     ""},
    {LossLevels,
     "{1} contiene {2} {2|livello|livelli} con il proprio file, il file nuovo nessuno: "
     "{2|andrebbe perso|andrebbero persi}.",
     ""},
    {LossFewerLevels,
     "{1} contiene {2} {2|livello|livelli}, il file nuovo {3}: {4} "
     "{4|livello andrebbe perso|livelli andrebbero persi}.",
     ""},
    {LossFewerExtensionCommands,
     "{1} contiene {2} {2|comando|comandi} dell'estensione NG, il file nuovo {3}: {4} "
     "{4|comando andrebbe perso|comandi andrebbero persi}.",
     ""},
    {LossFewerStrings,
     "{1} contiene {2} {2|stringa|stringhe}, il file nuovo {3}: {4} "
     "{4|stringa andrebbe persa|stringhe andrebbero perse}.",
     ""},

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
    // Lines of either source.
    {CrInsideLine,
     "un byte CR all'interno della riga viene scartato, come fa SCRIPT.EXE (di due di "
     "seguito tiene il secondo)",
     "{1} byte CR {1|scartato|scartati} all'interno delle righe"},
    {TextAfterLineEnd,
     "per SCRIPT.EXE un byte 0x1A o 0 termina la riga: il testo che lo segue viene letto come una "
     "riga a sé, e così anche qui",
     "{1} {1|riga|righe} dopo un byte 0x1A o 0"},
    {LineTooLong,
     "la riga è lunga {1} byte; SCRIPT.EXE legge righe di al massimo {2} byte e con una più lunga "
     "si blocca o la legge male",
     "{1} {1|riga troppo lunga|righe troppo lunghe}"},
    // The language sources.
    {TextBeforeStrings, "il testo prima di [Strings] viene ignorato",
     "{1} {1|riga|righe} prima di [Strings] {1|ignorata|ignorate}"},
    {EmptyTag,
     "un tag vuoto o niente dopo il tag: per questa stringa SCRIPT.EXE scrive i due byte 0x60 "
     "0x10, e così fa questo compilatore",
     "{1} {1|stringa|stringhe} con un tag vuoto o niente dopo il tag"},
    {LongFirstWord,
     "la prima parola ha 26 lettere o più: SCRIPT.EXE si blocca su una stringa simile, a meno che "
     "non abbia un tag (ad es. \"S1:\")",
     "{1} {1|stringa|stringhe} senza tag con una prima parola di 26 lettere o più"},
    {IrregularHexEscape,
     "\\x prende come cifra esadecimale ogni carattere fino al prossimo spazio o backslash (uno "
     "non esadecimale vale 16): il byte è {1}",
     "{1} {1|sequenza|sequenze} \\x {1|irregolare|irregolari}"},
    {UnknownEscape, "sequenza di escape \\{1} sconosciuta (sono note solo \\n, \\t e \\xNN)",
     "{1} {1|sequenza|sequenze} di escape {1|sconosciuta|sconosciute}"},
    {BackslashAtLineEnd, "un backslash alla fine della riga",
     "{1} {1|riga finisce|righe finiscono} con un backslash"},
    {UnstorableByteInString, "il byte 0xA5 viene salvato come zero e nel gioco termina la stringa",
     "{1} {1|stringa|stringhe} con il byte 0xA5"},
    {ExtraNGLeftOut,
     "[ExtraNG] contiene le stringhe dell'estensione NG, per le quali un file della lingua "
     "classico non ha posto: le sue righe vengono escluse",
     "{1} {1|sezione|sezioni} [ExtraNG] {1|esclusa|escluse}"},
    {LanguageSourceTooManyStrings,
     "{1} stringhe, più delle {2} che un file della lingua può contenere", ""},
    // SCRIPT.TXT: the lines.
    {SourceByteOrderMark,
     "il file inizia con un BOM UTF-8 (indicatore dell'ordine dei byte), che nasconde la prima "
     "riga a SCRIPT.EXE; salvalo senza (come ANSI/cp1252)",
     ""},
    {TextBeforeFirstSection, "il testo prima della prima sezione viene ignorato",
     "{1} {1|riga|righe} prima della prima sezione {1|ignorata|ignorate}"},
    {UnknownSection, "sezione sconosciuta [{1}]: le sue righe vengono ignorate",
     "{1} {1|sezione sconosciuta ignorata|sezioni sconosciute ignorate}"},
    {SecondTitleSection, "una seconda sezione [Title] (la prima è alla riga {1})",
     "{1} {1|sezione|sezioni} [Title] di troppo"},
    {LevelSectionsOverLimit, "più di {1} livelli",
     "{1} {1|sezione|sezioni} [Level] oltre il limite"},
    {BlankBeforeEquals,
     "uno spazio prima di '=': SCRIPT.EXE legge '=' come primo argomento (0); scrivi '{1}= ...'",
     "{1} {1|spazio|spazi} prima di '='"},
    {DirectiveSkipped, "direttiva {1} del compilatore dell'estensione NG ignorata",
     "{1} {1|direttiva|direttive} del compilatore dell'estensione NG {1|ignorata|ignorate}"},
    {ExtensionCommandSkipped,
     "comando dell'estensione {1}= ignorato: i suoi dati vanno nel blocco dell'estensione, che "
     "questo compilatore non scrive",
     "{1} {1|comando|comandi} dell'estensione {1|ignorato|ignorati}"},
    {UnknownCommand, "comando sconosciuto '{1}' ignorato",
     "{1} {1|comando sconosciuto ignorato|comandi sconosciuti ignorati}"},
    {NumberExpected, "atteso un numero", "{1} {1|numero mancante|numeri mancanti}"},
    {NumberExpectedAfterEquals, "atteso un numero: dopo '=' serve uno spazio",
     "{1} {1|riga|righe} senza spazio dopo '='"},
    {NotAPlainNumber, "'{1}' non è un numero semplice: viene letto come {2}",
     "{1} {1|numero|numeri} non {1|scritto|scritti} in forma semplice"},
    {ValueCutToByte, "{1} non sta in un byte: viene salvato come {2}",
     "{1} {1|valore troncato|valori troncati} a un byte"},
    {ValueCutToWord, "{1} non sta in 16 bit: viene salvato come {2}",
     "{1} {1|valore troncato|valori troncati} a 16 bit"},
    // SCRIPT.TXT: [PSXExtensions], [PCExtensions], [Language], [Options].
    {BlankNeededAfterEquals, "dopo '=' serve uno spazio",
     "{1} {1|estensione|estensioni} senza spazio dopo '='"},
    {ExtensionTooLong, "l'estensione '{1}' è troppo lunga",
     "{1} {1|estensione troppo lunga|estensioni troppo lunghe}"},
    {ExtensionRunsOn,
     "'{1}' supera i cinque byte e continua nell'estensione successiva, come in SCRIPT.EXE",
     "{1} {1|estensione|estensioni} più {1|lunga|lunghe} di cinque byte"},
    {LanguageSlotOutOfRange, "slot della lingua {1}: gli slot vanno da 0 a 7",
     "{1} slot della lingua non {1|valido|validi}"},
    {LanguageFileNameMissing, "dopo lo slot serve il nome di un file della lingua",
     "{1} {1|riga|righe} File= senza nome di file"},
    {LanguageSlotGivenAgain,
     "lo slot della lingua {1} era già stato indicato alla riga {2}; questa riga lo sostituisce",
     "{1} slot della lingua {1|ripetuto|ripetuti}"},
    {OptionGlued,
     "nessuno spazio dopo '=': SCRIPT.EXE non legge alcun valore, e questo disattiva l'opzione",
     "{1} {1|opzione disattivata|opzioni disattivate} per la mancanza di uno spazio dopo '='"},
    // SCRIPT.TXT: [Title] and [Level].
    {FlagGlued,
     "nessuno spazio dopo '=': SCRIPT.EXE ignora questa riga, e così fa questo compilatore",
     "{1} {1|riga|righe} di flag {1|ignorata|ignorate} per la mancanza di uno spazio dopo '='"},
    {SettingAfterLevelLine,
     "SCRIPT.EXE scarta questa impostazione perché viene dopo la riga Level= (riga {1}); questo "
     "compilatore la mantiene",
     "{1} {1|impostazione|impostazioni} dopo la riga Level= {1|mantenuta|mantenute}"},
    {NameInTitle, "Name= in [Title] viene ignorato",
     "{1} {1|riga|righe} Name= in [Title] {1|ignorata|ignorate}"},
    {FileNameStartsWithTab,
     "il nome del file inizia con un TAB, che SCRIPT.EXE scrive nel nome: il gioco cercherà un "
     "file il cui nome inizia con quel carattere",
     "{1} {1|nome|nomi} di file che {1|inizia|iniziano} con un TAB"},
    {FileNameStartsWithBlank,
     "il nome del file inizia con uno spazio, che SCRIPT.EXE scrive nel nome: il gioco cercherà un "
     "file il cui nome inizia con quel carattere",
     "{1} {1|nome|nomi} di file che {1|inizia|iniziano} con uno spazio"},
    {SecondLevelLine,
     "una seconda riga Level= in questa sezione (la prima è alla riga {1}): SCRIPT.EXE scrive due "
     "record di livello in un solo blocco; questo compilatore mantiene solo questa",
     "{1} {1|sezione|sezioni} con una seconda riga Level="},
    {SettingsBeforeFmv,
     "SCRIPT.EXE scarta i flag e le impostazioni dati prima di una riga FMV= (l'ultima alla riga "
     "{1}); questo compilatore li mantiene",
     "{1} {1|riga|righe} FMV= dopo flag o impostazioni"},
    {FmvAfterLevelLine,
     "SCRIPT.EXE scrive un FMV= che segue la riga Level= dopo il record del livello; questo "
     "compilatore lo scrive prima",
     "{1} {1|riga|righe} FMV= dopo la riga Level="},
    {ResidentCutSlot5, "lo slot 5 delle cutscene residenti imposta Cut=, come in SCRIPT.EXE",
     "{1} {1|cutscene residente|cutscene residenti} nello slot 5"},
    {ResidentCutSlot6,
     "lo slot 6 delle cutscene residenti scrive un LoadCamera tutto a zero quando la cutscene non "
     "è 0, come in SCRIPT.EXE",
     "{1} {1|cutscene residente|cutscene residenti} nello slot 6"},
    {IllegalResidentCut, "numero di cutscene residente {1} non valido (slot da 1 a 4)",
     "{1} {1|numero|numeri} di cutscene residente non {1|valido|validi}"},
    {IllegalAnimatingObject, "numero di oggetto animato {1} non valido (da 1 a 16)",
     "{1} {1|numero|numeri} di oggetto animato non {1|valido|validi}"},
    {IllegalItemNumber, "numero di oggetto {1} {2} non valido (da 1 a {3})",
     "{1} {1|numero|numeri} di oggetto non {1|valido|validi}"},
    {IllegalItemPiece, "pezzo {2} dell'oggetto {1} non valido (1 o 2)",
     "{1} {1|pezzo|pezzi} di combinazione non {1|valido|validi}"},
    {ItemLinesOverLimit, "più di {1} righe {2} in un livello, che ne può contenere al massimo {1}",
     "{1} {1|riga|righe} di oggetti oltre il limite del livello"},
    {EmptyItemName,
     "un nome di oggetto vuoto: SCRIPT.EXE salta un campo vuoto e legge il successivo come nome, "
     "spostando i numeri che seguono",
     "{1} {1|nome|nomi} di oggetto {1|vuoto|vuoti}"},
    {EmptyNameText,
     "un {1} vuoto: SCRIPT.EXE non lo legge come un testo vuoto ma come due byte casuali della sua "
     "memoria, che poi non trova",
     "{1} {1|testo|testi} Name= o Legend= {1|vuoto|vuoti}"},
    {NameTextTooLong,
     "il testo di {1} è lungo {2} byte; SCRIPT.EXE ne legge al massimo {3} e con uno più lungo si "
     "blocca o lo legge male",
     "{1} {1|testo|testi} Name= o Legend= troppo {1|lungo|lunghi}"},
    // SCRIPT.TXT as a whole, and the pair built from it.
    {LevelsOnlyInIncludes,
     "nessuna sezione [Level] ha una riga Level=, quindi il gioco non avrebbe livelli da giocare: "
     "con ogni probabilità le righe Level= sono nei file indicati dalle righe #INCLUDE, che questo "
     "compilatore non legge; scrivile direttamente in {1}. Righe #INCLUDE: {2}",
     ""},
    {NoLanguageSourceInSlotZero,
     "nessun file della lingua nello slot 0 ([Language] File= 0,ENGLISH.TXT)", ""},
    {LanguageSourceNotFound, "impossibile trovare il file della lingua {1}", ""},
    {LanguageSourceNotFoundNameKept,
     "impossibile trovare il file della lingua {1}; il suo nome viene comunque scritto",
     "{1} file della lingua non {1|trovato|trovati}"},
    {DemoDiscKeepsFirstLevel, "DemoDisc= ENABLED mantiene solo il titolo e il primo livello",
     "{1} script {1|ridotto|ridotti} al titolo e al primo livello da DemoDisc= ENABLED"},
    {NoTitleSection, "nessuna sezione [Title]: il livello del titolo viene scritto vuoto",
     "{1} script {1|privo|privi} della sezione [Title]"},
    {NameFoundTrimmed,
     "\"{1}\" trovato solo senza i suoi spazi iniziali e finali, come \"{2}\"; SCRIPT.EXE non lo "
     "troverebbe",
     "{1} {1|nome trovato|nomi trovati} solo senza gli spazi iniziali e finali"},
    {NameNotInStrings, "\"{1}\" non è tra le [Strings] di {2}",
     "{1} {1|nome|nomi} non {1|presente|presenti} tra le [Strings]"},
    {SectionWithoutLevelLine,
     "sezione {1} senza riga Level=: viene scritta come livello vuoto (solo l'opcode End); le sue "
     "altre righe vengono scartate",
     "{1} {1|sezione|sezioni} senza riga Level= {1|scritta vuota|scritte vuote}"},
    {LevelWithoutName,
     "sezione [Level] senza riga Name=", "{1} {1|sezione|sezioni} [Level] senza riga Name="},
    {NamePastFirst256,
     "il nome è la stringa {1}; il nome di un livello può essere solo una delle prime 256 stringhe",
     "{1} {1|nome|nomi} di livello oltre le prime 256 stringhe"},
    {LegendPastFirst256,
     "la legenda è la stringa {1}; la legenda può essere solo una delle prime 256 stringhe",
     "{1} {1|legenda|legende} oltre le prime 256 stringhe"},
    {LevelFileNamesOverLimit, "più di {1} nomi di file di livello",
     "{1} {1|nome|nomi} di file di livello oltre il limite"},
    {LevelSectionTooLong,
     "questo livello occupa più dei {1} byte che il gioco legge per un livello",
     "{1} {1|livello troppo lungo|livelli troppo lunghi} per il gioco"},
    {CompiledPairNotWritten, "la coppia di file non può essere scritta (errore {1}): {2}", ""},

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
     "{1} byte del blocco dell'estensione NG in SCRIPT.DAT, che non si divide nelle sue "
     "parti, non {1|viene esportato|vengono esportati}",
     "{1} {1|blocco|blocchi} dell'estensione NG di SCRIPT.DAT non {1|esportato|esportati}"},
    {ExportTrailingBytes,
     "{1} byte dopo i nomi dei file di lingua (l'inizio di un blocco dell'estensione NG troncato) "
     "non {1|viene esportato|vengono esportati}",
     "{1} {1|blocco troncato|blocchi troncati} dell'estensione NG di SCRIPT.DAT non "
     "{1|esportato|esportati}"},
    {ExportEarlierExtensionBlocks,
     "{1} byte dopo i nomi dei file di lingua, {2} {2|blocco intero|blocchi interi} "
     "dell'estensione NG prima di quello che il gioco legge, non {1|viene esportato|vengono "
     "esportati}",
     "{1} {1|blocco precedente|blocchi precedenti} dell'estensione NG di SCRIPT.DAT non "
     "{1|esportato|esportati}"},
    {ExportLanguageExtensionBlock,
     "{1} byte del blocco dell'estensione NG nel file di lingua, le cui stringhe non si "
     "decodificano, non {1|viene esportato|vengono esportati}",
     "{1} {1|blocco|blocchi} dell'estensione NG del file di lingua non {1|esportato|esportati}"},
    {ExportLanguageTrailingBytes,
     "{1} byte dopo l'ultima stringa, che non {1|appartiene|appartengono} a nessuna stringa, non "
     "{1|viene esportato|vengono esportati}",
     "{1} {1|gruppo|gruppi} di byte dopo l'ultima stringa non {1|esportato|esportati}"},
    {ExportStringCut,
     "la stringa {1} contiene uno zero prima della fine; viene esportata fino a lì",
     "{1} {1|stringa troncata|stringhe troncate} a uno zero"},
    {ExportExtensionRawChunk,
     "il blocco ${1} dell'estensione ({2} byte) non si decodifica in comandi; al suo posto c'è un "
     "commento",
     "{1} {1|blocco|blocchi} dell'estensione non {1|decodificato|decodificati}"},
    {ExportExtensionOtherChunk,
     "il blocco ${1} dell'estensione ({2} byte) non contiene comandi che il testo scriva (un file "
     "importato, o un tipo che questo programma non conosce)",
     "{1} {1|blocco|blocchi} dell'estensione senza comandi"},
    {ExportExtensionControlFiller,
     "il record di controllo dell'estensione ({1} byte) è in gran parte riempimento casuale; una "
     "compilazione ne estrae uno suo (numero di livelli, opzioni e Settings tornano giusti)",
     "{1} {1|record|record} di controllo"},
    {ExportExtensionFlags,
     "i bit {1} della parola dei flag non appartengono ad alcun comando on/off; un commento li "
     "nomina",
     "{1} {1|parola|parole} dei flag con bit senza comando"},
    {ExportExtensionOlderLayout,
     "i comandi sono memorizzati come li memorizzavano le versioni dell'estensione precedenti "
     "alla 1.3; una compilazione li memorizza nella forma più recente",
     "{1} {1|blocco|blocchi} nella forma più vecchia"},
    {ExportExtensionLevelChunks,
     "il blocco ha {1} {1|blocco|blocchi} di livello per {2} {2|livello|livelli}; non si "
     "corrispondono uno a uno",
     "{1} {1|blocco|blocchi} con blocchi di livello diversi dai livelli"},
    {ExportExtraStringPadding,
     "la stringa dell'estensione {1} finisce con byte zero diversi da quelli che scrive il "
     "compilatore",
     "{1} {1|stringa|stringhe} dell'estensione con un riempimento diverso"},
    {ExportExtraStringFile,
     "la stringa dell'estensione {1} non sta su una riga di [ExtraNG]; viene scritta in {2}, che "
     "la riga nomina (il nome del file da cui veniva non è memorizzato)",
     "{1} {1|stringa|stringhe} dell'estensione {1|scritta|scritte} in file"},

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
    {NgSectionNotEditable,
     "I comandi di questa sezione non sono modificabili: il suo blocco è stato tenuto com'era, "
     "non decodificato.",
     ""},
    {NgSectionNotStorable, "I comandi della sezione non si possono memorizzare nel suo blocco.",
     ""},

    // (end of the extension commands' messages)

    {NgIncludeSyntax, "#INCLUDE vuole il nome di un file tra virgolette: #INCLUDE \"Levels.txt\".",
     ""},
    {NgIncludeNotFound, "#INCLUDE \"{1}\": il file non c'è accanto allo script.", ""},
    {NgIncludeNested,
     "#INCLUDE sta solo nello script stesso: un file che esso include non ne include altri.", ""},
    {NgDefineSyntax, "#DEFINE vuole un nome e un valore: #DEFINE NOME 12.", ""},
    {NgDefineBadValue, "#DEFINE {1}: \"{2}\" non è un numero, un nome noto né una loro somma.", ""},
    {NgDefinedAgain, "#DEFINE {1} di nuovo: le righe che seguono leggono {3}, quelle prima {2}.",
     "{1} {1|nome ridefinito|nomi ridefiniti} con un altro valore"},
    {NgConstantsInTwoPlugins,
     "{1} definisce {2} {2|nome|nomi} che definisce anche {4} (il primo: {3}); valgono i valori "
     "di {4}, dichiarato prima.",
     "{1} {1|file|file} di plugin con nomi in comune con un altro"},
    {NgUnknownDirective, "Direttiva sconosciuta: {1}.", ""},
    {NgContinuationAtEnd, "L'ultima riga finisce con '>' ma nessuna riga la continua.", ""},
    {NgTooManyInSection,
     "{1} può comparire al massimo {2} {2|volta|volte} in una sezione; questa è la numero {3}.",
     ""},
    {NgOptionsOnly, "{1} va in [Options], non in [{2}].", ""},
    {NgExtraLineSyntax,
     "Una riga di [ExtraNG] è un numero da 0 a 32766, due punti e il testo: \"{1}\".", ""},
    {NgImportFileUnsupported,
     "ImportFile= non viene compilato da questo programma: il file che importa andrebbe "
     "memorizzato nel blocco.",
     ""},
    {NgCommandOutsideSection,
     "{1} sta fuori da [Options], [Title] e [Level], dove vanno i comandi dell'estensione.", ""},
    {NgExtraFileNotFound, "[ExtraNG]: il file \"{1}\" non c'è accanto allo script.", ""},
    {NgExtraStringsUnstorable,
     "[ExtraNG]: le stringhe non si possono memorizzare (un testo contiene il byte 0xA5, che il "
     "file memorizza come zero, oppure sono troppe).",
     ""},
    {NgBlockNotEncoded,
     "[{1}]: i comandi dell'estensione NG di questa sezione non si possono codificare nel suo "
     "blocco; nessun file viene scritto.",
     ""},

    // (end of the extension dialect's messages)

    {ProjectSharedFile,
     "questa riga è in un file che {1} livelli includono: cambiarla li cambierebbe tutti.", ""},
    {ProjectContinuedLine,
     "un comando continuato con '>' su più righe si riscrive solo al suo posto: qui i suoi valori "
     "cambiano di numero.",
     ""},
    {ProjectLinesUnmatched,
     "[{1}] {2}: le righe {3} dei sorgenti e quelle della coppia non si corrispondono una a una.",
     ""},
    {ProjectLevelCount,
     "la coppia ha {2} livelli (titolo compreso) dove i sorgenti ne hanno {1}: i livelli aggiunti "
     "o tolti non vengono riscritti.",
     ""},
    {ProjectSectionElsewhere,
     "l'intestazione di questo livello sta in un file che SCRIPT.TXT include: il livello non viene "
     "tolto da lì.",
     ""},
    {ProjectUnusedFileName,
     "il nome di file \"{1}\" non è usato da nessun livello: i nomi di file di un progetto sono "
     "quelli delle sue righe Level=; toglierlo prima dall'elenco dei nomi di file.",
     ""},
    {ProjectStringCount,
     "il file della lingua ha {2} stringhe dove il suo sorgente ne ha {1}: le stringhe aggiunte o "
     "tolte non vengono riscritte.",
     ""},
    {ProjectExtraStrings,
     "le stringhe di [ExtraNG] si riscrivono solo dove il sorgente della lingua ha una sezione "
     "[ExtraNG] le cui righe danno le stringhe della coppia, e una stringa letta da un file solo "
     "dove nessun'altra riga legge quel file.",
     ""},
    {ProjectNotExact,
     "i sorgenti cambiati non darebbero la coppia modificata ({1} sarebbe diverso); nessun file è "
     "stato scritto.",
     ""},
    {ProjectOwnSectionNotExact,
     "scritta nella sezione del livello (dopo {1}:{2}), questa impostazione non sostituirebbe "
     "quella della riga condivisa: la compilazione le tiene entrambe; nessun file è stato scritto.",
     ""},

    // (end of the projects' messages)

}};
// Runs while compiling, which is why the table is constexpr: if the check returns false the build
// stops, instead of the window showing one message's text under another's id. A new MessageId
// therefore needs its entry here at the same place as in the enum, and moving an id there means
// moving its entry here. Fragments such as TableOfFileNames ("dei nomi file") are entries too and
// follow the same order, though they read only as part of a longer sentence such as "nella tabella
// {1} l'offset {2}".
static_assert(inMessageOrder(kItalianTable), "one Italian entry per MessageId, in its order");

// Takes its content from the table checked just above, so the order that the assertion proved
// holds for this object too. The constexpr table is local to this source file. A const object at
// namespace scope is local as well unless an earlier declaration makes it extern, so other files
// can link to this name only through such a declaration, seen before this line.
const Catalogue kItalian = kItalianTable;

} // namespace quillmark::detail
