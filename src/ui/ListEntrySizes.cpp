/*
 * Keeps the size Qt measures for each distinct text and, on request, paints row numbers in a
 * column left of the text. Delegates given the same EntrySizes share its measurements, and each
 * adds its own column width afterwards. Measuring and painting both take that width from
 * numberWidth, so the room reserved matches the room used.
 */
#include "ui/ListEntrySizes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>

namespace quillmark::ui {

MeasureOnceDelegate::MeasureOnceDelegate(std::shared_ptr<EntrySizes> sizes, EntryNumbers numbers,
                                         QObject* parent)
    : QStyledItemDelegate(parent), sizes_(std::move(sizes)), numbers_(numbers) {}

// Room for four digits (a language file holds at most 1024 strings) and a gap.
int MeasureOnceDelegate::numberWidth(const QStyleOptionViewItem& option) const {
    if (numbers_ == EntryNumbers::Hidden)
        return 0;
    // With digits 7 pixels wide and an average character of 6, this is 28 + 12 = 40.
    return option.fontMetrics.horizontalAdvance(QStringLiteral("0000")) +
           2 * option.fontMetrics.averageCharWidth();
}

QSize MeasureOnceDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const QString text = index.data(Qt::DisplayRole).toString();
    auto known = sizes_->sizes_.constFind(text);
    if (known == sizes_->sizes_.constEnd())
        known = sizes_->sizes_.insert(text, QStyledItemDelegate::sizeHint(option, index));
    // The stored size leaves the column out, so numbered and plain lists can share it.
    return *known + QSize(numberWidth(option), 0);
}

void MeasureOnceDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const int width = numberWidth(option);
    if (width == 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The number, right-aligned in its column, on the entry's own background (selected
    // or not); the text beside it as usual.
    QStyleOptionViewItem number = option;
    // This fills in the entry's own text from the model, so the number has to replace it
    // afterwards.
    initStyleOption(&number, index);
    number.rect.setWidth(width);
    number.text = QString::number(index.row()) + QStringLiteral(" ");
    number.displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    if (!(option.state & QStyle::State_Selected))
        number.palette.setColor(QPalette::Text, option.palette.color(QPalette::PlaceholderText));
    const QWidget* view = option.widget;
    QStyle* style = view != nullptr ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &number, painter, view);

    QStyleOptionViewItem text = option;
    text.rect.setLeft(option.rect.left() + width);
    QStyledItemDelegate::paint(painter, text, index);
}

void measureEntriesOnce(QAbstractItemView& list, std::shared_ptr<EntrySizes> sizes,
                        EntryNumbers numbers) {
    // A view does not own its delegate; the list, as parent, deletes it.
    list.setItemDelegate(new MeasureOnceDelegate(std::move(sizes), numbers, &list));
}

} // namespace quillmark::ui
