#include "ui/ProgramFont.h"

#include <QFontDatabase>

namespace quillmark::ui {

QFont programFont() {
    if (QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) {
        QFont font(QStringLiteral("Tahoma"));
        font.setPointSizeF(8.25);
        return font;
    }
    // DejaVu Sans (present on nearly every Linux desktop) runs about a tenth wider
    // than Tahoma; one pixel less keeps captions inside the widths laid out for Tahoma.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(10);
    return font;
}

} // namespace quillmark::ui
