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

    // ---------------------------------------------------------------- extension commands
    // Reading one line of the engine extension's dialect: every error of src/ng's
    // CommandLine. {1} is the command word, {2} the argument's position where there is one.
    {NgLineNoCommand,
     "no command: a line of the engine extension starts with its command word, as in \"Customize= "
     "...\"",
     ""},
    {NgUnknownCommand, "{1} is no command of the engine extension", ""},
    {NgNotInOlderLayout,
     "{1} does not exist in the older form of the extension's commands, which this block has", ""},
    {NgTooFewArguments, "{1} takes at least {2} {2|argument|arguments}; the line has {3}", ""},
    {NgTooManyArguments, "{1} takes {2} {2|argument|arguments}; the line has {3}", ""},
    {NgBadNumber, "{1} argument {2}: \"{3}\" is no number, known name or sum of them", ""},
    {NgValueOutOfRange, "{1} argument {2}: {3} is outside {4} to {5}", ""},
    {NgBadSwitch, "{1} takes ENABLED or DISABLED, not \"{2}\"", ""},
    {NgUnknownString, "{1} argument {2}: no string of the language file reads \"{3}\"", ""},
    {NgTooManyWords, "{1} would take {2} words; a command holds at most 255", ""},

    // (end of the extension commands' messages)

}};
static_assert(inMessageOrder(kEnglishTable), "one English entry per MessageId, in its order");

const Catalogue kEnglish = kEnglishTable;

} // namespace quillmark::detail
