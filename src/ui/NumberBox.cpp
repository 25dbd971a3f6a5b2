/*
 * Watches a line edit for the end of a run of edits and widens it to fit a given text. Typing
 * marks the box as edited; a later Enter or focus loss passes through the event filter, which runs
 * the callback and clears the mark. The sizing part shares no state with this.
 */
#include "ui/NumberBox.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace quillmark::ui {
namespace {

class CommitWatcher final : public QObject {
public:
    CommitWatcher(QLineEdit& box, std::function<void()> commit)
        : QObject(&box), commit_(std::move(commit)) {
        connect(&box, &QLineEdit::textEdited, this, [this] { edited_ = true; });
        // Parented to the box, the watcher is destroyed with it, so whatever the callback captures
        // must stay valid as long as the box does.
        box.installEventFilter(this);
    }

    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                commitEdits();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                commitEdits();
        }
        // False lets the box handle the event itself too.
        return false;
    }

private:
    void commitEdits() {
        // textEdited ignores setText, so a commit that rewrites the box does not arm another one;
        // Enter followed by leaving the box commits once.
        if (!edited_)
            return;
        // Cleared first: a message the commit shows takes the focus away again.
        edited_ = false;
        commit_();
    }

    std::function<void()> commit_;
    bool edited_ = false;
};

} // namespace

void onCommit(QLineEdit& box, std::function<void()> commit) {
    new CommitWatcher(box, std::move(commit));
}

void makeRoomFor(QLineEdit& box, const QString& widest) {
    box.ensurePolished();
    // What QLineEdit puts around its text: 2 pixels on each side, its text margins and
    // one pixel for the cursor after the last character; then the style's frame.
    constexpr int kSideMargin = 2;
    const QMargins margins = box.textMargins();
    // An advance of 60 with no text margins gives 60 + 4 + 1 = 65.
    const int contents = box.fontMetrics().horizontalAdvance(widest) + 2 * kSideMargin +
                         margins.left() + margins.right() + 1;
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.lineWidth =
        box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    option.state |= QStyle::State_Sunken;
    const int needed = box.style()
                           ->sizeFromContents(QStyle::CT_LineEdit, &option,
                                              QSize(contents, box.sizeHint().height()), &box)
                           .width();
    if (needed <= box.minimumWidth())
        return;
    box.setMinimumWidth(needed);
    // A box fixed at 50 that needs 65 ends with both limits at 65.
    box.setMaximumWidth(std::max(box.maximumWidth(), needed));
}

} // namespace quillmark::ui
