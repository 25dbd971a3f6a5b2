// A child process for the save tests, which must kill it or give it a file system of
// its own.
//
//   quillmark_save_helper loop <script> <language>
//       prints "ready", then saves the two versions of the large pair in turn over the
//       two files, with backups, printing "saved" after each, until it is killed;
//   quillmark_save_helper full <folder>
//       in a folder that is a file system of its own (a small tmpfs): writes version 0,
//       fills the file system, tries to save version 1 over it and prints the outcome
//       and the SHA-256 of each file, for the tmpfs is gone when the process ends.

#include "app/PairFiles.h"
#include "support/LargePair.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#ifdef Q_OS_WIN
#include <io.h>
#endif

namespace {

using namespace quillmark;

void print(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
}

int loop(const QString& script, const QString& language) {
    const ScriptDocument versions[2] = {test::largeDocument(0), test::largeDocument(1)};
    print(QStringLiteral("ready\n"));
    for (unsigned round = 1;; ++round) {
        ScriptDocument document = versions[round % 2];
        if (const auto failure = app::savePair(document, script, language, true)) {
            print(ui::errorMessageText(*failure) + QStringLiteral("\n"));
            return 1;
        }
        print(QStringLiteral("saved\n"));
    }
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// Writes into one more file until the system says the disk is full.
bool fill(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    // A constant size: write() takes a size_t here, an unsigned int on Windows.
    constexpr std::size_t kChunk = 512;
    const std::string chunk(kChunk, 'x');
    while (::write(fd, chunk.data(), kChunk) > 0) {
    }
    const bool full = errno == ENOSPC;
    if (::write(fd, "x", 1) > 0) // the last few bytes of the last block
        return false;
    ::close(fd);
    return full;
}

int fullDisk(const QString& folder) {
    const QDir dir(folder);
    const QString script = dir.filePath(QStringLiteral("SCRIPT.DAT"));
    const QString language = dir.filePath(QStringLiteral("ENGLISH.DAT"));
    const test::PairBytes old = test::savedBytes(test::largeDocument(0));
    if (!writeFile(script, old.script) || !writeFile(language, old.language) ||
        !fill(dir.filePath(QStringLiteral("filler")))) {
        print(QStringLiteral("setup failed\n"));
        return 2;
    }
    ScriptDocument document = test::largeDocument(1);
    const auto failure = app::savePair(document, script, language, false);
    print(failure ? ui::errorMessageText(*failure) : QStringLiteral("saved"));
    print(QStringLiteral("\n--\n"));
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        const QByteArray hash =
            QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        print(name + QStringLiteral(" ") + QString::fromLatin1(hash.toHex()) +
              QStringLiteral("\n"));
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
#ifdef Q_OS_WIN
    // The tests read the lines as they are written ("saved\n"), not with Windows' CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "loop" && argc == 4)
        return loop(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (mode == "full" && argc == 3)
        return fullDisk(QString::fromLocal8Bit(argv[2]));
    std::fputs("usage: quillmark_save_helper loop <script> <language> | full <folder>\n", stderr);
    return 2;
}
