#pragma once

// The two catalogues, each a table in MessageId order: a compile-time check holds each
// one against the enumeration, so a message added to one and not the other (or out of
// order) does not build.

#include "messages/Message.h"

#include <array>

namespace quillmark::detail {

using Catalogue = std::array<CatalogueEntry, kMessageCount>;

constexpr bool inMessageOrder(const Catalogue& catalogue) {
    for (std::size_t i = 0; i < catalogue.size(); ++i)
        if (catalogue[i].id != static_cast<MessageId>(i) || catalogue[i].text.empty())
            return false;
    return true;
}

extern const Catalogue kEnglish;
extern const Catalogue kItalian;

} // namespace quillmark::detail
