#include "ui/LongMessageBox.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace quillmark::ui {
namespace {

// Beyond these a message box no longer fits a small screen (1024 x 768).
constexpr qsizetype kMaxShortLines = 20;
constexpr qsizetype kMaxShortLength = 1500;

// The frame both boxes share: the icon and the message on top, the detail below it, OK
// at the bottom; as large as `detailLines` lines ask, never larger than most of the
// screen it opens on.
void frame(QDialog& box, QMessageBox::Icon icon, const QString& title, const QString& message,
           QWidget* detail, qsizetype detailLines) {
    box.setWindowTitle(title);
    box.setSizeGripEnabled(true);

    auto* top = new QHBoxLayout;
    if (icon != QMessageBox::NoIcon) {
        auto* iconLabel = new QLabel(&box);
        // The very picture a message box shows for this icon, at its size and style.
        QMessageBox pictureOf(icon, {}, {});
        iconLabel->setPixmap(pictureOf.iconPixmap());
        iconLabel->setAlignment(Qt::AlignTop);
        top->addWidget(iconLabel);
    }
    auto* messageLabel = new QLabel(message, &box);
    messageLabel->setWordWrap(true);
    messageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(messageLabel, 1);

    detail->setAccessibleName(title);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);

    auto* layout = new QVBoxLayout(&box);
    layout->addLayout(top);
    layout->addWidget(detail, 1);
    layout->addWidget(buttons);
    buttons->button(QDialogButtonBox::Ok)->setFocus();

    const QWidget* parent = box.parentWidget();
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    const QFontMetrics metrics(detail->font());
    const int wanted = metrics.height() * static_cast<int>(detailLines + 8);
    box.resize(std::min(available.width() * 3 / 4, 720),
               std::min(available.height() * 3 / 4, std::max(wanted, 300)));
    if (const QRect frame = box.frameGeometry(); !available.contains(frame))
        box.move(available.center() - box.rect().center());
}

} // namespace

bool isLongMessage(const QString& text) {
    return text.count(u'\n') >= kMaxShortLines || text.size() > kMaxShortLength;
}

LongMessageBox::LongMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                               QWidget* parent)
    : QDialog(parent) {
    // The first paragraph says what happened; the list below it is the detail.
    const qsizetype split = text.indexOf(QStringLiteral("\n\n"));
    const QString head = split < 0 ? QString() : text.left(split);
    const QString rest = split < 0 ? text : text.mid(split + 2);

    details_ = new QPlainTextEdit(rest, this);
    details_->setReadOnly(true);
    details_->setLineWrapMode(QPlainTextEdit::NoWrap);
    frame(*this, icon, title, head, details_, rest.count(u'\n'));
}

ReportBox::ReportBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                     const std::vector<MessageGroup>& groups, QWidget* parent)
    : QDialog(parent) {
    tree_ = new QTreeWidget(this);
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Whole lines, scrolled sideways when wider than the box: a warning cut short by an
    // ellipsis hides the part that says what to do.
    tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree_->header()->setStretchLastSection(false);
    qsizetype rows = 0;
    for (const MessageGroup& group : groups) {
        if (group.caption.isEmpty()) {
            for (const QString& line : group.lines)
                tree_->addTopLevelItem(new QTreeWidgetItem(QStringList{line}));
            rows += group.lines.size();
            continue;
        }
        auto* item = new QTreeWidgetItem(QStringList{group.caption});
        for (const QString& line : group.lines)
            item->addChild(new QTreeWidgetItem(QStringList{line}));
        tree_->addTopLevelItem(item);
        ++rows;
    }
    frame(*this, icon, title, text, tree_, rows);
}

} // namespace quillmark::ui
