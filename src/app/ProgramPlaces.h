#pragma once

// Where the program keeps its own two files, SETTINGS.DAT and the scratch file of the
// save. A copy in a folder the user can write (a build folder, a portable copy beside
// the game) keeps them beside itself, as it always has. An installed copy cannot: its
// folder (/usr/bin, C:\Program Files\...) is read-only for an ordinary user, and must
// stay untouched even when root or an administrator runs it. It keeps them in the
// user's configuration and cache folders.

#include <QStandardPaths>
#include <QString>

namespace quillmark::app {

struct ProgramPlaces {
    QString settingsFolder; // holds settings.dat
    QString scratchFolder;  // holds scriptdata.tmp
};

// The user's folders of an installed copy: ~/.config/Quillmark and ~/.cache/Quillmark;
// on Windows %APPDATA%\Quillmark (the settings go where the user's settings roam) and
// %LOCALAPPDATA%\Quillmark\cache.
#ifdef Q_OS_WIN
inline constexpr auto kUserSettingsLocation = QStandardPaths::AppDataLocation;
#else
inline constexpr auto kUserSettingsLocation = QStandardPaths::AppConfigLocation;
#endif
inline constexpr auto kUserScratchLocation = QStandardPaths::CacheLocation;

// The places for a program whose executable lies in `programFolder`. The user's folders
// are created when they are chosen.
ProgramPlaces programPlaces(const QString& programFolder);

// Where the manual, Manuale.pdf, is for a program in `programFolder`: beside it (a
// portable copy), where an installation puts it (share/doc/quillmark beside bin), or
// where the build writes it; "" when none of these holds it.
QString manualPath(const QString& programFolder);

} // namespace quillmark::app
