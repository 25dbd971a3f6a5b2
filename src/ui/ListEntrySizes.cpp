#include "ui/ListEntrySizes.h"

#include <QAbstractItemView>

namespace quillmark::ui {

MeasureOnceDelegate::MeasureOnceDelegate(std::shared_ptr<EntrySizes> sizes, QObject* parent)
    : QStyledItemDelegate(parent), sizes_(std::move(sizes)) {}

QSize MeasureOnceDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const QString text = index.data(Qt::DisplayRole).toString();
    auto known = sizes_->sizes_.constFind(text);
    if (known == sizes_->sizes_.constEnd())
        known = sizes_->sizes_.insert(text, QStyledItemDelegate::sizeHint(option, index));
    return *known;
}

void measureEntriesOnce(QAbstractItemView& list, std::shared_ptr<EntrySizes> sizes) {
    list.setItemDelegate(new MeasureOnceDelegate(std::move(sizes), &list));
}

} // namespace quillmark::ui
