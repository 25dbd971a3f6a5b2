// The level and object panels inside the main window: what the window's refresh
// shows, how the name choice reaches the level list, and edits that reach the files.

#include "EditorFixture.h"
#include "script/ScriptIo.h"
#include "support/WidgetActions.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTreeWidget>

namespace quillmark::test {
namespace {

class EditorPanelsTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        ScriptDocument document = smallDocument();
        document.Levels[2].Objects = {{ObjectKind::Key, 2, 3, 0, {1, 2, 3, 4, 5, 6}}};
        load(writePair(work.path(), document));
        ASSERT_TRUE(loadMessages.empty());
    }

    void choose(const char* name, int n) const { chooseEntry(combo(name), n); }
    int objectRows() const { return find<QTreeWidget>("lstObj")->topLevelItemCount(); }
};

TEST_F(EditorPanelsTest, SelectingALevelShowsItsAttributesAndObjects) {
    EXPECT_EQ(objectRows(), 0);
    clickRow("lstLevels", 2);
    EXPECT_EQ(objectRows(), 1);
    EXPECT_EQ(combo("cmbName")->currentText(), QStringLiteral("Tempio"));
    clickRow("lstLevels", 1);
    EXPECT_EQ(objectRows(), 0);
}

TEST_F(EditorPanelsTest, ChoosingANameRenamesTheLevelInTheListAndKeepsItSelected) {
    clickRow("lstLevels", 2);
    choose("cmbName", 4); // "Leggenda"
    EXPECT_EQ(entries(list("lstLevels")),
              (QStringList{"Titoli di testa", QStringLiteral("Città perduta"), "Leggenda"}));
    EXPECT_EQ(list("lstLevels")->currentRow(), 2);
    EXPECT_EQ(window->document().Levels[2].Info.StringID, 4);
    EXPECT_EQ(objectRows(), 1); // the level is shown again, objects included

    // The title level has no name in the file: its list shows none and takes none.
    clickRow("lstLevels", 0);
    EXPECT_FALSE(combo("cmbName")->isEnabled());
    EXPECT_EQ(combo("cmbName")->currentIndex(), -1);
    EXPECT_EQ(list("lstLevels")->item(0)->text(), QStringLiteral("Titoli di testa"));
}

TEST_F(EditorPanelsTest, AnEditedLevelIsSavedAndReloadedWithEveryChange) {
    clickRow("lstLevels", 1);
    find<QCheckBox>("chkHorizon")->click();
    find<QCheckBox>("chkLayer2")->click();
    typeInto(find<QLineEdit>("txtLayer2_3"), "250");
    choose("cmbFMV", 100);
    prompter.answerText("7");
    prompter.answerText("3");
    click("Command10"); // the mirror dialog: X 7, room 3
    prompter.answerText("12");
    click("Command3"); // a resident cutscene
    click("Command5"); // "Aggiungi" object: the edit row's Puzzle 1
    prompter.take();
    EXPECT_EQ(objectRows(), 1);

    const QString script = work.filePath("OUT.DAT");
    const QString language = work.filePath("OUTLANG.DAT");
    const auto messages = save(script, language);
    ASSERT_EQ(messages.size(), 1u);

    const QByteArray scriptBytes = readBytes(script);
    const QByteArray languageBytes = readBytes(language);
    const auto bytes = [](const QByteArray& data) {
        return std::vector<std::uint8_t>(data.begin(), data.end());
    };
    const ScriptDocument reread = readScriptPair(bytes(scriptBytes), bytes(languageBytes));
    const LevelRecord& level = reread.Levels[1];
    EXPECT_TRUE(level.Info.Flags & LevelFlag::Horizon);
    EXPECT_TRUE(level.Layer2Ex);
    EXPECT_EQ(level.Layer2.CloudsSpeed, 250);
    EXPECT_EQ(level.FMV, 100);
    EXPECT_TRUE(level.MirrorEx);
    EXPECT_EQ(level.Mirror, (MirrorInfo{3, 8 * 1024}));
    EXPECT_EQ(level.ResidentCuts, (std::vector<ResidentCut>{{1, 12}}));
    ASSERT_EQ(level.Objects.size(), 1u);
    EXPECT_EQ(level.Objects[0].Kind, ObjectKind::Puzzle);
    EXPECT_EQ(level.Objects[0].ID, 1);
}

// The title's ticks reach the saved file, on the small pair and on every real one.
TEST_F(EditorPanelsTest, TicksOnTheTitleAreSaved) {
    std::vector<PairFiles> pairs = realPairs();
    pairs.insert(pairs.begin(), writeSmallPair());
    for (const PairFiles& pair : pairs) {
        SCOPED_TRACE(pair.script.toStdString());
        load(pair);
        ASSERT_TRUE(loadMessages.empty());
        ASSERT_EQ(list("lstLevels")->currentRow(), 0);
        const LevelRecord before = window->document().Levels[0];
        find<QCheckBox>("chkHorizon")->click();
        find<QCheckBox>("chkLight")->click();
        find<QCheckBox>("chkFog")->click();
        EXPECT_FALSE(combo("cmbName")->isEnabled());

        // Fresh targets: the files of the pair before may hold what this one does not.
        const QString script = work.filePath("TITLE.DAT");
        const QString language = work.filePath("TITLELANG.DAT");
        QFile::remove(script);
        QFile::remove(language);
        ASSERT_EQ(save(script, language).size(), 1u);
        const auto bytes = [](const QByteArray& data) {
            return std::vector<std::uint8_t>(data.begin(), data.end());
        };
        const LevelRecord title =
            readScriptPair(bytes(readBytes(script)), bytes(readBytes(language))).Levels[0];
        EXPECT_EQ(title.Info.Flags,
                  static_cast<std::int16_t>(before.Info.Flags ^
                                            (LevelFlag::Horizon | LevelFlag::Lightning)));
        EXPECT_EQ(title.FogEx, !before.FogEx);
        EXPECT_EQ(find<QCheckBox>("chkHorizon")->isChecked(),
                  (title.Info.Flags & LevelFlag::Horizon) != 0);
        EXPECT_EQ(find<QCheckBox>("chkLight")->isChecked(),
                  (title.Info.Flags & LevelFlag::Lightning) != 0);
        EXPECT_EQ(find<QCheckBox>("chkFog")->isChecked(), title.FogEx);
    }
}

// A level added with "Aggiungi" has file name 0 and string 0, and the panel shows
// them, before a save and after the saved pair is loaded again.
TEST_F(EditorPanelsTest, AnAddedLevelShowsTheNameAndFileItHas) {
    click("cmdAddLevel");
    ASSERT_EQ(window->document().Levels.size(), 4u);
    const auto shown = [this] {
        return QStringList{combo("cmbName")->currentText(), combo("cmbFN")->currentText()};
    };
    EXPECT_TRUE(combo("cmbName")->isEnabled());
    EXPECT_EQ(shown(), (QStringList{"Quillmark", "DATA\\TITLE"}));

    const QString script = work.filePath("ADDED.DAT");
    const QString language = work.filePath("ADDEDLANG.DAT");
    save(script, language);
    load({script, language});
    ASSERT_TRUE(loadMessages.empty());
    const LevelInfo& info = window->document().Levels[3].Info;
    EXPECT_EQ(info.StringID, 0);
    EXPECT_EQ(info.FileNameID, 0);
    clickRow("lstLevels", 3);
    EXPECT_EQ(shown(), (QStringList{"Quillmark", "DATA\\TITLE"}));
}

} // namespace
} // namespace quillmark::test
