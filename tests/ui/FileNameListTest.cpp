// The file-name list: "Aggiungi", "Rimuovi" and "Modifica" under "Nomi file", and
// the level panel's file-name combo kept in step.

#include "EditorFixture.h"

namespace quillmark::test {
namespace {

using namespace std::string_literals;

const QString kAddTitle = QStringLiteral("Aggiungi nome file");
const QString kAddPrompt = QStringLiteral("Inserire nome (senza ''DATA\\''):");
const QString kChangePrompt = QStringLiteral("Inserire nome:");
const QString kInvalid = QStringLiteral("Nome file non valido");

// Each test loads a generated pair, queues the answers the prompter will give, clicks a button,
// then takes the recorded prompts and compares the document with the two widgets that mirror it,
// the list and the combo. An answer has to be queued before the click that consumes it, because
// the prompts are already complete when click returns.
class FileNameListTest : public EditorFixture {
protected:
    // A loaded pair with `levels` levels and the file names DATA\NAME0, DATA\NAME1, ...
    void loadNames(std::size_t names, std::size_t levels) {
        ScriptDocument document = smallDocument();
        document.FileNames.clear();
        // A stored name carries its own zero at the end. Appending the character '\0' to a
        // std::string really adds one, so "DATA\NAME0" is held as 11 characters.
        for (std::size_t i = 0; i < names; ++i)
            document.FileNames.push_back("DATA\\NAME" + std::to_string(i) + '\0');
        document.Levels.resize(levels);
        // With every level on name 0, the names from 1 upwards are unused, so a removal test can
        // pick one freely or assign it to a level on purpose.
        for (auto& level : document.Levels)
            level.Info.FileNameID = 0;
        load(writePair(work.path(), document));
        // A fatal assertion here leaves only this helper; the calling test still runs on.
        ASSERT_TRUE(loadMessages.empty());
    }

    QStringList names() const {
        QStringList shown;
        for (const Text& name : window->document().FileNames) {
            // back() needs a name that is not empty. The check also guards the next line, which
            // drops exactly one character and would otherwise cut off a letter.
            EXPECT_EQ(name.back(), '\0');
            shown << QString::fromStdString(name.substr(0, name.size() - 1));
        }
        return shown;
    }

    // Asserts that the names, both lists and the selection of the combo are as before.
    void expectUnchanged(const QStringList& before, int fnIndex) {
        EXPECT_EQ(names(), before);
        EXPECT_EQ(entries(list("lstFileNames")), before);
        // The combo must list the same names in the same order, since its row number is the
        // FileNameID of the shown level.
        EXPECT_EQ(entries(combo("cmbFN")), before);
        EXPECT_EQ(combo("cmbFN")->currentIndex(), fnIndex);
    }
};

TEST_F(FileNameListTest, AddPutsDataBeforeTheAnswerAndAppendsToBothLists) {
    loadNames(3, 2);
    // A level and a file name are both selected first, so that the test can tell whether the
    // addition disturbs either selection.
    clickRow("lstLevels", 1);
    clickRow("lstFileNames", 1);
    prompter.answerText("JOBY1A");
    click("Command1");
    EXPECT_EQ(prompter.take(), std::vector<Prompt>{input(kAddTitle, kAddPrompt, "")});
    const QStringList expected{"DATA\\NAME0", "DATA\\NAME1", "DATA\\NAME2", "DATA\\JOBY1A"};
    EXPECT_EQ(names(), expected);
    // The s suffix keeps the embedded zero; an ordinary literal would be compared only up to it.
    EXPECT_EQ(window->document().FileNames.back(), "DATA\\JOBY1A\0"s);
    EXPECT_EQ(entries(list("lstFileNames")), expected);
    EXPECT_EQ(entries(combo("cmbFN")), expected);
    EXPECT_EQ(combo("cmbFN")->currentIndex(), 0); // the selected level's choice is kept
    EXPECT_EQ(list("lstFileNames")->currentRow(), 1);
}

TEST_F(FileNameListTest, AddRefusals) {
    struct Case {
        const char* answer;
        std::vector<Prompt> messages; // after the input box
    };
    // The answer is meant to be the part after DATA\. One that brings the prefix itself, in
    // whatever case, is refused, as it would end up doubled. The omega has no place in the file's
    // character set, and the message names the character that failed.
    const Case cases[] = {
        {"data\\joby1a", {error(kInvalid)}},
        {"DATA\\", {error(kInvalid)}},
        {"Data\\x", {error(kInvalid)}},
        {"", {}}, // empty or cancelled: nothing at all
        {"\u03A9MEGA",
         {error(kInvalid +
                QStringLiteral("\n\nIl carattere 'Ω' non può essere scritto nel file"))}},
    };
    loadNames(3, 2);
    const QStringList before = names();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        prompter.answerText(QString::fromUtf8(c.answer));
        click("Command1");
        // The input box opens in all cases, even for the empty answer, so it always leads the
        // expected prompts and the case adds what follows.
        std::vector<Prompt> expected{input(kAddTitle, kAddPrompt, "")};
        expected.insert(expected.end(), c.messages.begin(), c.messages.end());
        EXPECT_EQ(prompter.take(), expected);
        expectUnchanged(before, 0);
    }
}

TEST_F(FileNameListTest, AddIsRefusedWhenATableIsFull) {
    struct Case {
        std::size_t names, levels;
        QString message;
    };
    // Either table at 255 entries blocks a new name: with 3 names and 255 levels the refusal
    // speaks of levels although the name table has room.
    for (const Case& c :
         {Case{3, 255, "Impossibile aggiungere più di 255 livelli"},
          Case{255, 2, QStringLiteral("Impossibile aggiungere più di 255 nomi file")}}) {
        SCOPED_TRACE(c.names);
        // A fresh window per case keeps the selection and contents of the previous one out of the
        // next.
        window.reset();
        openWindow();
        loadNames(c.names, c.levels);
        const QStringList before = names();
        click("Command1");
        // The error is the sole prompt and no answer was queued: the limits are checked before the
        // input box would open.
        EXPECT_EQ(prompter.take(), std::vector<Prompt>{error(c.message)});
        expectUnchanged(before, 0);
    }
}

TEST_F(FileNameListTest, RemoveAndChangeNeedASelectedName) {
    // Loading selects no file name, so both buttons find nothing to work on and stop before any
    // question or input box.
    loadNames(3, 2);
    for (const char* button : {"Command2", "Command16"}) {
        SCOPED_TRACE(button);
        click(button);
        EXPECT_EQ(prompter.take(), std::vector<Prompt>{error("Selezionare un nome file")});
    }
}

TEST_F(FileNameListTest, RemoveAsksAndThenRefuses) {
    const QString tooFew = QStringLiteral("Impossibile eliminare il file: i nomi file devono "
                                          "essere non meno dello stesso numero dei livelli");
    struct Case {
        std::size_t names, levels;
        int selected;
        QString refusal;
    };
    // After a removal there must still be at least as many names as levels. 3 names for 3 levels
    // would leave 2, so the refusal is tooFew, even for name 0: the count is tested before the
    // title rule. With 4 names the count would pass (3 left for 3 levels), and name 0 is then
    // refused as the title's file.
    const Case cases[] = {
        {3, 3, 1, tooFew},
        {2, 3, 1, tooFew},
        {3, 3, 0, tooFew},
        {4, 3, 0, QStringLiteral("Impossibile eliminare il file dei titoli di testa")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.names << " names, " << c.levels << " levels, name " << c.selected);
        window.reset();
        openWindow();
        loadNames(c.names, c.levels);
        const QStringList before = names();
        clickRow("lstFileNames", c.selected);
        prompter.answerYes();
        click("Command2");
        // The question comes first and the refusal follows the "yes"; the checks do not run ahead
        // of the confirmation.
        EXPECT_EQ(prompter.take(),
                  (std::vector<Prompt>{
                      question("Conferma", "Sei sicuro di rimuovere '" + before[c.selected] + "'?"),
                      error(c.refusal)}));
        expectUnchanged(before, 0);
    }
}

TEST_F(FileNameListTest, RemoveAnsweredNoChangesNothing) {
    // 4 names for 2 levels and an unused name 2 would allow the removal, so the "no" alone keeps
    // the table as it is.
    loadNames(4, 2);
    const QStringList before = names();
    clickRow("lstFileNames", 2);
    prompter.answerNo();
    click("Command2");
    EXPECT_EQ(prompter.take(),
              std::vector<Prompt>{question("Conferma", "Sei sicuro di rimuovere 'DATA\\NAME2'?")});
    expectUnchanged(before, 0);
}

// A removal keeps every level on the file it had: the levels on later names follow
// them down one place.
TEST_F(FileNameListTest, RemoveKeepsEveryLevelOnItsFile) {
    loadNames(6, 3);
    // Indices are written straight into the document before a level is clicked, because the panel
    // reads them when the row is selected. Level 1 sits above the name to be removed (4 > 2) and
    // level 2 below it (1 < 2).
    window->document().Levels[1].Info.FileNameID = 4;
    window->document().Levels[2].Info.FileNameID = 1;
    clickRow("lstLevels", 1);
    EXPECT_EQ(combo("cmbFN")->currentText(), QStringLiteral("DATA\\NAME4"));

    clickRow("lstFileNames", 2);
    prompter.answerYes();
    click("Command2");
    EXPECT_EQ(prompter.take(),
              std::vector<Prompt>{question("Conferma", "Sei sicuro di rimuovere 'DATA\\NAME2'?")});
    const QStringList after{"DATA\\NAME0", "DATA\\NAME1", "DATA\\NAME3", "DATA\\NAME4",
                            "DATA\\NAME5"};
    EXPECT_EQ(names(), after);
    EXPECT_EQ(entries(list("lstFileNames")), after);
    // The row that was selected is gone, and its neighbour must not inherit the selection, or a
    // second click on "Rimuovi" would aim at a name nobody chose.
    EXPECT_TRUE(list("lstFileNames")->selectedItems().isEmpty());
    EXPECT_EQ(entries(combo("cmbFN")), after);
    EXPECT_EQ(window->document().Levels[0].Info.FileNameID, 0);
    // Index 4 drops to 3 because NAME4 moved up one row; index 1 lies before the gap and stays.
    EXPECT_EQ(window->document().Levels[1].Info.FileNameID, 3);
    EXPECT_EQ(window->document().Levels[2].Info.FileNameID, 1);
    // The combo was refilled, so its row changed from 4 to 3 while the text stays the same.
    EXPECT_EQ(combo("cmbFN")->currentText(), QStringLiteral("DATA\\NAME4"));
}

// A name that a level uses is not removed: the levels would silently change file.
TEST_F(FileNameListTest, RemoveRefusesANameInUseNamingItsLevels) {
    // 5 names for 4 levels would leave 4, which satisfies the count rule, so the refusal can only
    // come from the name being in use.
    loadNames(5, 4);
    window->document().Levels[1].Info.FileNameID = 3;
    // The selected level uses a different name than the one being removed, so the combo must still
    // stand at 1 afterwards.
    window->document().Levels[2].Info.FileNameID = 1;
    window->document().Levels[3].Info.FileNameID = 3;
    clickRow("lstLevels", 2);
    const QStringList before = names();
    clickRow("lstFileNames", 3);
    prompter.answerYes();
    click("Command2");
    EXPECT_EQ(prompter.take(),
              (std::vector<Prompt>{
                  question("Conferma", "Sei sicuro di rimuovere 'DATA\\NAME3'?"),
                  error(QStringLiteral(
                      "Impossibile eliminare 'DATA\\NAME3': è il file di questi "
                      "livelli:\n\n- Città perduta (livello 1)\n- Quillmark (livello 3)\n\n"
                      "Scegliere prima un altro file per ciascuno di essi."))}));
    expectUnchanged(before, 1);
    EXPECT_EQ(window->document().Levels[1].Info.FileNameID, 3);
    EXPECT_EQ(window->document().Levels[3].Info.FileNameID, 3);
}

// An index the file-name table has no entry for (as a file may hold) shows as no choice
// and is kept.
// The last name of a table padded to an even length ends with a second zero, which is
// no character of the name: the lists show the name as the game reads it.
TEST_F(FileNameListTest, ThePadZeroOfTheLastNameIsNotShown) {
    ScriptDocument document = smallDocument();
    // The explicit length carries the trailing zeros into the string; built from the literal
    // alone, it would end at the first one.
    document.FileNames.back() = std::string("DATA\\LVL1\0\0", 12);
    load(writePair(work.path(), document));
    EXPECT_EQ(entries(list("lstFileNames")).back(), QStringLiteral("DATA\\LVL1"));
    EXPECT_EQ(entries(combo("cmbFN")).back(), QStringLiteral("DATA\\LVL1"));
    // Trimming concerns the display only. The document keeps the padded bytes exactly as loaded.
    EXPECT_EQ(window->document().FileNames.back(), std::string("DATA\\LVL1\0\0", 12));
}

TEST_F(FileNameListTest, IndexWithoutANameShowsAnEmptyChoice) {
    loadNames(3, 2);
    // The table has entries 0 to 2, so 7 points past its end.
    window->document().Levels[1].Info.FileNameID = 7;
    clickRow("lstLevels", 1);
    EXPECT_EQ(combo("cmbFN")->currentIndex(), -1);
    // Leaving the level and coming back shows that displaying "no choice" did not write -1 or
    // another index into the record.
    clickRow("lstLevels", 0);
    clickRow("lstLevels", 1);
    EXPECT_EQ(combo("cmbFN")->currentIndex(), -1);
    EXPECT_EQ(window->document().Levels[1].Info.FileNameID, 7);
}

TEST_F(FileNameListTest, Change) {
    struct Case {
        const char* answer;
        std::vector<Prompt> messages; // after the input box
        const char* nameAfter;
    };
    // Here the answer must bring its own prefix, in capitals or small letters, and is stored with
    // the case it was typed in. A bare prefix is refused, a name without one is refused with a
    // hint about the format, and an empty answer leaves the name alone without a message.
    const Case cases[] = {
        {"data\\cut1", {}, "data\\cut1"},
        {"DATA\\LEVEL9", {}, "DATA\\LEVEL9"},
        {"DATA\\", {error(kInvalid)}, "DATA\\NAME1"},
        {"data\\", {error(kInvalid)}, "DATA\\NAME1"},
        {"cut1",
         {error(kInvalid + "\n\nDevi usare il seguente formato: DATA\\<nome file>")},
         "DATA\\NAME1"},
        {"", {}, "DATA\\NAME1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        window.reset();
        openWindow();
        loadNames(3, 2);
        clickRow("lstFileNames", 1);
        prompter.answerText(QString::fromUtf8(c.answer));
        click("Command16");
        // The box opens with the current name filled in, without its closing zero.
        std::vector<Prompt> expected{input(kAddTitle, kChangePrompt, "DATA\\NAME1")};
        expected.insert(expected.end(), c.messages.begin(), c.messages.end());
        EXPECT_EQ(prompter.take(), expected);
        const QStringList after{"DATA\\NAME0", c.nameAfter, "DATA\\NAME2"};
        EXPECT_EQ(names(), after);
        EXPECT_EQ(entries(list("lstFileNames")), after);
        EXPECT_EQ(entries(combo("cmbFN")), after);
    }
}

// Name 0 cannot be removed but may be renamed. Both levels refer to it by index, so they follow
// the new text and the combo shows it without a new selection.
TEST_F(FileNameListTest, NameZeroCanBeChanged) {
    loadNames(2, 2);
    clickRow("lstFileNames", 0);
    prompter.answerText("DATA\\TITOLO");
    click("Command16");
    (void)prompter.take();
    EXPECT_EQ(names(), (QStringList{"DATA\\TITOLO", "DATA\\NAME1"}));
    EXPECT_EQ(combo("cmbFN")->currentText(), QStringLiteral("DATA\\TITOLO"));
}

} // namespace
} // namespace quillmark::test
