#include "ui/Report.h"

#include <map>

namespace quillmark::ui {

QString italianText(const Message& message) {
    // The catalogue is UTF-8 source text, and so are the names the window passes in.
    return QString::fromStdString(render(message, Language::Italian));
}

QString reportText(const QString& text, const std::vector<MessageGroup>& groups) {
    QStringList out;
    for (const MessageGroup& group : groups) {
        if (group.caption.isEmpty()) {
            out << group.lines;
            continue;
        }
        out << group.caption + u':';
        for (const QString& line : group.lines)
            out << QStringLiteral("    ") + line;
    }
    return out.isEmpty() ? text : text + QStringLiteral("\n\n") + out.join(u'\n');
}

std::vector<MessageGroup> groupedByKind(const std::vector<ReportLine>& lines) {
    std::map<MessageId, std::size_t> counts;
    for (const ReportLine& line : lines)
        ++counts[line.kind];
    std::vector<MessageGroup> groups;
    std::map<MessageId, std::size_t> groupOf; // kind -> index in `groups`
    for (const ReportLine& line : lines) {
        const std::size_t count = counts[line.kind];
        const std::string caption =
            count > 1 ? groupCaption(line.kind, count, Language::Italian) : std::string();
        if (caption.empty()) {
            // Lines that stand alone share a group without caption while they follow
            // one another.
            if (groups.empty() || !groups.back().caption.isEmpty())
                groups.push_back({});
            groups.back().lines << line.text;
            continue;
        }
        const auto [at, isNew] = groupOf.try_emplace(line.kind, groups.size());
        if (isNew)
            groups.push_back({QString::fromStdString(caption), {}});
        groups[at->second].lines << line.text;
    }
    return groups;
}

} // namespace quillmark::ui
