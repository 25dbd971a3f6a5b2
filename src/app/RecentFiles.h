#pragma once

// The pairs and projects opened last, newest first, each with its language file: the
// menu "File recenti" lists them. Kept in recent.ini beside SETTINGS.DAT (the program's
// own places), never in SETTINGS.DAT, whose format the game's tools share.

#include <QString>
#include <vector>

namespace quillmark::app {

struct RecentPair {
    QString script;   // SCRIPT.DAT or SCRIPT.TXT
    QString language; // its language file

    friend bool operator==(const RecentPair&, const RecentPair&) = default;
};

class RecentFiles {
public:
    static constexpr std::size_t kMaxEntries = 8;

    // The list kept in `settingsFolder` (empty when there is none yet, or it cannot be read).
    explicit RecentFiles(QString settingsFolder);

    const std::vector<RecentPair>& entries() const { return entries_; }

    // `pair` first (once: an entry for the same files moves up), the oldest past the
    // limit dropped; written at once, so that another run sees it.
    void add(const RecentPair& pair);
    // `pair` out of the list (its files are gone), written at once.
    void remove(const RecentPair& pair);

private:
    void write() const;

    QString file_;
    std::vector<RecentPair> entries_;
};

} // namespace quillmark::app
