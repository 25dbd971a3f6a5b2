#include "ui/ProgramFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace quillmark::ui {
namespace {

const QString kTahoma = QStringLiteral("Tahoma");

// Debian's fonts-wine ships a Tahoma with the original's metrics but does not
// register it with fontconfig; the program loads it for itself. Windows has its own
// Tahoma (and Wine its copy of the same font).
bool loadWineTahoma() {
#ifdef Q_OS_WIN
    const QStringList files;
#else
    const QStringList files = {QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"),
                               QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf")};
#endif
    bool loaded = false;
    for (const QString& file : files)
        if (QFontDatabase::addApplicationFont(file) >= 0)
            loaded = true;
    return loaded && QFontDatabase::hasFamily(kTahoma);
}

} // namespace

QFont programFont() {
    static const bool tahoma = QFontDatabase::hasFamily(kTahoma) || loadWineTahoma();
    if (tahoma) {
        QFont font(kTahoma);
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
