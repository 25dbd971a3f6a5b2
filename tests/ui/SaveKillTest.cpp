// A save killed at any moment: a helper process saves the two versions of a large pair
// in turn, with backups, and is killed outright (SIGKILL; TerminateProcess on Windows)
// at seeded random moments. After every kill each file is whole, the old version or the
// new one, never anything else.

#include "support/LargePair.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
#include <thread>

namespace quillmark::test {
namespace {

// QUILLMARK_SAVE_KILLS sets how many kills; 200 by default.
int killCount() {
    bool ok = false;
    const int count = qEnvironmentVariableIntValue("QUILLMARK_SAVE_KILLS", &ok);
    return ok && count > 0 ? count : 200;
}

TEST(SaveKillTest, EachFileIsWholeOldOrNewAfterEveryKill) {
    const PairBytes versions[2] = {savedBytes(largeDocument(0)), savedBytes(largeDocument(1))};
    ASSERT_NE(versions[0].script, versions[1].script);
    ASSERT_NE(versions[0].language, versions[1].language);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir folder(dir.path());
    const QString script = folder.filePath(QStringLiteral("SCRIPT.DAT"));
    const QString language = folder.filePath(QStringLiteral("ENGLISH.DAT"));
    for (const auto& [path, bytes] :
         {std::pair{script, versions[0].script}, std::pair{language, versions[0].language}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // Which version each file held after a kill; a file never yet backed up is absent.
    struct Target {
        QString path;
        QByteArray PairBytes::*part;
        int seen[2] = {0, 0};
    };
    Target targets[] = {{script, &PairBytes::script},
                        {language, &PairBytes::language},
                        {script + ".bak", &PairBytes::script},
                        {language + ".bak", &PairBytes::language}};

    std::mt19937 random(20261213);
    // The first round lets the helper save a few times, to learn how long a save takes
    // in this build; after that each kill comes at a random moment of the first three
    // saves after the helper is ready, from the first temporary file to the last rename.
    std::uniform_int_distribution<qint64> delayMicroseconds(0, 0);
    const int kills = killCount();
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        QProcess helper;
        helper.start(QStringLiteral(QUILLMARK_SAVE_HELPER),
                     {QStringLiteral("loop"), script, language});
        ASSERT_TRUE(helper.waitForStarted());
        const auto waitFor = [&](const QByteArray& line, int count) {
            QByteArray output;
            while (output.count(line) < count && helper.waitForReadyRead(30000))
                output += helper.readAllStandardOutput();
            return output.count(line) >= count;
        };
        ASSERT_TRUE(waitFor("ready\n", 1));
        if (round == 0) {
            constexpr int kSaves = 4;
            QElapsedTimer clock;
            clock.start();
            ASSERT_TRUE(waitFor("saved\n", kSaves));
            delayMicroseconds =
                std::uniform_int_distribution<qint64>(0, 3 * clock.nsecsElapsed() / 1000 / kSaves);
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        }
        helper.kill();
        ASSERT_TRUE(helper.waitForFinished(30000));
        // Killed, not ended by a failed save of its own.
        ASSERT_EQ(helper.exitStatus(), QProcess::CrashExit)
            << helper.readAllStandardOutput().toStdString();

        for (Target& target : targets) {
            if (!QFileInfo::exists(target.path))
                continue;
            QFile file(target.path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            const bool old = bytes == versions[0].*target.part;
            const bool fresh = bytes == versions[1].*target.part;
            ASSERT_TRUE(old || fresh) << target.path.toStdString() << " is neither version ("
                                      << bytes.size() << " bytes)";
            ++target.seen[fresh ? 1 : 0];
        }
        // The temporary files of the killed save stay behind; nothing else reads them.
        for (const QString& name : folder.entryList(QDir::Files))
            if (!name.endsWith(".DAT") && !name.endsWith(".bak"))
                QFile::remove(folder.filePath(name));
    }
    std::cout << "[ kills   ] " << kills << " kills survived, each within "
              << delayMicroseconds.max() << " us of the start;";
    for (const Target& target : targets)
        std::cout << ' ' << QFileInfo(target.path).fileName().toStdString() << " old "
                  << target.seen[0] << " new " << target.seen[1] << ';';
    std::cout << '\n';
    // The kills did land after saves had replaced the files.
    EXPECT_GT(targets[0].seen[1], 0);
}

} // namespace
} // namespace quillmark::test
