/*
 * Keeps the list of recent pairs in memory and mirrors it to an INI file. The constructor reads
 * the file once; from then on add and remove change entries_ and have write put the whole list
 * back. Paths read in are turned to '/', while the file holds the system's separators.
 */
#include "app/RecentFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>

namespace quillmark::app {
namespace {

// The same file under two spellings (a relative path, "..", a drop's and a dialog's).
bool sameFiles(const RecentPair& a, const RecentPair& b) {
    // Neither file has to exist, so entries whose files are gone still match and can be removed.
    const auto same = [](const QString& x, const QString& y) {
        return QFileInfo(x).absoluteFilePath() == QFileInfo(y).absoluteFilePath();
    };
    return same(a.script, b.script) && same(a.language, b.language);
}

} // namespace

RecentFiles::RecentFiles(QString settingsFolder)
    : file_(QDir(settingsFolder).filePath(QStringLiteral("recent.ini"))) {
    QSettings settings(file_, QSettings::IniFormat);
    const int count = settings.beginReadArray(QStringLiteral("recent"));
    // The limit counts accepted entries: one skipped below for an empty path takes no place.
    for (int i = 0; i < count && entries_.size() < kMaxEntries; ++i) {
        settings.setArrayIndex(i);
        RecentPair pair{
            QDir::fromNativeSeparators(settings.value(QStringLiteral("script")).toString()),
            QDir::fromNativeSeparators(settings.value(QStringLiteral("language")).toString())};
        if (!pair.script.isEmpty() && !pair.language.isEmpty())
            entries_.push_back(std::move(pair));
    }
    settings.endArray();
}

void RecentFiles::add(const RecentPair& pair) {
    // Without this, reopening one of 8 entries would make 9, and the resize would drop the oldest.
    std::erase_if(entries_, [&](const RecentPair& entry) { return sameFiles(entry, pair); });
    entries_.insert(entries_.begin(), pair);
    if (entries_.size() > kMaxEntries)
        entries_.resize(kMaxEntries);
    write();
}

void RecentFiles::remove(const RecentPair& pair) {
    std::erase_if(entries_, [&](const RecentPair& entry) { return sameFiles(entry, pair); });
    write();
}

void RecentFiles::write() const {
    QSettings settings(file_, QSettings::IniFormat);
    // After a shrink from 5 entries to 3, the keys of the last two would otherwise stay in the
    // file.
    settings.remove(QStringLiteral("recent"));
    settings.beginWriteArray(QStringLiteral("recent"), static_cast<int>(entries_.size()));
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        settings.setArrayIndex(static_cast<int>(i));
        // As the user reads paths on the system ('\' on Windows).
        settings.setValue(QStringLiteral("script"), QDir::toNativeSeparators(entries_[i].script));
        settings.setValue(QStringLiteral("language"),
                          QDir::toNativeSeparators(entries_[i].language));
    }
    settings.endArray();
}

} // namespace quillmark::app
