#include "ui/NumberBox.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace quillmark::ui {

void makeRoomFor(QLineEdit& box, const QString& widest) {
    box.ensurePolished();
    // What QLineEdit puts around its text: 2 pixels on each side, its text margins and
    // one pixel for the cursor after the last character; then the style's frame.
    constexpr int kSideMargin = 2;
    const QMargins margins = box.textMargins();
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
    box.setMaximumWidth(std::max(box.maximumWidth(), needed));
}

} // namespace quillmark::ui
