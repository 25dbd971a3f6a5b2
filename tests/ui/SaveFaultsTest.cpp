// A save that meets a fault on the disk, at any of its steps, through the main window's
// "Salva": the two files stay as they were, the document too, and the user reads why.
// Injected faults reach every step; real ones (a folder in the way, a file size limit,
// a full file system, a read-only folder) prove the system's own reasons get through.

#include "EditorFixture.h"
#include "app/PairFiles.h"
#include "support/LargePair.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <csignal>
#include <set>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace quillmark::test {
namespace {

using files::DiskStep;

// The system's words for an error number, as the message shows them: Qt's (translated).
QString reasonOf(std::errc error) {
    return qt_error_string(static_cast<int>(error));
}

const char* stepName(DiskStep step) {
    switch (step) {
    case DiskStep::Read:
        return "read";
    case DiskStep::Open:
        return "open";
    case DiskStep::Write:
        return "write";
    case DiskStep::Commit:
        return "commit";
    case DiskStep::Restore:
        return "restore";
    }
    return "?";
}

// Records every step of a save and makes the ones at the chosen positions fail as a
// full disk would.
class StepFaults final : public files::DiskFaults {
public:
    struct Step {
        DiskStep step;
        QString path;
        friend bool operator==(const Step&, const Step&) = default;
        friend void PrintTo(const Step& s, std::ostream* out) {
            *out << stepName(s.step) << ' ' << QFileInfo(s.path).fileName().toStdString();
        }
    };

    std::optional<std::error_code> before(DiskStep step,
                                          const std::filesystem::path& path) override {
        steps.push_back({step, QString::fromStdU16String(path.u16string())});
        if (failing.count(steps.size() - 1) != 0)
            return fault;
        return std::nullopt;
    }

    std::error_code fault = std::make_error_code(std::errc::no_space_on_device);
    std::set<std::size_t> failing;
    std::vector<Step> steps;
};

class SaveFaultsTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        pair = writeSmallPair();
        old = {readBytes(pair.script), readBytes(pair.language)};
        load(pair);
        ASSERT_TRUE(loadMessages.empty());
        // Edits that change both files and leave the item tables behind the object list,
        // so that a save that stored its work too early would show in the document.
        addLevelWithItsOwnFile();
        window->document().Levels[1].Objects = {{ObjectKind::Key, 2, 3, 0, {1, 2, 3, 4, 5, 6}},
                                                {ObjectKind::Puzzle, 1, 0, 0, {}},
                                                {ObjectKind::KeyCombo, 1, 2, 2, {}},
                                                {ObjectKind::Key, 1, 1, 0, {}}};
        window->document().Texts.Strings[4] = std::string("Leggenda nuova", 15);
        window->setDiskFaults(&faults);
    }

    QString path(const QString& name) const { return QDir(work.path()).filePath(name); }
    QString scratchPath() const {
        return QDir(programFolder.path()).filePath(QStringLiteral("scriptdata.tmp"));
    }

    // Puts a file back as it was (absent when `bytes` is empty and `exists` false).
    static void reset(const QString& file, bool exists, const QByteArray& bytes) {
        QFile::remove(file);
        if (exists)
            writeBytes(file, bytes);
    }

    static QByteArray bytesOrAbsent(const QString& file) {
        return QFileInfo(file).isFile() ? readBytes(file) : QByteArray("<absent>");
    }

    PairFiles pair;
    PairBytes old;
    StepFaults faults;
};

TEST_F(SaveFaultsTest, AFaultAtAnyStepLeavesBothFilesAndTheDocumentAsTheyWere) {
    struct Case {
        const char* name;
        bool scriptExists, languageExists, backup;
    };
    const Case cases[] = {
        {"over both files, with backups", true, true, true},
        {"over both files, without backups", true, true, false},
        {"new script, existing language file, with backups", false, true, true},
        {"two new files", false, false, false},
    };
    int injected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(work.path()).mkpath(QString::fromLatin1(c.name));
        const QDir folder(path(QString::fromLatin1(c.name)));
        const QString script = folder.filePath(QStringLiteral("SCRIPT.DAT"));
        const QString language = folder.filePath(QStringLiteral("ENGLISH.DAT"));
        find<QAbstractButton>("Check2")->setChecked(c.backup);
        const ScriptDocument before = window->document();
        const PairBytes saved = savedBytes(before);

        // The steps a save takes, in order; the loop below fails each one in turn.
        using S = StepFaults::Step;
        std::vector<S> expected{{DiskStep::Open, script},
                                {DiskStep::Write, script},
                                {DiskStep::Open, language},
                                {DiskStep::Write, language}};
        if (c.scriptExists)
            expected.push_back({DiskStep::Read, script});
        if (c.languageExists)
            expected.push_back({DiskStep::Read, language});
        for (const auto& [exists, target] :
             {std::pair{c.scriptExists, script}, std::pair{c.languageExists, language}})
            if (exists && c.backup)
                for (const DiskStep step : {DiskStep::Open, DiskStep::Write, DiskStep::Commit})
                    expected.push_back({step, target + ".bak"});
        expected.push_back({DiskStep::Commit, script});
        expected.push_back({DiskStep::Commit, language});
        expected.push_back({DiskStep::Open, scratchPath()});
        expected.push_back({DiskStep::Write, scratchPath()});

        for (std::size_t k = 0; k <= expected.size(); ++k) {
            SCOPED_TRACE(k < expected.size() ? ::testing::PrintToString(expected[k]) : "no fault");
            reset(script, c.scriptExists, old.script);
            reset(language, c.languageExists, old.language);
            QFile::remove(script + ".bak");
            QFile::remove(language + ".bak");
            QFile::remove(scratchPath());
            faults.steps.clear();
            faults.failing = {k};

            const std::vector<Prompt> messages = save(script, language);
            ASSERT_GE(faults.steps.size(), std::min(k + 1, expected.size()));
            EXPECT_TRUE(std::equal(
                expected.begin(),
                expected.begin() + static_cast<std::ptrdiff_t>(std::min(k + 1, expected.size())),
                faults.steps.begin()))
                << ::testing::PrintToString(faults.steps);
            const bool saveFails = k < expected.size() && expected[k].path != scratchPath();
            if (!saveFails) {
                // Only the scratch file failed, or nothing: the save is complete.
                EXPECT_EQ(messages, std::vector<Prompt>{savedMessage(script, language)});
                EXPECT_EQ(readBytes(script), saved.script);
                EXPECT_EQ(readBytes(language), saved.language);
                EXPECT_EQ(bytesOrAbsent(script + ".bak"),
                          c.backup && c.scriptExists ? old.script : QByteArray("<absent>"));
                EXPECT_EQ(bytesOrAbsent(language + ".bak"),
                          c.backup && c.languageExists ? old.language : QByteArray("<absent>"));
                if (k == expected.size()) {
                    EXPECT_EQ(faults.steps, expected);
                }
                continue;
            }
            ++injected;
            const QString verb = expected[k].step == DiskStep::Read ? QStringLiteral("leggere")
                                                                    : QStringLiteral("scrivere");
            EXPECT_EQ(messages,
                      std::vector<Prompt>{error("Errore 28\n\nImpossibile " + verb + " il file " +
                                                QDir::toNativeSeparators(expected[k].path) + ": " +
                                                reasonOf(std::errc::no_space_on_device))});
            EXPECT_EQ(bytesOrAbsent(script), c.scriptExists ? old.script : "<absent>");
            EXPECT_EQ(bytesOrAbsent(language), c.languageExists ? old.language : "<absent>");
            EXPECT_TRUE(window->document() == before);
            // No temporary file is left behind; a backup may be, whole.
            for (const QString& name : folder.entryList(QDir::Files)) {
                EXPECT_TRUE(name == "SCRIPT.DAT" || name == "ENGLISH.DAT" ||
                            name == "SCRIPT.DAT.bak" || name == "ENGLISH.DAT.bak")
                    << name.toStdString();
                if (name.endsWith(".bak")) {
                    EXPECT_EQ(readBytes(folder.filePath(name)),
                              name.startsWith("SCRIPT") ? old.script : old.language);
                }
            }
            EXPECT_FALSE(QFileInfo::exists(scratchPath()));
        }
        window->document() = before; // the next case saves the same edits again
    }
    std::cout << "[ faults  ] " << injected << " injected faults failed the save cleanly\n";
}

// When the second file cannot be renamed into place and the first cannot be put back
// either, the pair on disk is mixed: the message says so and names the new file.
TEST_F(SaveFaultsTest, AFirstFileThatCannotBePutBackIsNamed) {
    find<QAbstractButton>("Check2")->setChecked(false);
    const ScriptDocument before = window->document();
    const PairBytes saved = savedBytes(before);
    // Open, write both; read both; commit the script, commit the language file (fails),
    // then the restore of the script (fails): its old bytes stay in the copy beside it.
    faults.failing = {7, 8};
    const auto messages = save(pair.script, pair.language);
    ASSERT_GE(faults.steps.size(), 9u);
    EXPECT_EQ(faults.steps[7], (StepFaults::Step{DiskStep::Commit, pair.language}));
    EXPECT_EQ(faults.steps[8], (StepFaults::Step{DiskStep::Restore, pair.script}));
    const QString script = QDir::toNativeSeparators(pair.script);
    const QStringList copies =
        QDir(work.path()).entryList({".SCRIPT.DAT.old-*"}, QDir::Hidden | QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    const QString copy = QDir(work.path()).filePath(copies[0]);
    EXPECT_EQ(readBytes(copy), old.script);
    EXPECT_EQ(
        messages,
        std::vector<Prompt>{error(
            "Errore 28\n\nImpossibile scrivere il file " + QDir::toNativeSeparators(pair.language) +
            ": " + reasonOf(std::errc::no_space_on_device) + "\n\nIl file " + script +
            " è già stato sostituito e non è stato possibile ripristinarlo.\n"
            "Impossibile scrivere il file " +
            script + ": " + reasonOf(std::errc::no_space_on_device) +
            "\nIl suo contenuto precedente è nel file " + QDir::toNativeSeparators(copy) + ".")});
    EXPECT_EQ(readBytes(pair.script), saved.script);
    EXPECT_EQ(readBytes(pair.language), old.language);
    EXPECT_TRUE(window->document() == before);
}

// Faults the system itself reports, each in the way of a different step.
TEST_F(SaveFaultsTest, RealFaultsShowTheSystemsReasonAndChangeNothing) {
    window->setDiskFaults(nullptr);
    find<QAbstractButton>("Check2")->setChecked(true);
    const QString folderForScript = path("folder/SCRIPT.DAT");
    QDir().mkpath(folderForScript);
    QDir().mkpath(path("folder/ENGLISH.DAT.bak"));
    writeBytes(path("folder/ENGLISH.DAT"), old.language);
    struct Case {
        const char* name;
        QString script, language, failingFile, reason;
    };
    const Case cases[] = {
        {"SCRIPT.DAT is a folder", folderForScript, path("folder/ENGLISH.DAT"), folderForScript,
         ""},
        {"the language file's backup is a folder", pair.script, path("folder/ENGLISH.DAT"),
         path("folder/ENGLISH.DAT.bak"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptDocument before = window->document();
        const QByteArray script = bytesOrAbsent(c.script);
        const auto messages = save(c.script, c.language);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].icon, ui::MessageIcon::Error);
        EXPECT_EQ(messages[0].title, QStringLiteral("Errore"));
        EXPECT_TRUE(messages[0].text.contains("\n\nImpossibile scrivere il file " +
                                              QDir::toNativeSeparators(c.failingFile) + ": "))
            << messages[0].text.toStdString();
        EXPECT_TRUE(messages[0].text.startsWith("Errore ")) << messages[0].text.toStdString();
        EXPECT_EQ(bytesOrAbsent(c.script), script);
        EXPECT_EQ(readBytes(path("folder/ENGLISH.DAT")), old.language);
        EXPECT_TRUE(window->document() == before);
    }
}

// A file size limit makes the system refuse the bytes as they reach the disk, the
// moment the temporary file is flushed: the same path as a disk that fills up. Windows
// has no such limit for a process (setrlimit and SIGXFSZ are POSIX's).
#ifdef Q_OS_UNIX
TEST_F(SaveFaultsTest, FileSizeLimitFailsTheSaveWithTheSystemsReason) {
    window->setDiskFaults(nullptr);
    window->document().Texts.Strings[4] = std::string(2000, 'x') + '\0';
    const ScriptDocument before = window->document();
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small{1024, limit.rlim_max};
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto messages = save(pair.script, pair.language);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(messages, std::vector<Prompt>{error("Errore 27\n\nImpossibile scrivere il file " +
                                                  QDir::toNativeSeparators(pair.language) +
                                                  ": File too large")});
    EXPECT_EQ(readBytes(pair.script), old.script);
    EXPECT_EQ(readBytes(pair.language), old.language);
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files), (QStringList{"ENGLISH.DAT", "SCRIPT.DAT"}));
    EXPECT_TRUE(window->document() == before);
}
#endif

// A target marked read-only is kept, for every user (root included), and the message
// says why: not QSaveFile's own error code, which read like "file not found".
TEST_F(SaveFaultsTest, AReadOnlyTargetIsKeptAndNamedAsSuch) {
    window->setDiskFaults(nullptr);
    const ScriptDocument before = window->document();
    for (const bool scriptReadOnly : {true, false}) {
        SCOPED_TRACE(scriptReadOnly ? "SCRIPT.DAT read-only" : "language file read-only");
        const QString readOnly = scriptReadOnly ? pair.script : pair.language;
        ASSERT_TRUE(QFile::setPermissions(
            readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        const auto messages = save(pair.script, pair.language);
        QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        EXPECT_EQ(messages, std::vector<Prompt>{error(
                                QStringLiteral("Errore %1\n\nImpossibile scrivere il file %2: il "
                                               "file è di sola lettura")
                                    .arg(EACCES)
                                    .arg(QDir::toNativeSeparators(readOnly)))});
        EXPECT_EQ(readBytes(pair.script), old.script);
        EXPECT_EQ(readBytes(pair.language), old.language);
        EXPECT_TRUE(window->document() == before);
    }
}

// The save makes its temporary file in the target's folder: where the system refuses
// that for want of permission, the message names the folder, not the file it keeps.
TEST_F(SaveFaultsTest, APermissionRefusedInTheFolderNamesTheFolder) {
    const ScriptDocument before = window->document();
    faults.fault = std::make_error_code(std::errc::permission_denied);
    faults.failing = {0}; // opening the script's temporary file
    const auto messages = save(pair.script, pair.language);
    EXPECT_EQ(messages, std::vector<Prompt>{
                            error("Errore 13\n\nImpossibile scrivere nella cartella " +
                                  QDir::toNativeSeparators(QFileInfo(pair.script).absolutePath()) +
                                  ": " + reasonOf(std::errc::permission_denied))});
    EXPECT_EQ(readBytes(pair.script), old.script);
    EXPECT_TRUE(window->document() == before);
}

// Windows keeps a folder's read-only mark for Explorer's own use and lets anyone write
// into the folder; its access rules are not POSIX's mode bits, which this test sets.
#ifdef Q_OS_UNIX
TEST_F(SaveFaultsTest, ReadOnlyFolderFailsTheSave) {
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root, which writes into read-only folders; the folder "
                        "and the full file system cases cover the same steps";
    window->setDiskFaults(nullptr);
    const ScriptDocument before = window->document();
    ASSERT_TRUE(QFile::setPermissions(work.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const auto messages = save(pair.script, pair.language);
    QFile::setPermissions(work.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith("Errore 13\n\nImpossibile scrivere nella cartella " +
                                            QDir::toNativeSeparators(work.path()) + ": "))
        << messages[0].text.toStdString();
    EXPECT_EQ(readBytes(pair.script), old.script);
    EXPECT_EQ(readBytes(pair.language), old.language);
    EXPECT_TRUE(window->document() == before);
}
#endif

// A file system that is really full: a small tmpfs of the helper's own, mounted in a
// private namespace (unshare -rm), where the helper tries to save over a pair.
TEST(SaveFullDiskTest, FullFileSystemFailsTheSaveAndKeepsBothFiles) {
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        GTEST_SKIP() << "no unshare here to mount a small file system";
    QTemporaryDir mountPoint;
    ASSERT_TRUE(mountPoint.isValid());
    QProcess helper;
    helper.start(unshare, {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                           QStringLiteral("mount -t tmpfs -o size=128k tmpfs \"$1\" && "
                                          "exec \"$0\" full \"$1\""),
                           QStringLiteral(QUILLMARK_SAVE_HELPER), mountPoint.path()});
    ASSERT_TRUE(helper.waitForFinished(60000));
    const QString output = QString::fromUtf8(helper.readAllStandardOutput());
    if (helper.exitCode() != 0 && !output.contains("--"))
        GTEST_SKIP() << "cannot mount a small file system here: "
                     << helper.readAllStandardError().toStdString() << output.toStdString();
    ASSERT_EQ(helper.exitCode(), 0) << output.toStdString();

    const PairBytes old = savedBytes(largeDocument(0));
    const auto sha = [](const QByteArray& bytes) {
        return QString::fromLatin1(
            QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    };
    const QString script = QDir(mountPoint.path()).filePath("SCRIPT.DAT");
    EXPECT_TRUE(output.startsWith(
        "Errore 28\n\nImpossibile scrivere il file " + QDir::toNativeSeparators(script) + ": " +
        QString::fromStdString(std::make_error_code(std::errc::no_space_on_device).message()) +
        "\n--\n"))
        << output.toStdString();
    // Nothing but the two files and the filler: no temporary file is left.
    const QStringList files = output.section("--\n", 1).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(files, (QStringList{"ENGLISH.DAT " + sha(old.language),
                                  "SCRIPT.DAT " + sha(old.script), files.value(2)}));
    EXPECT_TRUE(files.value(2).startsWith("filler ")) << output.toStdString();
}

} // namespace
} // namespace quillmark::test
