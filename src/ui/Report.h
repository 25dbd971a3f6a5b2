#pragma once

// Long lists of messages (the compiler's warnings, what an export cannot say) grouped
// by kind for the window's report box: one group per kind, in the order each kind first
// appears, captioned with its count in the catalogue's words.

#include "messages/Message.h"
#include "ui/Prompter.h"

#include <QString>
#include <vector>

namespace quillmark::ui {

// A message as the window shows it: in Italian.
QString italianText(const Message& message);

// One line of a report, in words, and the kind of message it is.
struct ReportLine {
    MessageId kind;
    QString text;
};

// Kinds met more than once that have a group caption become one captioned group; the
// other lines stand alone, in their group of uncaptioned lines.
std::vector<MessageGroup> groupedByKind(const std::vector<ReportLine>& lines);

} // namespace quillmark::ui
