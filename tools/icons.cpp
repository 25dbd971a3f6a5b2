// Writes the program icon as PNG files for the hicolor icon theme, drawn by the same
// code that draws the window icon: <folder>/<side>x<side>/apps/<name>.png.

#include "app/Artwork.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QString>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: quillmark-icons FOLDER NAME SIDE...\n");
        return 2;
    }
    // Drawing needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int side = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || side <= 0 || side > 1024) {
            std::fprintf(stderr, "quillmark-icons: not a size: %s\n", argv[i]);
            return 2;
        }
        const QString sub = QStringLiteral("%1x%1/apps").arg(side);
        const QString path =
            folder.filePath(sub + QLatin1Char('/') + name + QStringLiteral(".png"));
        if (!folder.mkpath(sub) || !quillmark::app::iconPicture(side).save(path, "PNG")) {
            std::fprintf(stderr, "quillmark-icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
