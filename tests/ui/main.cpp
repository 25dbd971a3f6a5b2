// The UI tests run offscreen unless a display platform is asked for, under the
// program's own set-up (font, Italian dialogs), inside one QApplication. Each run has
// user folders of its own (configuration, cache, data), so that no test touches the
// real ones and test processes running side by side do not share them.

#include "app/Startup.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        qputenv(variable, QDir(home.path()).filePath(QString::fromLatin1(variable)).toUtf8());
#ifdef Q_OS_WIN
    // Windows names the user's folders by itself, not by the environment: Qt's test mode
    // gives the tests folders apart from the user's own (one run at a time).
    QStandardPaths::setTestModeEnabled(true);
    // Offscreen, Qt for Windows draws text with FreeType from one folder of fonts (Qt's
    // own lib/fonts unless told): the system's, with its Tahoma.
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR"))
        qputenv("QT_QPA_FONTDIR", qgetenv("SystemRoot") + "/Fonts");
#endif
    QApplication application(argc, argv);
    quillmark::app::setUpApplication(application);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
