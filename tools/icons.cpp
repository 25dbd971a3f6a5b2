// Writes the program icon, drawn by the same code that draws the window icon:
//     quillmark-icons FOLDER NAME SIDE...   PNG files for the hicolor icon theme,
//                                           <folder>/<side>x<side>/apps/<name>.png
//     quillmark-icons --ico FILE SIDE...    one Windows icon file holding every side,
//                                           for the executables' resources

#include "app/Artwork.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QSaveFile>
#include <QString>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

std::optional<int> sideOf(const char* argument) {
    bool ok = false;
    const int side = QString::fromLocal8Bit(argument).toInt(&ok);
    if (!ok || side <= 0 || side > 1024) {
        std::fprintf(stderr, "quillmark-icons: not a size: %s\n", argument);
        return std::nullopt;
    }
    return side;
}

void appendLittleEndian(QByteArray& out, quint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// An .ico file whose images are PNGs (as Windows reads them since Vista): a header, one
// directory entry per image (a side of 256 is written 0), then the images.
QByteArray iconFile(const std::vector<std::pair<int, QByteArray>>& images) {
    QByteArray out;
    appendLittleEndian(out, 0, 2); // reserved
    appendLittleEndian(out, 1, 2); // an icon
    appendLittleEndian(out, static_cast<quint32>(images.size()), 2);
    quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
    for (const auto& [side, png] : images) {
        appendLittleEndian(out, side >= 256 ? 0 : static_cast<quint32>(side), 1); // width
        appendLittleEndian(out, side >= 256 ? 0 : static_cast<quint32>(side), 1); // height
        appendLittleEndian(out, 0, 1);                                            // no palette
        appendLittleEndian(out, 0, 1);                                            // reserved
        appendLittleEndian(out, 1, 2);                                            // colour planes
        appendLittleEndian(out, 32, 2);                                           // bits per pixel
        appendLittleEndian(out, static_cast<quint32>(png.size()), 4);
        appendLittleEndian(out, offset, 4);
        offset += static_cast<quint32>(png.size());
    }
    for (const auto& image : images)
        out.append(image.second);
    return out;
}

int writeIcon(const QString& path, char** sides, int count) {
    std::vector<std::pair<int, QByteArray>> images;
    for (int i = 0; i < count; ++i) {
        const auto side = sideOf(sides[i]);
        if (!side || *side > 256)
            return 2;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!quillmark::app::iconPicture(*side).save(&buffer, "PNG"))
            return 1;
        images.emplace_back(*side, png);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(iconFile(images)) < 0 || !file.commit()) {
        std::fprintf(stderr, "quillmark-icons: cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: quillmark-icons FOLDER NAME SIDE...\n"
                             "       quillmark-icons --ico FILE SIDE...\n");
        return 2;
    }
    // Drawing needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    if (QString::fromLocal8Bit(argv[1]) == QStringLiteral("--ico"))
        return writeIcon(QString::fromLocal8Bit(argv[2]), argv + 3, argc - 3);

    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        const auto side = sideOf(argv[i]);
        if (!side)
            return 2;
        const QString sub = QStringLiteral("%1x%1/apps").arg(*side);
        const QString path =
            folder.filePath(sub + QLatin1Char('/') + name + QStringLiteral(".png"));
        if (!folder.mkpath(sub) || !quillmark::app::iconPicture(*side).save(path, "PNG")) {
            std::fprintf(stderr, "quillmark-icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
