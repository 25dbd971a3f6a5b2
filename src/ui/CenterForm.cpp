/*
 * Centres a window by its frame size on the full screen area; a 400-wide frame on a 1920-wide
 * screen starts 760 in.
 */
#include "ui/CenterForm.h"

#include <QScreen>
#include <QWidget>

namespace quillmark::ui {

void CenterForm(QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = window.frameGeometry().size();
    window.move(area.x() + (area.width() - size.width()) / 2,
                area.y() + (area.height() - size.height()) / 2);
}

} // namespace quillmark::ui
