#pragma once

// Qt sizes every entry of a list whenever any entry changes or the list is refilled,
// shaping each text to learn its width (the horizontal scroll range follows the widest
// entry). Refilling the 1024 strings after one was edited would lay out 1024 texts to
// learn about one. The lists of the program's texts show plain texts in one font, so
// an entry's size depends on its text alone: it is measured once, by Qt, and reused.

#include <QHash>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>
#include <memory>

class QAbstractItemView;

namespace quillmark::ui {

// Sizes of list entries by their text, shared by the lists that show the texts of the
// open pair. A new pair starts afresh, so that what is kept stays bounded by one pair.
class EntrySizes {
public:
    void forget() { sizes_.clear(); }

private:
    friend class MeasureOnceDelegate;
    QHash<QString, QSize> sizes_;
};

// Whether each entry shows its row number before its text, in a column of its own: the
// index by which the file refers to the text.
enum class EntryNumbers { Hidden, Shown };

// Draws entries as the view's default delegate does; measures each text once.
class MeasureOnceDelegate final : public QStyledItemDelegate {
public:
    MeasureOnceDelegate(std::shared_ptr<EntrySizes> sizes, EntryNumbers numbers, QObject* parent);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    int numberWidth(const QStyleOptionViewItem& option) const;

    std::shared_ptr<EntrySizes> sizes_;
    EntryNumbers numbers_;
};

// Gives `list`, a list of plain texts without icons, a delegate that measures each text
// once with `sizes`.
void measureEntriesOnce(QAbstractItemView& list, std::shared_ptr<EntrySizes> sizes,
                        EntryNumbers numbers = EntryNumbers::Hidden);

} // namespace quillmark::ui
