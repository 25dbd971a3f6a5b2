#include "app/ProgramPlaces.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace quillmark::app {
namespace {

// Folders that packages install into: the system's, whoever runs the program.
bool isSystemFolder(const QString& folder) {
#ifdef Q_OS_UNIX
    const QString path = QFileInfo(folder).canonicalFilePath();
    for (const QString& system : {QStringLiteral("/usr"), QStringLiteral("/bin"),
                                  QStringLiteral("/sbin"), QStringLiteral("/opt")})
        if (path == system || path.startsWith(system + u'/'))
            return true;
#else
    Q_UNUSED(folder);
#endif
    return false;
}

QString userFolder(QStandardPaths::StandardLocation location) {
    const QString folder = QStandardPaths::writableLocation(location);
    QDir().mkpath(folder);
    return folder;
}

} // namespace

QString manualPath(const QString& programFolder) {
    const QDir folder(programFolder);
    for (const QString& candidate : {folder.filePath(QStringLiteral("Manuale.pdf")),
                                     folder.filePath(QStringLiteral(QUILLMARK_INSTALLED_MANUAL)),
                                     QStringLiteral(QUILLMARK_BUILT_MANUAL)}) {
        const QFileInfo manual(candidate);
        if (manual.isFile())
            return QDir::cleanPath(manual.absoluteFilePath());
    }
    return {};
}

ProgramPlaces programPlaces(const QString& programFolder) {
    const QFileInfo folder(programFolder);
    if (folder.isDir() && folder.isWritable() && !isSystemFolder(programFolder))
        return {programFolder, programFolder};
    return {userFolder(QStandardPaths::AppConfigLocation),
            userFolder(QStandardPaths::CacheLocation)};
}

} // namespace quillmark::app
