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

    // ---------------------------------------------------------------- text compiler

    // ---------------------------------------------------------------- text exporter

}};
static_assert(inMessageOrder(kItalianTable), "one Italian entry per MessageId, in its order");

const Catalogue kItalian = kItalianTable;

} // namespace quillmark::detail
