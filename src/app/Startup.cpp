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
    QApplication::setFont(ui::programFont());
    QApplication::setWindowIcon(programIcon());
    // The program speaks Italian whatever the user's locale: so do Qt's dialogs.
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

} // namespace quillmark::app
