// The file dialogs: each offers the filter of what it opens or saves first, a proposed
// name never comes back with a second extension, and the second dialog of a pair starts
// in the folder the first one chose.

#include "EditorFixture.h"
#include "ui/QtPrompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

namespace quillmark::test {
namespace {

TEST(FileDialogs, ADoubledExtensionIsTakenOffAndNothingElse) {
    const struct {
        const char* path;
        ui::FileKind kind;
        const char* expected;
    } cases[] = {
        {"C:/Game/Script.DAT.dat", ui::FileKind::Pair, "C:/Game/Script.DAT"},
        {"C:/Game/script.dat.dat", ui::FileKind::Pair, "C:/Game/script.dat"},
        {"C:/Game/English.TXT.txt", ui::FileKind::TextSources, "C:/Game/English.TXT"},
        {"C:/Game/Script.DAT", ui::FileKind::Pair, "C:/Game/Script.DAT"},
        {"C:/Game/Script.dat", ui::FileKind::Pair, "C:/Game/Script.dat"},
        // Another kind's extension, or none doubled: as chosen.
        {"C:/Game/Script.txt.dat", ui::FileKind::Pair, "C:/Game/Script.txt.dat"},
        {"C:/Game/Script.DAT.txt", ui::FileKind::TextSources, "C:/Game/Script.DAT.txt"},
        {"C:/Game/dat.dat", ui::FileKind::Pair, "C:/Game/dat.dat"},
    };
    for (const auto& one : cases)
        EXPECT_EQ(ui::withoutDoubledExtension(QString::fromUtf8(one.path), one.kind),
                  QString::fromUtf8(one.expected))
            << one.path;
}

// The real dialogs, as the program opens them: the kind's filter first, in the
// proposed folder with the proposed name.
TEST(FileDialogs, EachDialogOffersItsKindsFilterFirstInTheProposedFolder) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ui::QtPrompter prompter;
    const struct {
        bool save;
        ui::FileKind kind;
        const char* firstFilter;
    } cases[] = {
        {false, ui::FileKind::Pair, "Tomb Raider IV DAT files (*.dat)"},
        {false, ui::FileKind::TextSources, "Tomb Raider IV script sources (*.txt)"},
        {true, ui::FileKind::Pair, "Tomb Raider IV DAT files (*.dat)"},
        {true, ui::FileKind::TextSources, "Tomb Raider IV script sources (*.txt)"},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.firstFilter);
        const QString proposed = QDir(folder.path()).filePath(QStringLiteral("Script.x"));
        QStringList filters;
        QString directory;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            filters = dialog->nameFilters();
            directory = dialog->directory().absolutePath();
            dialog->reject();
        });
        const auto chosen = one.save
                                ? prompter.savePath(QStringLiteral("Salva"), proposed, one.kind)
                                : prompter.openPath(QStringLiteral("Apri"), proposed, one.kind);
        EXPECT_FALSE(chosen.has_value());
        ASSERT_FALSE(filters.isEmpty());
        EXPECT_EQ(filters.front(), QString::fromUtf8(one.firstFilter));
        EXPECT_EQ(filters.back(), QStringLiteral("All files (*)"));
        EXPECT_EQ(directory, QDir(folder.path()).absolutePath());
    }
}

class PairDialogsTest : public EditorFixture {};

// "Salva" with SCRIPT.DAT chosen in another folder: the language dialog proposes its file
// there, so accepting both keeps the pair together.
TEST_F(PairDialogsTest, TheLanguageDialogStartsInTheFolderChosenForTheScript) {
    const PairFiles pair = writeSmallPair();
    load(pair);
    QDir(work.path()).mkdir(QStringLiteral("copy"));
    const QString copy = QDir(work.path()).filePath(QStringLiteral("copy/SCRIPT.DAT"));
    prompter.answerPath(copy);
    prompter.cancelPath();
    click("Command15");
    const auto prompts = prompter.take();
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[1],
              saveDialog(QStringLiteral("Salva <language>.DAT"),
                         QDir(work.path()).filePath(QStringLiteral("copy/ENGLISH.DAT"))));
}

} // namespace
} // namespace quillmark::test
