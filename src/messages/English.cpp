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

    // ---------------------------------------------------------------- script core

    // ---------------------------------------------------------------- text compiler

    // ---------------------------------------------------------------- text exporter

}};
static_assert(inMessageOrder(kEnglishTable), "one English entry per MessageId, in its order");

const Catalogue kEnglish = kEnglishTable;

} // namespace quillmark::detail
