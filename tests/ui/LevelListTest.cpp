// The level list: "Aggiungi" and "Rimuovi" under "Livelli".

#include "EditorFixture.h"
#include "app/PairFiles.h"
#include "script/ExtensionBlock.h"
#include "support/ExtensionFixtures.h"

#include <QDir>
#include <QFile>

namespace quillmark::test {
namespace {

// Every test loads a pair with a chosen number of levels, works the two buttons under "Livelli"
// and then checks which records are left and in what order. The audio track serves as a
// fingerprint: it stays with its record, so tracks() shows a removed or displaced level even where
// two names are equal. Prompts, list rows and the document are compared separately, and the later
// tests also save the pair and read it back to see that the extension block and the file names
// still fit the levels.
class LevelListTest : public EditorFixture {
protected:
    // A loaded pair whose levels are told apart by their audio track and name string.
    void loadLevels(std::size_t count, std::vector<std::uint8_t> extensionBlock = {}) {
        ScriptDocument document = smallDocument();
        document.ExtensionBlock = std::move(extensionBlock);
        // resize cuts the levels of the small pair or appends default ones, so any count can be
        // asked for.
        document.Levels.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            // The sum wraps at 256 (level 156 gets track 0), yet the tracks stay distinct for as
            // many levels as the tests load, 255 at most.
            document.Levels[i].Info.AudioTrack = static_cast<std::uint8_t>(100 + i);
            // There are five strings, so the names repeat from level 5 on: level 5 is called like
            // string 0 again.
            document.Levels[i].Info.StringID = static_cast<std::uint8_t>(i % 5);
        }
        load(writePair(work.path(), document));
        ASSERT_TRUE(loadMessages.empty());
    }

    std::vector<std::uint8_t> tracks() const {
        std::vector<std::uint8_t> result;
        for (const LevelRecord& level : window->document().Levels)
            result.push_back(level.Info.AudioTrack);
        return result;
    }
};

TEST_F(LevelListTest, AddAppendsAnEmptyLevelAndSelectsIt) {
    loadLevels(3);
    // Row 2 is selected first, so that ending on row 3 proves the selection moved to the new
    // level.
    clickRow("lstLevels", 2);
    click("cmdAddLevel");
    // Named by the string it stores, string 0, not by a name the file cannot hold.
    EXPECT_EQ(entries(list("lstLevels")).last(), QStringLiteral("Quillmark"));
    EXPECT_EQ(list("lstLevels")->currentRow(), 3);
    ASSERT_EQ(window->document().Levels.size(), 4u);
    // The whole record is compared with a default one, so nothing of the level selected before may
    // leak into it.
    EXPECT_EQ(window->document().Levels[3], LevelRecord{});
    // The panel shows the new level: file name 0, string 0, no legend.
    EXPECT_EQ(combo("cmbFN")->currentIndex(), 0);
    EXPECT_EQ(combo("cmbName")->currentIndex(), 0);
    EXPECT_EQ(combo("cmbLegend")->currentIndex(), 0);
    // Adding a level brings no file name with it; the new level shares name 0 with the title.
    EXPECT_EQ(window->document().FileNames.size(), 3u);
}

TEST_F(LevelListTest, AddStopsAt255Levels) {
    struct Case {
        std::size_t levels;
        bool added;
    };
    // The two sides of the limit: from 254 the add succeeds and reaches 255, and from 255 it is
    // refused.
    for (const Case c : {Case{254, true}, Case{255, false}}) {
        SCOPED_TRACE(c.levels);
        window.reset();
        openWindow();
        loadLevels(c.levels);
        click("cmdAddLevel");
        if (c.added) {
            EXPECT_TRUE(prompter.take().empty());
            // Row 254 is the last of 255, the level just added, and it is named after string 0.
            EXPECT_EQ(list("lstLevels")->item(254)->text(), QStringLiteral("Quillmark"));
            EXPECT_EQ(window->document().Levels.size(), 255u);
        } else {
            EXPECT_EQ(prompter.take(),
                      std::vector<Prompt>{error("Impossibile aggiungere più di 255 livelli")});
            EXPECT_EQ(list("lstLevels")->count(), 255);
            EXPECT_EQ(window->document().Levels.size(), 255u);
        }
    }
}

TEST_F(LevelListTest, RemovingTheTitleLevelAsksFirstAndIsRefused) {
    // No row is clicked: loading leaves the title level selected, and that is the one the button
    // acts on.
    loadLevels(3);
    prompter.answerYes();
    click("cmdLevelDelete");
    EXPECT_EQ(
        prompter.take(),
        (std::vector<Prompt>{question("Conferma", "Sei sicuro di rimuovere 'Titoli di testa'?"),
                             error("Impossibile eliminare i titoli di testa")}));
    EXPECT_EQ(tracks(), (std::vector<std::uint8_t>{100, 101, 102}));
}

TEST_F(LevelListTest, AnsweringNoKeepsTheLevel) {
    loadLevels(3);
    clickRow("lstLevels", 2);
    prompter.answerNo();
    click("cmdLevelDelete");
    EXPECT_EQ(prompter.take(),
              std::vector<Prompt>{question("Conferma", "Sei sicuro di rimuovere 'Tempio'?")});
    EXPECT_EQ(tracks(), (std::vector<std::uint8_t>{100, 101, 102}));
    EXPECT_EQ(list("lstLevels")->currentRow(), 2);
}

TEST_F(LevelListTest, RemoveMovesTheLaterLevelsDownAndSelectsTheTitle) {
    struct Case {
        int removed;
        std::vector<std::uint8_t> tracksAfter;
        QStringList entriesAfter;
    };
    // One removal from the middle, where levels 3 and 4 move down, and one from the end, where
    // none moves. String 3 gives "Chiave d’oro" its place in both lists.
    const Case cases[] = {
        {2,
         {100, 101, 103, 104},
         {"Titoli di testa", QStringLiteral("Città perduta"), QStringLiteral("Chiave d’oro"),
          "Leggenda"}},
        {4,
         {100, 101, 102, 103},
         {"Titoli di testa", QStringLiteral("Città perduta"), "Tempio",
          QStringLiteral("Chiave d’oro")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        window.reset();
        openWindow();
        loadLevels(5);
        // An object is added to level 3 so that the comparison below notices if only the Info part
        // of a record is moved.
        window->document().Levels[3].Objects.push_back({ObjectKind::Pickup, 2, 3, 0, {1, 2}});
        // auto makes copies here; references into the vector would show the shifted contents after
        // the removal.
        const auto movedLevel = window->document().Levels[3];
        const auto fileNames = window->document().FileNames;
        clickRow("lstLevels", c.removed);
        // The text is read before the click, since afterwards the row holds another level or none.
        const QString removedText = list("lstLevels")->item(c.removed)->text();
        prompter.answerYes();
        click("cmdLevelDelete");
        EXPECT_EQ(prompter.take(),
                  std::vector<Prompt>{
                      question("Conferma", "Sei sicuro di rimuovere '" + removedText + "'?")});
        EXPECT_EQ(tracks(), c.tracksAfter);
        EXPECT_EQ(entries(list("lstLevels")), c.entriesAfter);
        EXPECT_EQ(list("lstLevels")->currentRow(), 0);
        // Removing a level leaves the file-name table alone, even if a name is no longer used by
        // any level.
        EXPECT_EQ(window->document().FileNames, fileNames);
        // In the other case level 4 is removed and level 3 keeps its place, so there is nothing to
        // compare.
        if (c.removed == 2) { // the former level 3 moved down whole, objects included
            EXPECT_EQ(window->document().Levels[2], movedLevel);
        }
    }
}

TEST_F(LevelListTest, LevelAddedAfterARemovalStartsEmpty) {
    loadLevels(3);
    clickRow("lstLevels", 2);
    prompter.answerYes();
    click("cmdLevelDelete");
    (void)prompter.take();
    click("cmdAddLevel");
    ASSERT_EQ(window->document().Levels.size(), 3u);
    // The new level takes index 2, the place just vacated, and must not bring back the removed
    // record.
    EXPECT_EQ(window->document().Levels[2], LevelRecord{});
    EXPECT_EQ(list("lstLevels")->item(2)->text(), QStringLiteral("Quillmark"));
}

// A level just added is shown as the file will hold it: the list and the panel read
// the same after a save and a load. Its save warns that it still uses the title level's
// data file.
TEST_F(LevelListTest, ANewLevelShowsWhatItStoresAndItsSaveWarnsOfTheTitleFile) {
    // Levels 1 and 2 get files other than the title's, which leaves the new level 3, with its
    // default index 0, as the only one to warn about.
    loadLevels(3);
    window->document().Levels[1].Info.FileNameID = 1;
    window->document().Levels[2].Info.FileNameID = 2;
    click("cmdAddLevel");
    // The texts are taken before saving, so that the reloaded window is compared with what was
    // shown for the unsaved level.
    const QStringList shown = entries(list("lstLevels"));
    const QString shownFile = combo("cmbFN")->currentText();
    const QString shownName = combo("cmbName")->currentText();

    QDir(work.path()).mkdir("out");
    const QString script = QDir(work.path()).filePath("out/SCRIPT.DAT");
    const QString language = QDir(work.path()).filePath("out/ENGLISH.DAT");
    // The usual success message is the starting point: the pair is saved all the same, and the
    // warning only changes the icon and extends the text.
    Prompt saved = savedMessage(script, language);
    saved.icon = ui::MessageIcon::Warning;
    saved.text += ".\n\nAttenzione: questi livelli usano ancora il file dei titoli di testa "
                  "(DATA\\TITLE), e il gioco caricherebbe quello al loro posto:\n"
                  "- Quillmark (livello 3)";
    EXPECT_EQ(save(script, language), std::vector<Prompt>{saved});
    load({script, language});
    ASSERT_TRUE(loadMessages.empty());
    EXPECT_EQ(entries(list("lstLevels")), shown);
    clickRow("lstLevels", 3);
    EXPECT_EQ(combo("cmbFN")->currentText(), shownFile);
    EXPECT_EQ(combo("cmbName")->currentText(), shownName);

    // Once it has a file of its own, the save says nothing more.
    window->document().Levels[3].Info.FileNameID = 1;
    // Level 1 uses name 1 as well, so sharing a file with an ordinary level draws no warning;
    // using the title's does.
    EXPECT_EQ(save(script, language), std::vector<Prompt>{savedMessage(script, language)});
}

// The extension block holds one chunk per level, found by position: a level removed
// or added through the window takes its chunk along into the saved file.
TEST_F(LevelListTest, TheExtensionLevelChunksFollowTheLevelsIntoTheSavedFile) {
    // The block starts with one level chunk for each of the 4 levels, so it can follow the
    // changes.
    loadLevels(4, joinExtensionBlock(compiledChunks(4, 0)));
    clickRow("lstLevels", 2);
    prompter.answerYes();
    click("cmdLevelDelete");
    (void)prompter.take();
    // Removing and adding brings the count back to 4, so a matching number proves little; the
    // chunk contents checked below show whether the right one went.
    click("cmdAddLevel");
    QDir(work.path()).mkdir("out");
    const QString script = QDir(work.path()).filePath("out/SCRIPT.DAT");
    save(script, QDir(work.path()).filePath("out/ENGLISH.DAT"));

    const auto saved = app::loadPair(script, QDir(work.path()).filePath("out/ENGLISH.DAT"));
    ASSERT_TRUE(std::holds_alternative<ScriptDocument>(saved));
    // Splitting can fail, and the result must be tested before it is used.
    const auto chunks = splitExtensionBlock(std::get<ScriptDocument>(saved).ExtensionBlock);
    ASSERT_TRUE(chunks);
    std::vector<ExtensionChunk> levelChunks;
    for (const ExtensionChunk& chunk : *chunks)
        if (chunk.Tag == ExtensionTag::Level)
            levelChunks.push_back(chunk);
    // The chunk 0x42 of the removed level 2 is gone, 0x43 has moved down one place, and the new
    // level has an empty chunk at the end.
    EXPECT_EQ(levelChunks, (std::vector<ExtensionChunk>{levelChunk(0x40), levelChunk(0x41),
                                                        levelChunk(0x43), emptyLevelChunk()}));
    // The control record is the second chunk and is stored enciphered, so it is converted before
    // its bytes are read. Its level count and checksum have to agree with the block as saved.
    const auto record = cipherControlRecord((*chunks)[1].Data);
    EXPECT_EQ(record[ControlByte::LevelCount], 4);
    EXPECT_EQ(record[ControlByte::Checksum], controlRecordChecksum(record));
}

// A block whose level chunks cannot follow the levels: adding and removing are refused
// with the reason, and nothing changes.
TEST_F(LevelListTest, AddAndRemoveAreRefusedWhenTheExtensionChunksCannotFollow) {
    std::vector<std::uint8_t> cut = joinExtensionBlock(compiledChunks(3, 0));
    cut[2] = 0xFF; // the first chunk's size runs past the end: the block does not split
    struct Case {
        const char* name;
        std::vector<std::uint8_t> block;
        const char* reason;
    };
    // Two ways to lose the match between chunks and levels: a block that cannot be taken apart,
    // and one that holds 4 level chunks for 3 levels, where position no longer tells which chunk
    // belongs to which level.
    const Case cases[] = {
        {"block that does not split", cut, "non è stato possibile scomporre"},
        {"more level chunks than levels", joinExtensionBlock(compiledChunks(4, 0)),
         "ha dati per 4 livelli, ma i livelli sono 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        openWindow();
        loadLevels(3, c.block);
        clickRow("lstLevels", 2);
        // A full copy of the document, so that a partly performed change in any of its fields is
        // noticed.
        const ScriptDocument before = window->document();
        const QStringList entriesBefore = entries(list("lstLevels"));

        click("cmdAddLevel");
        // The answer is queued only now, because the refused addition asks nothing.
        prompter.answerYes();
        click("cmdLevelDelete");
        const auto prompts = prompter.take();
        // One prompt comes from adding, the refusal, and two from removing, the question and the
        // refusal. The refusals are therefore at 0 and 2, and the fatal check keeps those indices
        // valid.
        ASSERT_EQ(prompts.size(), 3u);
        for (const Prompt& refusal : {prompts[0], prompts[2]}) {
            EXPECT_EQ(refusal.title, QStringLiteral("Errore"));
            EXPECT_TRUE(refusal.text.startsWith(QStringLiteral("Errore 110\n\n")));
            EXPECT_TRUE(refusal.text.contains(QString::fromUtf8(c.reason)))
                << refusal.text.toStdString();
        }
        EXPECT_TRUE(window->document() == before);
        EXPECT_EQ(entries(list("lstLevels")), entriesBefore);
        // A refusal also leaves the selection on row 2, unlike a completed removal, which goes
        // back to the title.
        EXPECT_EQ(list("lstLevels")->currentRow(), 2);
    }
}

} // namespace
} // namespace quillmark::test
