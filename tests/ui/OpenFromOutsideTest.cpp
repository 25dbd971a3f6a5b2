// Files given to the window from outside: the program's arguments (a file manager's "Apri
// con", a drop on the program's icon), files dropped on the window, and the pairs opened
// last, remembered from one run to the next. Each loads as "Carica" would.

#include "EditorFixture.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QUrl>

namespace quillmark::test {
namespace {

class OpenFromOutsideTest : public EditorFixture {
protected:
    // `paths` dropped on the middle of the window, as a file manager drops them.
    void drop(const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        const QPointF middle(window->width() / 2.0, window->height() / 2.0);
        QDragEnterEvent enter(middle.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(window.get(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent dropped(middle, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(window.get(), &dropped);
    }

    QStringList recentEntries() const {
        QStringList texts;
        for (const QAction* action : find<QMenu>("mnuRecent")->actions())
            texts << action->text();
        return texts;
    }

    bool loadedLevels() const { return list("lstLevels")->count() > 0; }
};

// SCRIPT.DAT alone finds its language file as "Carica" proposes it; both files load in
// either order; a SCRIPT.TXT with its language source opens the project. No dialog.
TEST_F(OpenFromOutsideTest, AScriptWithOrWithoutItsLanguageFileLoadsWithoutADialog) {
    const PairFiles pair = writeSmallPair();
    for (const QStringList& given :
         {QStringList{pair.script}, QStringList{pair.language, pair.script}}) {
        SCOPED_TRACE(given.join(u' ').toStdString());
        openWindow();
        window->openFiles(given);
        EXPECT_TRUE(prompter.take().empty());
        EXPECT_TRUE(loadedLevels());
        EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("SCRIPT.DAT")))
            << window->windowTitle().toStdString();
    }

    const QString source = QDir(work.path()).filePath(QStringLiteral("SCRIPT.TXT"));
    QFile script(source);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("[Language]\r\nFile= 0,English.txt\r\n[Title]\r\nLevel= DATA\\TITLE,1\r\n"
                 "[Level]\r\nName= Level One\r\nLevel= data\\Ones,2\r\n");
    script.close();
    QFile language(QDir(work.path()).filePath(QStringLiteral("English.txt")));
    ASSERT_TRUE(language.open(QIODevice::WriteOnly));
    language.write("[Strings]\r\nLevel One\r\n[PSXStrings]\r\n[PCStrings]\r\n");
    language.close();
    openWindow();
    window->openFiles({source});
    EXPECT_TRUE(prompter.take().empty());
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("SCRIPT.TXT")))
        << window->windowTitle().toStdString();
}

// A missing file, a second file of the wrong kind, or three files: the same message as
// "Carica" gives (or one saying a pair at a time), nothing loaded, the window still there.
TEST_F(OpenFromOutsideTest, FilesThatDoNotMakeAPairAreRefusedWithAWord) {
    const PairFiles pair = writeSmallPair();
    const QString missing = QDir(work.path()).filePath(QStringLiteral("NOWHERE.DAT"));
    window->openFiles({missing});
    auto prompts = prompter.take();
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts.front().icon, ui::MessageIcon::Error);
    EXPECT_TRUE(prompts.front().text.contains(QDir::toNativeSeparators(missing)))
        << prompts.front().text.toStdString();
    EXPECT_FALSE(loadedLevels());

    // SCRIPT.DAT with SCRIPT.DAT as its language file: the language reader's message.
    window->openFiles({pair.script, pair.script});
    prompts = prompter.take();
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts.front().icon, ui::MessageIcon::Error);
    EXPECT_FALSE(loadedLevels());

    window->openFiles({pair.script, pair.language, pair.script});
    prompts = prompter.take();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_TRUE(prompts[0].text.startsWith(QStringLiteral("Si apre una coppia alla volta")));
    EXPECT_FALSE(loadedLevels());
    EXPECT_TRUE(window->isVisible());
}

// Files dropped on the window load as "Carica" loads them; with edits not saved, the
// question comes first, and "Annulla" keeps the pair and its edits.
TEST_F(OpenFromOutsideTest, DroppedFilesLoadAfterTheUnsavedEditsQuestion) {
    const PairFiles pair = writeSmallPair();
    drop({pair.script, pair.language});
    EXPECT_TRUE(prompter.take().empty());
    ASSERT_TRUE(loadedLevels());
    const int levels = list("lstLevels")->count();
    click("cmdAddLevel");
    ASSERT_TRUE(window->hasUnsavedChanges());

    prompter.answerChoice(ui::Answer::Cancel);
    drop({pair.script});
    auto prompts = prompter.take();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].kind, PromptKind::YesNoCancel);
    EXPECT_EQ(list("lstLevels")->count(), levels + 1);

    prompter.answerChoice(ui::Answer::No);
    drop({pair.script});
    prompts = prompter.take();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(list("lstLevels")->count(), levels);
    EXPECT_FALSE(window->hasUnsavedChanges());
}

// The pairs opened are listed in "File recenti", newest first, in this run and the next
// (a new window over the same program folder); an entry opens its pair; one whose files
// are gone leaves the list with a word.
TEST_F(OpenFromOutsideTest, RecentPairsAreRememberedAcrossRunsAndGoneOnesLeaveTheList) {
    const PairFiles first = writeSmallPair();
    QDir(work.path()).mkdir(QStringLiteral("other"));
    const PairFiles second =
        writePair(QDir(work.path()).filePath(QStringLiteral("other")), smallDocument());
    EXPECT_FALSE(find<QMenu>("mnuRecent")->isEnabled());
    window->openFiles({first.script});
    window->openFiles({second.script});
    window->openFiles({first.script}); // once only, first again
    const QStringList expected = {
        QStringLiteral("&1 %1 (ENGLISH.DAT)").arg(QDir::toNativeSeparators(first.script)),
        QStringLiteral("&2 %1 (ENGLISH.DAT)").arg(QDir::toNativeSeparators(second.script))};
    EXPECT_EQ(recentEntries(), expected);

    // Kept as the system writes paths.
    const QSettings kept(QDir(programFolder.path()).filePath(QStringLiteral("recent.ini")),
                         QSettings::IniFormat);
    EXPECT_EQ(kept.value(QStringLiteral("recent/1/script")).toString(),
              QDir::toNativeSeparators(first.script));

    // The next run.
    openWindow();
    EXPECT_EQ(recentEntries(), expected);
    find<QMenu>("mnuRecent")->actions().at(1)->trigger();
    EXPECT_TRUE(prompter.take().empty());
    EXPECT_TRUE(loadedLevels());
    EXPECT_EQ(recentEntries().size(), 2);
    EXPECT_TRUE(recentEntries().front().contains(QDir::toNativeSeparators(second.script)));

    ASSERT_TRUE(QFile::remove(first.language));
    find<QMenu>("mnuRecent")->actions().at(1)->trigger();
    const auto prompts = prompter.take();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text,
              QDir::toNativeSeparators(first.language) +
                  QStringLiteral(" non c'è più: la voce è stata tolta dai file recenti."));
    EXPECT_EQ(recentEntries().size(), 1);
    openWindow();
    EXPECT_EQ(recentEntries().size(), 1);
}

} // namespace
} // namespace quillmark::test
