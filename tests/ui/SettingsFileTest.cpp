// SETTINGS.DAT: read when the main window opens, written when it closes.

#include "app/ProgramPlaces.h"
#include "app/frmEditor.h"
#include "script/SettingsRecord.h"
#include "support/ScriptedPrompter.h"
#include "support/TestPairs.h"
#include "ui/ProgramVersion.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace quillmark::test {
namespace {

// Runs the main window against a temporary folder and checks SETTINGS.DAT byte by byte. The
// helpers build a valid 37-byte record and variants with a few bytes changed; a test plants one,
// opens the window, and compares the check box, the recorded prompts and the bytes on disk.
// Startup repairs the file and exit stores the check box, so several tests go through start, exit
// and a second start to see what survives. The last tests give the window or the folder lookup
// other program folders, where settings go to the user's own folders.
const QString kWrongSize = QStringLiteral("Il file SETTINGS.DAT ha una dimensione errata");
const QString kLaterVersion =
    QStringLiteral("Il file SETTINGS.DAT è stato creato con una versione successiva di Quillmark");
// Follows the size and version messages as a second prompt, and comes alone when the signature or
// a marker is wrong.
const QString kDamaged =
    QStringLiteral("Il file di impostazioni SETTINGS.DAT è danneggiato. Il file verrà ricreato");

// The length is passed explicitly, so zero bytes inside the record don't cut it short, and the
// bytes are copied before the local record goes away.
QByteArray newRecord() {
    const auto record = newSettingsRecord(ui::kProgramVersion);
    return {reinterpret_cast<const char*>(record.data()), static_cast<qsizetype>(record.size())};
}

// Sets one byte for each part of the version, at offsets 27, 31 and 35; the bytes around them keep
// the values of a new record, so each part must fit in one byte.
QByteArray withVersion(int major, int minor, int revision) {
    QByteArray record = newRecord();
    record[27] = static_cast<char>(major);
    record[31] = static_cast<char>(minor);
    record[35] = static_cast<char>(revision);
    return record;
}

// The flag takes two bytes, at offsets 15 and 16. A new record holds the checked state; both 0,0
// and 1,0 read as unchecked.
QByteArray withBackupFlag(char low, char high) {
    QByteArray record = newRecord();
    record[15] = low;
    record[16] = high;
    return record;
}

class SettingsFileTest : public ::testing::Test {
protected:
    // The default name is lower case because that is how the program names a file it creates; on a
    // case-sensitive file system the tests would not find it under another spelling.
    QString settingsPath(const QString& name = QStringLiteral("settings.dat")) const {
        return QDir(folder.path()).filePath(name);
    }

    // Opens the main window, which reads the file; returns the state of "Crea backup".
    bool start() {
        // Assigning builds the new window before the old one is destroyed, so tests reset the
        // window first when the old one must be gone before the file is read again.
        window = std::make_unique<app::frmEditor>(prompter, folder.path());
        return window->findChild<QCheckBox*>(QStringLiteral("Check2"))->isChecked();
    }
    // The box is set before the click because the exit stores its state. The window object
    // outlives the exit, so a test can still ask whether it is visible, until it resets the
    // pointer.
    void exitWith(bool backup) {
        window->findChild<QCheckBox*>(QStringLiteral("Check2"))->setChecked(backup);
        window->findChild<QAbstractButton*>(QStringLiteral("Command8"))->click();
    }

    QTemporaryDir folder;
    ScriptedPrompter prompter;
    // Declared last so that it is destroyed first, while the prompter and the folder it was given
    // still exist.
    std::unique_ptr<app::frmEditor> window;
};

// A file that is rejected is replaced by a new record, with the box checked; a file that is
// accepted must stay byte for byte as it was, even with a flag of 1 or an older version.
TEST_F(SettingsFileTest, EveryStartLeavesAValidFile) {
    struct Case {
        const char* name;
        std::optional<QByteArray> file; // nothing: no file
        std::vector<Prompt> messages;
        bool checked;
        QByteArray fileAfterStart;
    };
    // The damaged cases with the right size keep 37 bytes, so they get past the size check: 9
    // letters of signature plus the 28 bytes after them, or one byte swapped at offset 21.
    // Versions compare from the major part down: 0.9.99 is earlier despite its revision of 99,
    // while 1.0.17 is already too late.
    const Case cases[] = {
        {"first start", std::nullopt, {}, true, newRecord()},
        {"36 bytes", newRecord().left(36), {error(kWrongSize), error(kDamaged)}, true, newRecord()},
        {"38 bytes", newRecord() + '\0', {error(kWrongSize), error(kDamaged)}, true, newRecord()},
        {"empty", QByteArray(), {error(kWrongSize), error(kDamaged)}, true, newRecord()},
        {"later version 1.1.0",
         withVersion(1, 1, 0),
         {error(kLaterVersion), error(kDamaged)},
         true,
         newRecord()},
        {"later version 1.0.17",
         withVersion(1, 0, 17),
         {error(kLaterVersion), error(kDamaged)},
         true,
         newRecord()},
        {"lower-case signature",
         "quillmark" + newRecord().mid(9),
         {error(kDamaged)},
         true,
         newRecord()},
        {"a marker changed",
         newRecord().replace(21, 1, "\xCC"),
         {error(kDamaged)},
         true,
         newRecord()},
        {"backup flag 1", withBackupFlag(1, 0), {}, false, withBackupFlag(1, 0)},
        {"backup flag 0", withBackupFlag(0, 0), {}, false, withBackupFlag(0, 0)},
        {"earlier version 0.9.99", withVersion(0, 9, 99), {}, true, withVersion(0, 9, 99)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(settingsPath());
        if (c.file)
            writeBytes(settingsPath(), *c.file);
        EXPECT_EQ(start(), c.checked);
        // Taken once per case, so each comparison sees only the messages of its own start.
        EXPECT_EQ(prompter.take(), c.messages);
        EXPECT_EQ(readBytes(settingsPath()), c.fileAfterStart);
        // Closes this case's window before the next case replaces the file.
        window.reset();
    }
}

TEST_F(SettingsFileTest, ExitRewritesOnlyTheBackupFlag) {
    struct Case {
        const char* name;
        QByteArray file;
        bool backup;
        QByteArray fileAfterExit;
    };
    // Only offsets 15 and 16 may differ after an exit. A flag of 1 comes back as 0,0, and a record
    // of version 0.9.99 keeps that version instead of being raised to the current one.
    const Case cases[] = {
        {"unchecked", newRecord(), false, withBackupFlag(0, 0)},
        {"checked again", withBackupFlag(0, 0), true, newRecord()},
        {"flag 1 is written as 0", withBackupFlag(1, 0), false, withBackupFlag(0, 0)},
        {"earlier version stays", withVersion(0, 9, 99), false,
         withVersion(0, 9, 99).replace(15, 2, QByteArray(2, '\0'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(settingsPath(), c.file);
        start();
        exitWith(c.backup);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(readBytes(settingsPath()), c.fileAfterExit);
        window.reset();
        EXPECT_EQ(start(), c.backup); // the next start shows what was left
        window.reset();
    }
    // Checked once after the loop, so it covers both starts and the exit of every case.
    EXPECT_TRUE(prompter.take().empty());
}

// Starting unchecked shows that the upper-case file was read, since a new record would start
// checked. The single directory entry shows that the exit wrote to that same file and did not add
// a lower-case one beside it.
TEST_F(SettingsFileTest, FileNameIsMatchedWithoutRegardToCase) {
    writeBytes(settingsPath("SETTINGS.DAT"), withBackupFlag(0, 0));
    EXPECT_FALSE(start());
    exitWith(true);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"SETTINGS.DAT"});
    EXPECT_EQ(readBytes(settingsPath("SETTINGS.DAT")), newRecord());
    EXPECT_TRUE(prompter.take().empty());
}

// The exit doesn't rebuild a missing file: it leaves the first 25 bytes, which include the flag at
// 15 and 16 but not the version bytes from 27 on. The next start then finds a wrong size, reports
// it and writes a full record.
TEST_F(SettingsFileTest, FileDeletedWhileRunningIsWrittenShortAndRecreatedNextTime) {
    start();
    QFile::remove(settingsPath());
    exitWith(true);
    EXPECT_EQ(readBytes(settingsPath()), newRecord().left(25));
    window.reset();
    EXPECT_TRUE(start());
    EXPECT_EQ(prompter.take(), (std::vector<Prompt>{error(kWrongSize), error(kDamaged)}));
    EXPECT_EQ(readBytes(settingsPath()), newRecord());
}

// A folder programs are installed into, which the program never writes.
QString systemProgramFolder() {
#ifdef Q_OS_WIN
    // The variable holds backslashes; Qt paths use forward slashes, and the tests compare these
    // strings directly.
    return QDir::fromNativeSeparators(qEnvironmentVariable("ProgramFiles"));
#else
    return QStringLiteral("/usr/bin");
#endif
}

// The user's folders as the tests see them (their own, see main.cpp), emptied.
QString emptyUserFolder(QStandardPaths::StandardLocation location) {
    const QString path = QStandardPaths::writableLocation(location);
    // This removes the folder itself, not just its contents, so the returned path doesn't exist
    // until something creates it again.
    QDir(path).removeRecursively();
    return path;
}

// Running as root ignores permission bits, so an unwritable place is made of a folder
// standing where the file should be.
TEST_F(SettingsFileTest, UnwritablePlacesNeverStopStartOrExit) {
    QDir(folder.path()).mkdir("settings.dat");
    emptyUserFolder(app::kUserSettingsLocation);
    // mkpath also recreates the user folder just removed, so the obstacle stands there as well as
    // in the program folder.
    QDir(emptyUserFolder(app::kUserSettingsLocation)).mkpath("settings.dat");
    const QString missing = QDir(folder.path()).filePath("missing");
    // The first round meets the obstacle beside the program, the second falls back to the user
    // folder and meets the other one. Both start checked, as the unchecked state of the first
    // round could not be saved.
    for (const QString& programFolder : {folder.path(), missing}) {
        SCOPED_TRACE(programFolder.toStdString());
        window = std::make_unique<app::frmEditor>(prompter, programFolder);
        EXPECT_TRUE(window->findChild<QCheckBox*>(QStringLiteral("Check2"))->isChecked());
        exitWith(false);
        EXPECT_FALSE(window->isVisible());
        window.reset();
    }
    EXPECT_TRUE(QFileInfo(settingsPath()).isDir());
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_TRUE(prompter.take().empty());
    // Clears the obstacle, which would otherwise block later tests that use the same user folder.
    emptyUserFolder(app::kUserSettingsLocation);
}

// A copy in a folder the user can write keeps its files beside itself; an installed
// copy, in a system folder that even root must not write, or in a folder the user
// cannot write, keeps them in the user's configuration and cache folders.
TEST_F(SettingsFileTest, EachCopyKeepsItsFilesWhereItMay) {
    const QString config = emptyUserFolder(app::kUserSettingsLocation);
    const QString cache = emptyUserFolder(app::kUserScratchLocation);
    QTemporaryDir readOnly;
    QFile::setPermissions(readOnly.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    struct Case {
        QString programFolder;
        bool beside;
    };
    std::vector<Case> cases = {{folder.path(), true},
                               {systemProgramFolder(), false},
                               {QDir(folder.path()).filePath("missing"), false}};
    // Permission bits don't bind root, for whom this folder would count as writable and the
    // expected result would be wrong.
    if (!QFileInfo(readOnly.path()).isWritable()) // root writes anywhere
        cases.push_back({readOnly.path(), false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.programFolder.toStdString());
        const app::ProgramPlaces places = app::programPlaces(c.programFolder);
        EXPECT_EQ(places.settingsFolder, c.beside ? c.programFolder : config);
        EXPECT_EQ(places.scratchFolder, c.beside ? c.programFolder : cache);
        // The user folders were removed above, so this holds only if the lookup creates the ones
        // it returns.
        EXPECT_TRUE(QFileInfo(places.settingsFolder).isDir());
        EXPECT_TRUE(QFileInfo(places.scratchFolder).isDir());
    }
    // Gives back write permission before the temporary folder is deleted at the end of the test.
    QFile::setPermissions(readOnly.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Installed in /usr/bin (C:\Program Files), "Crea backup" unchecked once stays
// unchecked at the next start, and nothing is written beside the program.
TEST_F(SettingsFileTest, AnInstalledCopyRemembersTheSetting) {
    const QString config = emptyUserFolder(app::kUserSettingsLocation);
    const QString installed = systemProgramFolder();
    // Listed before the first start, to be compared with the same listing after two starts and an
    // exit.
    const QStringList before = QDir(installed).entryList(QDir::Files);
    window = std::make_unique<app::frmEditor>(prompter, installed);
    EXPECT_TRUE(window->findChild<QCheckBox*>(QStringLiteral("Check2"))->isChecked());
    exitWith(false);
    window.reset();
    EXPECT_EQ(readBytes(QDir(config).filePath("settings.dat")), withBackupFlag(0, 0));
    // Built directly because start() opens the window on the temporary folder, not on the
    // installed one.
    window = std::make_unique<app::frmEditor>(prompter, installed);
    EXPECT_FALSE(window->findChild<QCheckBox*>(QStringLiteral("Check2"))->isChecked());
    window.reset();
    EXPECT_EQ(QDir(installed).entryList(QDir::Files), before);
    EXPECT_TRUE(prompter.take().empty());
    // Removes the stored unchecked state, so a later test doesn't start from it.
    emptyUserFolder(app::kUserSettingsLocation);
}

} // namespace
} // namespace quillmark::test
