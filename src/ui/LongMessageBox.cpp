#include "ui/LongMessageBox.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace quillmark::ui {
namespace {

// Beyond these a message box no longer fits a small screen (1024 x 768).
constexpr qsizetype kMaxShortLines = 20;
constexpr qsizetype kMaxShortLength = 1500;

} // namespace

bool isLongMessage(const QString& text) {
    return text.count(u'\n') >= kMaxShortLines || text.size() > kMaxShortLength;
}

LongMessageBox::LongMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                               QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(title);
    setSizeGripEnabled(true);

    // The first paragraph says what happened; the list below it is the detail.
    const qsizetype split = text.indexOf(QStringLiteral("\n\n"));
    const QString head = split < 0 ? QString() : text.left(split);
    const QString rest = split < 0 ? text : text.mid(split + 2);

    auto* top = new QHBoxLayout;
    if (icon != QMessageBox::NoIcon) {
        auto* iconLabel = new QLabel(this);
        // The very picture a message box shows for this icon, at its size and style.
        QMessageBox pictureOf(icon, {}, {});
        iconLabel->setPixmap(pictureOf.iconPixmap());
        iconLabel->setAlignment(Qt::AlignTop);
        top->addWidget(iconLabel);
    }
    auto* headLabel = new QLabel(head, this);
    headLabel->setWordWrap(true);
    headLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(headLabel, 1);

    details_ = new QPlainTextEdit(rest, this);
    details_->setReadOnly(true);
    details_->setLineWrapMode(QPlainTextEdit::NoWrap);
    details_->setAccessibleName(title);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(details_, 1);
    layout->addWidget(buttons);
    buttons->button(QDialogButtonBox::Ok)->setFocus();

    // As large as the text asks, never larger than most of the screen it opens on.
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    const QFontMetrics metrics(details_->font());
    const int wanted = metrics.height() * static_cast<int>(rest.count(u'\n') + 8);
    resize(std::min(available.width() * 3 / 4, 720),
           std::min(available.height() * 3 / 4, std::max(wanted, 300)));
    if (const QRect frame = frameGeometry(); !available.contains(frame))
        move(available.center() - rect().center());
}

} // namespace quillmark::ui
