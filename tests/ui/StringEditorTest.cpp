// The string editor "Modifica stringhe", driven through its own widgets.

#include "DialogTesting.h"
#include "dialogs/frmStrings.h"
#include "support/ScriptedPrompter.h"
#include "ui/Cp1252.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace quillmark::test {
namespace {

using namespace std::string_literals;

class StringEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        texts.Strings = {"Quillmark\0"s, "Livello\0"s, "Citt\xE0 perduta\0"s, "Leggenda\0"s};
        texts.NumGeneric = 4;
    }

    void open() {
        dialog = std::make_unique<dialogs::frmStrings>(texts, prompter);
        confirmed =
            std::make_unique<QSignalSpy>(dialog.get(), &dialogs::frmStrings::stringsConfirmed);
        dialog->show();
    }

    template <typename T> T* find(const char* name) const { return control<T>(*dialog, name); }
    QListWidget* list() const { return find<QListWidget>("lstStrings"); }
    QPlainTextEdit* box() const { return find<QPlainTextEdit>("txtString"); }
    void click(const char* name) const { find<QPushButton>(name)->click(); }

    void clickRow(int row) const {
        const QRect rect = list()->visualItemRect(list()->item(row));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // Replaces the box's text the way the user does: select everything, type over it.
    void typeText(const QString& text) const {
        box()->setFocus();
        box()->selectAll();
        QTest::keyClick(box(), Qt::Key_Delete);
        typeCharacters(box(), text);
    }

    QStringList entries() const {
        QStringList result;
        for (int i = 0; i < list()->count(); ++i)
            result << list()->item(i)->text();
        return result;
    }

    StringTable texts;
    ScriptedPrompter prompter;
    std::unique_ptr<dialogs::frmStrings> dialog;
    std::unique_ptr<QSignalSpy> confirmed;
};

TEST_F(StringEditorTest, OpensOnTheFirstStringWithEveryStringListed) {
    open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Modifica stringhe"));
    EXPECT_EQ(dialog->size(), QSize(480, 500));
    EXPECT_EQ(entries(),
              (QStringList{QStringLiteral("Quillmark"), QStringLiteral("Livello"),
                           QStringLiteral("Città perduta"), QStringLiteral("Leggenda")}));
    EXPECT_EQ(list()->currentRow(), 0);
    EXPECT_EQ(box()->toPlainText(), QStringLiteral("Quillmark"));
}

TEST_F(StringEditorTest, SelectingAStringReplacesTheBoxText) {
    open();
    typeText(QStringLiteral("scritto a mano"));
    clickRow(2);
    EXPECT_EQ(box()->toPlainText(), QStringLiteral("Città perduta"));
}

TEST_F(StringEditorTest, EachAccentButtonAppendsItsCodeWhereverTheCaretIs) {
    struct Case {
        const char* button;
        const char* caption;
        char code;
    };
    for (const Case c : {Case{"Command4", "à", '\x85'}, Case{"Command5", "è", '\x8A'},
                         Case{"Command6", "ì", '\x8D'}, Case{"Command7", "ò", '\x95'},
                         Case{"Command8", "ù", '\x97'}}) {
        SCOPED_TRACE(c.button);
        SetUp();
        open();
        EXPECT_EQ(find<QPushButton>(c.button)->text(), QString::fromUtf8(c.caption));
        clickRow(1);
        box()->moveCursor(QTextCursor::Start); // the caret at the start changes nothing
        click(c.button);
        EXPECT_EQ(texts.Strings[1], "Livello\0"s); // appending is not applying
        click("Command1");
        EXPECT_EQ(texts.Strings[1], "Livello"s + c.code + '\0');
    }
}

TEST_F(StringEditorTest, ApplyStoresTheTextAndItsZeroAndRefillsTheListWithoutSelection) {
    open();
    clickRow(1);
    typeText(QStringLiteral("Rovine sommerse"));
    click("Command1");
    EXPECT_EQ(texts.Strings[1], "Rovine sommerse\0"s);
    EXPECT_EQ(entries()[1], QStringLiteral("Rovine sommerse"));
    EXPECT_TRUE(list()->selectedItems().isEmpty());
    EXPECT_EQ(box()->toPlainText(), QStringLiteral("Rovine sommerse"));
    // The other strings, and the table's size, are as they were.
    EXPECT_EQ(texts.Strings.size(), 4u);
    EXPECT_EQ(texts.Strings[0], "Quillmark\0"s);
    EXPECT_EQ(texts.Strings[2], "Citt\xE0 perduta\0"s);
}

TEST_F(StringEditorTest, ApplyWithoutASelectedStringChangesNothing) {
    open();
    clickRow(1);
    typeText(QStringLiteral("Primo"));
    click("Command1");
    typeText(QStringLiteral("Secondo"));
    click("Command1"); // the list has no selection now
    EXPECT_EQ(texts.Strings[1], "Primo\0"s);
    EXPECT_EQ(texts.Strings[0], "Quillmark\0"s);
    // Choosing a string again gives "Applica" its target back.
    clickRow(3);
    typeText(QStringLiteral("Terzo"));
    click("Command1");
    EXPECT_EQ(texts.Strings[3], "Terzo\0"s);
}

TEST_F(StringEditorTest, AnEmptiedStringIsTheZeroAlone) {
    open();
    clickRow(2);
    typeText(QString());
    click("Command1");
    EXPECT_EQ(texts.Strings[2], "\0"s);
    EXPECT_EQ(entries()[2], QString());
}

TEST_F(StringEditorTest, TypedTextIsStoredInTheCodePage) {
    struct Case {
        QString typed;
        std::string stored;
    };
    for (const Case& c : {Case{QStringLiteral("Città"), "Citt\xE0\0"s},
                          Case{QStringLiteral("€ 5 – “ok”"), "\x80 5 \x96 \x93ok\x94\0"s},
                          Case{QStringLiteral("L’arco"), "L\x92"
                                                         "arco\0"s}}) {
        SCOPED_TRACE(c.typed.toStdString());
        open();
        clickRow(1);
        typeText(c.typed);
        click("Command1");
        EXPECT_EQ(texts.Strings[1], c.stored);
    }
}

TEST_F(StringEditorTest, LineBreaksTypedInTheBoxAreStoredAsLineFeeds) {
    open();
    clickRow(1);
    typeText(QStringLiteral("uno"));
    QTest::keyClick(box(), Qt::Key_Return);
    typeCharacters(box(), QStringLiteral("due"));
    QTest::keyClick(box(), Qt::Key_Return, Qt::ShiftModifier);
    typeCharacters(box(), QStringLiteral("tre"));
    click("Command1");
    EXPECT_EQ(texts.Strings[1], "uno\ndue\ntre\0"s);
}

// The real language files hold tabs, line feeds, other control codes and the codes the
// code page leaves undefined; a string applied unchanged keeps every one of them.
TEST_F(StringEditorTest, EveryByteSurvivesTheEditBoxUnchanged) {
    std::string all; // every byte a string can hold: all but 0xA5, the file's zero
    for (int byte = 1; byte < 256; ++byte)
        if (byte != 0xA5)
            all.push_back(static_cast<char>(byte));
    for (const std::string& string : {all, "a\r\nb\rc\n\nd"s, "\n"s, "\r"s, "fine\r\n"s}) {
        SCOPED_TRACE(::testing::PrintToString(string));
        texts.Strings = {string + '\0'};
        open();
        click("Command1");
        EXPECT_EQ(texts.Strings[0], string + '\0');
    }
}

TEST_F(StringEditorTest, ApplyRefusesACharacterTheCodePageCannotHoldAndNamesIt) {
    struct Case {
        QString typed;
        QString named;
    };
    for (const Case& c : {Case{QStringLiteral("Ωmega"), QStringLiteral("'Ω' (U+03A9)")},
                          Case{QStringLiteral("ok😀"), QStringLiteral("'😀' (U+1F600)")},
                          Case{QStringLiteral("Łódź"), QStringLiteral("'Ł' (U+0141)")},
                          // In the code page, but stored XOR 0xA5 it would end the string.
                          Case{QStringLiteral("100 ¥"), QStringLiteral("'¥' (U+00A5)")}}) {
        SCOPED_TRACE(c.typed.toStdString());
        SetUp();
        open();
        clickRow(1);
        typeText(c.typed);
        click("Command1");
        ASSERT_EQ(prompter.take(),
                  std::vector<Prompt>{error(QStringLiteral("Stringa non valida\n\nIl carattere ") +
                                            c.named +
                                            QStringLiteral(" non può essere scritto nel file "
                                                           "della lingua"))});
        EXPECT_EQ(texts.Strings[1], "Livello\0"s);
        EXPECT_EQ(list()->currentRow(), 1); // still selected: the user can correct the text
        EXPECT_EQ(box()->toPlainText(), c.typed);
    }
}

TEST_F(StringEditorTest, OkSignalsTheListsAndDropsTextThatWasNotApplied) {
    open();
    clickRow(1);
    typeText(QStringLiteral("Non applicato"));
    click("Command2");
    EXPECT_EQ(confirmed->count(), 1);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(texts.Strings[1], "Livello\0"s);
}

TEST_F(StringEditorTest, CancelAndTheCloseBoxKeepWhatWasApplied) {
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        SetUp();
        open();
        clickRow(1);
        typeText(QStringLiteral("Applicato"));
        click("Command1");
        typeText(QStringLiteral("Non applicato"));
        if (closeBox)
            dialog->close();
        else
            click("Command3");
        EXPECT_EQ(confirmed->count(), 0);
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(texts.Strings[1], "Applicato\0"s);
    }
}

TEST_F(StringEditorTest, AnEmptyTableOpensWithoutSelectionAndApplyDoesNothing) {
    texts = StringTable{};
    open();
    EXPECT_EQ(list()->count(), 0);
    EXPECT_EQ(list()->currentRow(), -1);
    EXPECT_EQ(box()->toPlainText(), QString());
    typeText(QStringLiteral("nessuna stringa"));
    click("Command4");
    click("Command1");
    EXPECT_TRUE(texts.Strings.empty());
    click("Command2");
    EXPECT_EQ(confirmed->count(), 1);
}

// Tab leaves the text box for the accent buttons, "Applica", "OK" and "Annulla", as in
// every other box of the program; it types nothing.
TEST_F(StringEditorTest, TabMovesOnFromTheTextBoxAndTypesNothing) {
    open();
    QApplication::setActiveWindow(dialog.get());
    box()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), box());
    QTest::keyClick(box(), Qt::Key_Tab);
    EXPECT_EQ(box()->toPlainText(), QStringLiteral("Quillmark"));
    EXPECT_EQ(QApplication::focusWidget(), find<QPushButton>("Command4")); // the first accent
}

// The search: the first string holding the text, letter case aside, after (or before)
// the one given, round the end of the list; the one given is tried last.
TEST(FindString, LooksOnFromTheGivenStringRoundTheEnd) {
    const QStringList texts = {"Tomb Key", "Gemstone", "Kitchen key", "Scroll", "KEYS"};
    using dialogs::FindDirection;
    struct Case {
        const char* needle;
        int after;
        FindDirection direction;
        int found;
    };
    const Case cases[] = {
        {"key", -1, FindDirection::Forward, 0},  {"key", 0, FindDirection::Forward, 2},
        {"key", 2, FindDirection::Forward, 4},   {"key", 4, FindDirection::Forward, 0},
        {"key", -1, FindDirection::Backward, 4}, {"key", 0, FindDirection::Backward, 4},
        {"key", 4, FindDirection::Backward, 2},  {"STONE", 1, FindDirection::Forward, 1},
        {"roll", 3, FindDirection::Backward, 3}, {"chen k", 0, FindDirection::Forward, 2},
        {"lava", 0, FindDirection::Forward, -1}, {"", 0, FindDirection::Forward, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.needle) + " after " + std::to_string(c.after));
        EXPECT_EQ(dialogs::findString(texts, QString::fromLatin1(c.needle), c.after, c.direction),
                  c.found);
    }
    EXPECT_EQ(dialogs::findString({}, "key", -1, FindDirection::Forward), -1);
}

// Each string is told by the index SCRIPT.DAT refers to it by and by its group.
TEST(StringLabel, NamesTheIndexAndTheGroup) {
    StringTable texts;
    texts.Strings.resize(9);
    texts.NumGeneric = 4;
    texts.NumPSX = 2;
    texts.NumPC = 2;
    const std::pair<std::size_t, const char*> cases[] = {
        {0, "Indice 0 – gruppo generico"},
        {3, "Indice 3 – gruppo generico"},
        {4, "Indice 4 – gruppo PSX"},
        {5, "Indice 5 – gruppo PSX"},
        {6, "Indice 6 – gruppo PC"},
        {7, "Indice 7 – gruppo PC"},
        {8, "Indice 8"}, // beyond the groups the file announces
    };
    for (const auto& [index, label] : cases)
        EXPECT_EQ(dialogs::stringLabel(texts, index), QString::fromUtf8(label)) << index;
}

// Typing in "Cerca" selects the first string that holds the text, from the one shown
// on; Enter and "Successiva" go on to the next, "Precedente" back, round the end. The
// editor says which string it shows, and where among those found.
TEST_F(StringEditorTest, TheSearchFindsAsYouTypeAndGoesOnAndBack) {
    texts.Strings = {"Quillmark\0"s, "Livello uno\0"s, "Citt\xE0 perduta\0"s,
                     "Leggenda\0"s,  "Livello due\0"s, "Fine\0"s};
    texts.NumGeneric = 4;
    texts.NumPC = 2;
    open();
    auto* search = find<QLineEdit>("txtFind");
    auto* found = find<QLabel>("lblFound");
    auto* label = find<QLabel>("lblString");
    EXPECT_EQ(label->text(), QStringLiteral("Indice 0 – gruppo generico"));
    EXPECT_EQ(found->text(), QString());

    QTest::keyClicks(search, "liv");
    EXPECT_EQ(list()->currentRow(), 1);
    EXPECT_EQ(box()->toPlainText(), QStringLiteral("Livello uno"));
    EXPECT_EQ(found->text(), QStringLiteral("1 di 2"));
    // "livello d": the shown string no longer holds it, the next one that does is shown.
    QTest::keyClicks(search, "ello d");
    EXPECT_EQ(list()->currentRow(), 4);
    EXPECT_EQ(label->text(), QStringLiteral("Indice 4 – gruppo PC"));
    EXPECT_EQ(found->text(), QStringLiteral("1 di 1"));

    search->clear();
    QTest::keyClicks(search, "LL");
    EXPECT_EQ(list()->currentRow(), 4); // the shown string holds it: it stays
    EXPECT_EQ(found->text(), QStringLiteral("3 di 3"));
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(list()->currentRow(), 0); // round the end
    click("cmdFindNext");
    EXPECT_EQ(list()->currentRow(), 1);
    click("cmdFindPrevious");
    EXPECT_EQ(list()->currentRow(), 0);
    click("cmdFindPrevious");
    EXPECT_EQ(list()->currentRow(), 4);
    EXPECT_EQ(found->text(), QStringLiteral("3 di 3"));

    QTest::keyClicks(search, "zzz");
    EXPECT_EQ(list()->currentRow(), 4); // nothing found: the shown string stays
    EXPECT_EQ(found->text(), QStringLiteral("Nessuna stringa contiene il testo cercato"));
    click("cmdFindNext");
    EXPECT_EQ(list()->currentRow(), 4);
    EXPECT_TRUE(prompter.prompts().empty());
}

// After "Applica" no string is selected: the search starts from the top, and the editor
// names no string until one is chosen.
TEST_F(StringEditorTest, TheSearchAfterApplyStartsFromTheTop) {
    open();
    clickRow(2);
    click("Command1");
    EXPECT_EQ(find<QLabel>("lblString")->text(), QString());
    QTest::keyClicks(find<QLineEdit>("txtFind"), "l");
    EXPECT_EQ(list()->currentRow(), 0);
    EXPECT_EQ(find<QLabel>("lblString")->text(), QStringLiteral("Indice 0 – gruppo generico"));
}

// Each entry shows its index beside the text: it is wider than the text by a column
// that holds four digits, and its text stays the string's own.
TEST_F(StringEditorTest, EachEntryLeavesRoomForItsIndex) {
    open();
    QListWidget plain;
    plain.setFont(list()->font());
    plain.addItem(list()->item(2)->text());
    const QSize numbered = list()->sizeHintForIndex(list()->model()->index(2, 0));
    const QSize bare = plain.sizeHintForIndex(plain.model()->index(0, 0));
    EXPECT_GT(numbered.width(), bare.width() + list()->fontMetrics().horizontalAdvance("0000"));
    EXPECT_EQ(list()->item(2)->text(), QStringLiteral("Città perduta"));
}

// "Applica" tells the main window which string it wrote, one edit of the pair each.
TEST_F(StringEditorTest, ApplyTellsWhichStringItWrote) {
    open();
    QSignalSpy applied(dialog.get(), &dialogs::frmStrings::stringApplied);
    clickRow(3);
    typeText(QStringLiteral("Nuova"));
    click("Command1");
    click("Command1"); // nothing selected any more: no string written
    ASSERT_EQ(applied.count(), 1);
    EXPECT_EQ(applied.at(0).at(0).toInt(), 3);
}

} // namespace
} // namespace quillmark::test
