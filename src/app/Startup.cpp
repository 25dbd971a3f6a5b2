#include "app/Startup.h"

#include "app/Artwork.h"
#include "ui/ProgramFont.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace quillmark::app {

void setUpApplication(QApplication& application) {
    QApplication::setApplicationName(QStringLiteral("Quillmark"));
#ifdef Q_OS_WIN
    // The fixed-size windows are laid out in Fusion, the style Qt draws alike on every
    // system; Windows' own style gives the value boxes wider frames and cuts labels.
    QApplication::setStyle(QStringLiteral("fusion"));
#endif
    QApplication::setFont(ui::programFont());
    QApplication::setWindowIcon(programIcon());
    // The program speaks Italian whatever the user's locale: so do Qt's dialogs.
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

} // namespace quillmark::app
