// The level list: "Aggiungi" and "Rimuovi" under "Livelli".

#include "EditorFixture.h"

namespace quillmark::test {
namespace {

class LevelListTest : public EditorFixture {
protected:
    // A loaded pair whose levels are told apart by their audio track and name string.
    void loadLevels(std::size_t count) {
        ScriptDocument document = smallDocument();
        document.Levels.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            document.Levels[i].Info.AudioTrack = static_cast<std::uint8_t>(100 + i);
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
    clickRow("lstLevels", 2);
    click("cmdAddLevel");
    EXPECT_EQ(entries(list("lstLevels")).last(), QStringLiteral("Level 3"));
    EXPECT_EQ(list("lstLevels")->currentRow(), 3);
    ASSERT_EQ(window->document().Levels.size(), 4u);
    EXPECT_EQ(window->document().Levels[3], LevelRecord{});
    // The panel shows the new level: file name 0, string 0, no legend.
    EXPECT_EQ(combo("cmbFN")->currentIndex(), 0);
    EXPECT_EQ(combo("cmbName")->currentIndex(), 0);
    EXPECT_EQ(combo("cmbLegend")->currentIndex(), 0);
    EXPECT_EQ(window->document().FileNames.size(), 3u);
}

TEST_F(LevelListTest, AddStopsAt255Levels) {
    struct Case {
        std::size_t levels;
        bool added;
    };
    for (const Case c : {Case{254, true}, Case{255, false}}) {
        SCOPED_TRACE(c.levels);
        window.reset();
        openWindow();
        loadLevels(c.levels);
        click("cmdAddLevel");
        if (c.added) {
            EXPECT_TRUE(prompter.take().empty());
            EXPECT_EQ(list("lstLevels")->item(254)->text(), QStringLiteral("Level 254"));
            EXPECT_EQ(window->document().Levels.size(), 255u);
        } else {
            EXPECT_EQ(prompter.take(),
                      std::vector<Prompt>{error("Impossibile aggiungere più di 256 livelli")});
            EXPECT_EQ(list("lstLevels")->count(), 255);
            EXPECT_EQ(window->document().Levels.size(), 255u);
        }
    }
}

TEST_F(LevelListTest, RemovingTheTitleLevelAsksFirstAndIsRefused) {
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
        window->document().Levels[3].Objects.push_back({ObjectKind::Pickup, 2, 3, 0, {1, 2}});
        const auto movedLevel = window->document().Levels[3];
        const auto fileNames = window->document().FileNames;
        clickRow("lstLevels", c.removed);
        const QString removedText = list("lstLevels")->item(c.removed)->text();
        prompter.answerYes();
        click("cmdLevelDelete");
        EXPECT_EQ(prompter.take(),
                  std::vector<Prompt>{
                      question("Conferma", "Sei sicuro di rimuovere '" + removedText + "'?")});
        EXPECT_EQ(tracks(), c.tracksAfter);
        EXPECT_EQ(entries(list("lstLevels")), c.entriesAfter);
        EXPECT_EQ(list("lstLevels")->currentRow(), 0);
        EXPECT_EQ(window->document().FileNames, fileNames);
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
    EXPECT_EQ(window->document().Levels[2], LevelRecord{});
    EXPECT_EQ(list("lstLevels")->item(2)->text(), QStringLiteral("Level 2"));
}

} // namespace
} // namespace quillmark::test
