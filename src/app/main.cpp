// Quillmark: an editor for the script files of Tomb Raider IV.

#include "app/Form1.h"
#include "app/Startup.h"
#include "app/frmEditor.h"
#include "ui/QtPrompter.h"

#include <QApplication>
#include <memory>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    quillmark::app::setUpApplication(application);
    // The splash window closes before the editor opens; the editor ends the program.
    application.setQuitOnLastWindowClosed(false);

    quillmark::ui::QtPrompter prompter;
    std::unique_ptr<quillmark::app::frmEditor> editor;
    // Gone once closed, so that assistive technology lists no hidden window beside
    // the editor.
    auto* splash = new quillmark::app::Form1;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(splash, &quillmark::app::Form1::timeUp, [&] {
        editor = std::make_unique<quillmark::app::frmEditor>(
            prompter, QCoreApplication::applicationDirPath());
        editor->show();
        // Files named on the command line, by the file manager ("Apri con") or by a
        // drop on the program's icon open at once.
        editor->openFiles(QCoreApplication::arguments().mid(1));
    });
    splash->show();
    return application.exec();
}
