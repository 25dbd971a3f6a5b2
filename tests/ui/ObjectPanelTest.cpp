// The object panel driven through its real widgets: the rows of every kind, the edit
// row, and what "Aggiungi", "Modifica", "Rimuovi", "Copia" and "Incolla" do to the
// level's object list and to the saved file.

#include "objects/ObjectPanel.h"

#include "script/ScriptError.h"
#include "script/ScriptIo.h"
#include "support/ScriptedPrompter.h"
#include "support/TestPairs.h"
#include "support/WidgetActions.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace quillmark::objects {
namespace {

using test::error;
using test::question;

ObjectEntry entry(ObjectKind kind, int id, int stringIndex, int piece = 0, ItemValues values = {}) {
    return {kind, static_cast<std::uint8_t>(id), static_cast<std::int16_t>(stringIndex),
            static_cast<std::uint8_t>(piece), values};
}

struct Row {
    QString type, id, name, piece, index;
    friend bool operator==(const Row&, const Row&) = default;
    friend void PrintTo(const Row& row, std::ostream* out) {
        *out << '{' << row.type.toStdString() << '|' << row.id.toStdString() << '|'
             << row.name.toStdString() << '|' << row.piece.toStdString() << '|'
             << row.index.toStdString() << '}';
    }
};

QImage pictureOf(const QIcon& icon) {
    return icon.pixmap(16, 16).toImage();
}

const QString kFull = QStringLiteral("Impossibile aggiungere più di 145 oggetti per livello");

class ObjectPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        document = test::smallDocument(); // strings 0..4; "Chiave d’oro" is 3
        panel = std::make_unique<ObjectPanel>(prompter, clipboard);
        panel->resize(657, 224);
        panel->show();
        // What the main window's refresh does for the object panel.
        QObject::connect(panel.get(), &ObjectPanel::refreshRequested, panel.get(),
                         [this] { panel->FillObjectList(shownLevel); });
        panel->setDocument(&document);
        panel->fillStrings();
    }

    // A load as the main window makes it: the level refilled, then the commands enabled.
    void load(std::size_t levelIndex) {
        show(levelIndex);
        panel->enableCommands();
    }
    void show(std::size_t levelIndex) {
        shownLevel = levelIndex;
        panel->FillObjectList(levelIndex);
    }

    template <class T> T* child(const char* name) {
        T* widget = panel->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QTreeWidget* list() { return child<QTreeWidget>("lstObj"); }
    QComboBox* combo(const char* name) { return child<QComboBox>(name); }
    QPushButton* button(const char* name) { return child<QPushButton>(name); }
    QLineEdit* valueBox(std::size_t k) {
        return child<QLineEdit>(("txtObj_" + std::to_string(k)).c_str());
    }
    QPushButton* addButton() { return button("Command5"); }
    QPushButton* changeButton() { return button("Command12"); }
    QPushButton* removeButton() { return button("Command14"); }
    QPushButton* copyButton() { return button("Command17"); }
    QPushButton* pasteButton() { return button("Command18"); }

    std::vector<Row> rows() {
        std::vector<Row> result;
        for (int i = 0; i < list()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = list()->topLevelItem(i);
            result.push_back(
                {row->text(0), row->text(1), row->text(2), row->text(3), row->text(4)});
        }
        return result;
    }
    // Clicks the row as a user does.
    void clickRow(int n) {
        QTreeWidgetItem* row = list()->topLevelItem(n);
        ASSERT_NE(row, nullptr);
        list()->scrollToItem(row);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->visualItemRect(row).center());
        ASSERT_TRUE(row->isSelected());
    }
    // Opens the list and picks entry n with the keyboard, as a user does.
    static void choose(QComboBox* box, int n) {
        test::chooseEntry(box, n);
        ASSERT_EQ(box->currentIndex(), n);
    }
    static void type(QLineEdit* edit, const QString& text) { test::typeInto(edit, text); }
    // Sets the edit row through its controls: kind, ID, piece (combo kinds), name.
    void editRow(ObjectKind kind, int id, int piece, int name) {
        choose(combo("cmbType"), static_cast<int>(kind));
        choose(combo("cmbID"), id - 1);
        if (piece != 0)
            choose(combo("cmbCombo"), piece - 1);
        choose(combo("cmbString"), name);
    }
    void typeValues(const std::array<const char*, 6>& texts) {
        for (std::size_t k = 0; k < texts.size(); ++k)
            type(valueBox(k), QString::fromLatin1(texts[k]));
    }
    std::array<QString, 6> valueTexts() {
        std::array<QString, 6> texts;
        for (std::size_t k = 0; k < texts.size(); ++k)
            texts[k] = valueBox(k)->text();
        return texts;
    }
    std::vector<ObjectEntry>& objects(std::size_t levelIndex = 1) {
        return document.Levels[levelIndex].Objects;
    }

    ScriptDocument document;
    test::ScriptedPrompter prompter;
    ObjectClipboard clipboard;
    std::unique_ptr<ObjectPanel> panel;
    std::size_t shownLevel = 0;
};

TEST_F(ObjectPanelTest, RowsOfEveryKind) {
    const ItemValues values = {1, 2, 3, 4, 5, 6};
    objects() = {
        entry(ObjectKind::Puzzle, 12, 2),
        entry(ObjectKind::Key, 1, 3),
        entry(ObjectKind::Pickup, 4, 0),
        entry(ObjectKind::PuzzleCombo, 8, 1, 1),
        entry(ObjectKind::KeyCombo, 2, 3, 2),
        entry(ObjectKind::PickupCombo, 4, 4, 1),
        entry(ObjectKind::Examine, 3, -1),                // stored without a name
        entry(ObjectKind::PuzzleCombo, 5, 99, 2, values), // a name the strings lack
    };
    const std::vector<ObjectEntry> before = objects();
    load(1);

    struct Case {
        Row row;
        int icon;
    };
    const Case cases[] = {
        {{"Puzzle", "12", "Tempio", "", "0"}, 1},
        {{"Key", "1", "Chiave d\u2019oro", "", "1"}, 2},
        {{"Pickup", "4", "Quillmark", "", "2"}, 3},
        {{"Puzzle Combo", "8", "Città perduta", "Pezzo 1", "3"}, 1},
        {{"Key Combo", "2", "Chiave d\u2019oro", "Pezzo 2", "4"}, 2},
        {{"Pickup Combo", "4", "Leggenda", "Pezzo 1", "5"}, 3},
        {{"Examine", "3", "", "", "6"}, 3},
        {{"Puzzle Combo", "5", "", "Pezzo 2", "7"}, 1},
    };
    const std::vector<Row> shown = rows();
    ASSERT_EQ(shown.size(), std::size(cases));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i], cases[i].row);
        EXPECT_EQ(pictureOf(list()->topLevelItem(static_cast<int>(i))->icon(0)),
                  pictureOf(objectIcon(cases[i].icon)));
    }
    // Three pictures, told apart.
    EXPECT_NE(pictureOf(objectIcon(1)), pictureOf(objectIcon(2)));
    EXPECT_NE(pictureOf(objectIcon(2)), pictureOf(objectIcon(3)));
    EXPECT_NE(pictureOf(objectIcon(1)), pictureOf(objectIcon(3)));
    EXPECT_FALSE(pictureOf(objectIcon(1)).isNull());

    const QStringList headers = {"Tipo", "ID", "Nome", "Pezzo", "Indice"};
    const int widths[] = {100, 27, 400, 53, 53};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(list()->headerItem()->text(c), headers[c]);
        EXPECT_EQ(list()->columnWidth(c), widths[c]) << c;
    }
    for (QPushButton* b : {copyButton(), changeButton(), removeButton()})
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    EXPECT_FALSE(pasteButton()->isEnabled()); // nothing was copied
    // The name selector is left where the last row's name is: no selection here.
    EXPECT_EQ(combo("cmbString")->currentIndex(), -1);
    EXPECT_EQ(objects(), before);
    EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(ObjectPanelTest, SelectingARowFillsTheEditRow) {
    objects() = {
        entry(ObjectKind::Puzzle, 1, 0),
        entry(ObjectKind::KeyCombo, 7, 3, 2, {0, 255, -1, -32768, 32767, 10}),
        entry(ObjectKind::Examine, 2, 4, 0, {0x1F4, 0, 0, 0, 0, 1}),
        entry(ObjectKind::Pickup, 3, -1),
        entry(ObjectKind::Key, 2, 500),
    };
    const std::vector<ObjectEntry> before = objects();
    load(1);

    struct Case {
        int row;
        int kind;
        QStringList ids;
        QString id;
        bool pieceEnabled;
        QString piece;
        int name;
        std::array<QString, 6> values;
    };
    const QStringList eight = {"1", "2", "3", "4", "5", "6", "7", "8"};
    const QStringList twelve = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
    const Case cases[] = {
        {1, 4, eight, "7", true, "2", 3, {"0", "FF", "FFFF", "8000", "7FFF", "A"}},
        {2, 6, {"1", "2", "3"}, "2", false, "2", 4, {"1F4", "0", "0", "0", "0", "1"}},
        {3, 2, {"1", "2", "3", "4"}, "3", false, "2", -1, {"0", "0", "0", "0", "0", "0"}},
        {4, 1, twelve, "2", false, "2", -1, {"0", "0", "0", "0", "0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        clickRow(c.row);
        EXPECT_EQ(combo("cmbType")->currentIndex(), c.kind);
        QStringList ids;
        for (int i = 0; i < combo("cmbID")->count(); ++i)
            ids.push_back(combo("cmbID")->itemText(i));
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(combo("cmbID")->currentText(), c.id);
        EXPECT_EQ(combo("cmbCombo")->isEnabled(), c.pieceEnabled);
        EXPECT_EQ(combo("cmbCombo")->currentText(), c.piece);
        EXPECT_EQ(combo("cmbString")->currentIndex(), c.name);
        EXPECT_EQ(valueTexts(), c.values);
    }

    // The keyboard moves the selection and the edit row follows.
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_Up);
    QTest::keyClick(list(), Qt::Key_Up);
    EXPECT_EQ(combo("cmbType")->currentIndex(), 6);
    EXPECT_EQ(valueTexts()[0], "1F4");

    EXPECT_EQ(objects(), before);
    EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(ObjectPanelTest, ChoosingAKindOffersItsIdsAndKeepsOneSelected) {
    load(1);
    struct Case {
        ObjectKind kind;
        int ids;
        bool pieces;
    };
    const Case cases[] = {
        {ObjectKind::Puzzle, 12, false}, {ObjectKind::Key, 12, false},
        {ObjectKind::Pickup, 4, false},  {ObjectKind::PuzzleCombo, 8, true},
        {ObjectKind::KeyCombo, 8, true}, {ObjectKind::PickupCombo, 4, true},
        {ObjectKind::Examine, 3, false},
    };
    const QStringList kindItems = {"Puzzle",   "Key",         "Pickup", "PuzzleCombo",
                                   "KeyCombo", "PickupCombo", "Examine"};
    for (int i = 0; i < kindItems.size(); ++i)
        EXPECT_EQ(combo("cmbType")->itemText(i), kindItems[i]);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        choose(combo("cmbID"), combo("cmbID")->count() - 1); // the last ID of the kind before
        choose(combo("cmbType"), static_cast<int>(c.kind));
        EXPECT_EQ(combo("cmbID")->count(), c.ids);
        EXPECT_EQ(combo("cmbID")->itemText(c.ids - 1), QString::number(c.ids));
        EXPECT_EQ(combo("cmbID")->currentText(), "1");
        EXPECT_EQ(combo("cmbCombo")->isEnabled(), c.pieces);
    }
    // Whatever kind was chosen last, what is added has an ID.
    addButton()->click();
    ASSERT_EQ(objects().size(), 1u);
    EXPECT_EQ(objects()[0].Kind, ObjectKind::Examine);
    EXPECT_EQ(objects()[0].ID, 1);
    EXPECT_TRUE(document.Levels[0].Objects.empty());
}

TEST_F(ObjectPanelTest, AddTakesTheEditRowAndResetsIt) {
    objects() = {entry(ObjectKind::Key, 1, 0)};
    load(1);
    QSignalSpy refreshes(panel.get(), &ObjectPanel::refreshRequested);

    editRow(ObjectKind::PickupCombo, 3, 2, 2);
    typeValues({"A", "0", "0", "FFFF", "10", "0"});
    addButton()->click();
    EXPECT_EQ(refreshes.count(), 1);
    ASSERT_EQ(objects().size(), 2u);
    EXPECT_EQ(objects()[1], entry(ObjectKind::PickupCombo, 3, 2, 2, {10, 0, 0, -1, 16, 0}));
    EXPECT_EQ(rows().back(), (Row{"Pickup Combo", "3", "Tempio", "Pezzo 2", "1"}));
    EXPECT_EQ(pictureOf(list()->topLevelItem(1)->icon(0)), pictureOf(objectIcon(3)));
    // The edit row is back to Puzzle, ID 1, piece 1; the name and the values stay.
    EXPECT_EQ(combo("cmbType")->currentText(), "Puzzle");
    EXPECT_EQ(combo("cmbID")->currentText(), "1");
    EXPECT_EQ(combo("cmbID")->count(), 12);
    EXPECT_EQ(combo("cmbCombo")->currentText(), "1");
    EXPECT_FALSE(combo("cmbCombo")->isEnabled());
    EXPECT_EQ(combo("cmbString")->currentIndex(), 2);
    EXPECT_EQ(valueTexts(), (std::array<QString, 6>{"A", "0", "0", "FFFF", "10", "0"}));

    // An Examine while the piece selector still shows 2: no piece.
    choose(combo("cmbType"), 3);
    choose(combo("cmbCombo"), 1);
    editRow(ObjectKind::Examine, 3, 0, 4);
    EXPECT_EQ(combo("cmbCombo")->currentText(), "2");
    addButton()->click();
    EXPECT_EQ(objects()[2].Piece, 0);
    EXPECT_EQ(objects()[2].ID, 3);
    EXPECT_EQ(rows().back(), (Row{"Examine", "3", "Leggenda", "", "2"}));

    // The same object twice: two rows of their own.
    addButton()->click();
    addButton()->click();
    ASSERT_EQ(objects().size(), 5u);
    EXPECT_EQ(objects()[3], objects()[4]);
    EXPECT_EQ(rows()[3].index, "3");
    EXPECT_EQ(rows()[4].index, "4");
    EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(ObjectPanelTest, AddingToAnEmptyLevelEnablesTheObjectButtons) {
    load(2);
    for (QPushButton* b : {copyButton(), pasteButton()})
        EXPECT_FALSE(b->isEnabled());
    addButton()->click();
    for (QPushButton* b : {copyButton(), changeButton(), removeButton()})
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    EXPECT_FALSE(pasteButton()->isEnabled()); // nothing was copied
    EXPECT_EQ(objects(2).size(), 1u);
}

TEST_F(ObjectPanelTest, ValueBoxesReadAndShowHexadecimalWords) {
    load(1);
    // A box takes hexadecimal digits only, four at most; once the user is done with it,
    // it shows the word it gives.
    struct Case {
        const char* typed;
        const char* held; // the box's text once typed into
        std::int16_t stored;
        const char* shown; // once the user is done with the box, and when the row is
                           // selected again
    };
    const Case cases[] = {
        {"", "", 0, "0"},
        {"G1", "1", 1, "1"},
        {"1G", "1", 1, "1"},
        {"ff", "ff", 255, "FF"},
        {"FFFF", "FFFF", -1, "FFFF"},
        {"8000", "8000", -32768, "8000"},
        {"7fff", "7fff", 32767, "7FFF"},
        {"12345", "1234", 0x1234, "1234"},
        {"0000", "0000", 0, "0"},
        {"a", "a", 10, "A"},
        {" 1", "1", 1, "1"},
        {"1F4", "1F4", 500, "1F4"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.typed);
        const std::size_t k = i % 6;
        type(valueBox(k), QString::fromLatin1(c.typed));
        EXPECT_EQ(valueBox(k)->text(), c.held);
        test::finishTyping(valueBox(k));
        EXPECT_EQ(valueBox(k)->text(), c.shown);
        addButton()->click();
        ASSERT_EQ(objects().size(), i + 1);
        EXPECT_EQ(objects().back().Values[k], c.stored);
        clickRow(static_cast<int>(i));
        EXPECT_EQ(valueBox(k)->text(), c.shown);
    }
    EXPECT_EQ(valueBox(0)->maxLength(), 4);
}

TEST_F(ObjectPanelTest, EditChangesTheEntryAndItsRowInPlace) {
    objects() = {
        entry(ObjectKind::Puzzle, 2, 0),
        entry(ObjectKind::KeyCombo, 5, 3, 2, {7, 7, 7, 7, 7, 7}),
        entry(ObjectKind::PuzzleCombo, 6, 1, 2, {1, 2, 3, 4, 5, 6}),
    };
    load(1);
    QSignalSpy refreshes(panel.get(), &ObjectPanel::refreshRequested);

    // A Key Combo (piece 2) becomes a Key with ID 4.
    clickRow(1);
    editRow(ObjectKind::Key, 4, 0, 3);
    changeButton()->click();
    EXPECT_EQ(objects()[1], entry(ObjectKind::Key, 4, 3, 0, {7, 7, 7, 7, 7, 7}));
    EXPECT_EQ(rows()[1], (Row{"Key", "4", "Chiave d\u2019oro", "", "1"}));
    EXPECT_EQ(pictureOf(list()->topLevelItem(1)->icon(0)), pictureOf(objectIcon(2)));
    EXPECT_TRUE(list()->topLevelItem(1)->isSelected());
    // Nothing refreshed: the edit row still shows what was written.
    EXPECT_EQ(combo("cmbType")->currentText(), "Key");
    EXPECT_EQ(combo("cmbID")->currentText(), "4");

    // A Puzzle becomes a Pickup Combo, piece 1.
    clickRow(0);
    editRow(ObjectKind::PickupCombo, 2, 1, 2);
    changeButton()->click();
    EXPECT_EQ(objects()[0], entry(ObjectKind::PickupCombo, 2, 2, 1));
    EXPECT_EQ(rows()[0], (Row{"Pickup Combo", "2", "Tempio", "Pezzo 1", "0"}));
    EXPECT_EQ(pictureOf(list()->topLevelItem(0)->icon(0)), pictureOf(objectIcon(3)));

    // Pressed on a row without touching the edit row: the entry stays as it was.
    const ObjectEntry combo2 = objects()[2];
    clickRow(2);
    changeButton()->click();
    EXPECT_EQ(objects()[2], combo2);

    // Only the values: no cell changes, the row shows the new values when selected.
    const Row rowBefore = rows()[2];
    type(valueBox(5), "ABCD");
    changeButton()->click();
    EXPECT_EQ(rows()[2], rowBefore);
    EXPECT_EQ(objects()[2].Values[5], static_cast<std::int16_t>(0xABCD));
    clickRow(0);
    clickRow(2);
    EXPECT_EQ(valueBox(5)->text(), "ABCD");

    // No row selected: nothing.
    const std::vector<ObjectEntry> before = objects();
    list()->clearSelection();
    editRow(ObjectKind::Examine, 1, 0, 0);
    changeButton()->click();
    EXPECT_EQ(objects(), before);

    EXPECT_EQ(refreshes.count(), 0);
    EXPECT_EQ(objects().size(), 3u);
    EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(ObjectPanelTest, ARefillResetsTheEditRowAndSelectsNoRow) {
    objects() = {entry(ObjectKind::Puzzle, 1, 1),
                 entry(ObjectKind::KeyCombo, 5, 3, 2, {9, 9, 9, 9, 9, 9})};
    const std::vector<ObjectEntry> before = objects();
    load(1);
    clickRow(1);
    ASSERT_EQ(combo("cmbType")->currentText(), "KeyCombo");
    show(1); // the level refreshed
    EXPECT_EQ(combo("cmbType")->currentText(), "Puzzle");
    EXPECT_EQ(combo("cmbID")->currentText(), "1");
    EXPECT_EQ(combo("cmbID")->count(), 12);
    EXPECT_EQ(combo("cmbCombo")->currentText(), "1");
    EXPECT_FALSE(combo("cmbCombo")->isEnabled());
    EXPECT_EQ(combo("cmbString")->currentIndex(), 3); // the last row's name
    EXPECT_EQ(valueTexts()[0], "9");                  // the values stay
    EXPECT_TRUE(list()->selectedItems().isEmpty());
    // So "Modifica" has no row to write the reset edit row into.
    changeButton()->click();
    EXPECT_EQ(objects(), before);
}

TEST_F(ObjectPanelTest, RemoveAsksAndKeepsTheOrderAndPieces) {
    objects() = {
        entry(ObjectKind::Puzzle, 1, 0),
        entry(ObjectKind::PuzzleCombo, 2, 3, 1),
        entry(ObjectKind::PuzzleCombo, 2, 3, 2, {5, 0, 0, 0, 0, 0}),
        entry(ObjectKind::Examine, 1, 4),
    };
    load(1);
    const auto asks = question(QStringLiteral("Conferma"),
                               QStringLiteral("Sei sicuro di rimuovere Puzzle Combo #2 "
                                              "''Chiave d\u2019oro''?\n\n"
                                              "Attenzione: l'eliminazione di un oggetto è "
                                              "irreversibile."));

    // No row selected: no question, nothing changes.
    list()->clearSelection();
    removeButton()->click();
    EXPECT_TRUE(prompter.prompts().empty());

    clickRow(1);
    prompter.answerNo();
    removeButton()->click();
    EXPECT_EQ(prompter.take(), std::vector<test::Prompt>{asks});
    EXPECT_EQ(objects().size(), 4u);
    EXPECT_EQ(rows().size(), 4u);

    prompter.answerYes();
    removeButton()->click();
    EXPECT_EQ(prompter.take(), std::vector<test::Prompt>{asks});
    EXPECT_EQ(objects(), (std::vector<ObjectEntry>{
                             entry(ObjectKind::Puzzle, 1, 0),
                             entry(ObjectKind::PuzzleCombo, 2, 3, 2, {5, 0, 0, 0, 0, 0}),
                             entry(ObjectKind::Examine, 1, 4),
                         }));
    EXPECT_EQ(rows(), (std::vector<Row>{{"Puzzle", "1", "Quillmark", "", "0"},
                                        {"Puzzle Combo", "2", "Chiave d\u2019oro", "Pezzo 2", "1"},
                                        {"Examine", "1", "Leggenda", "", "2"}}));

    // The last entry, then the rest: an empty list disables the object buttons.
    for (const char* expected :
         {"Sei sicuro di rimuovere Examine #1 ''Leggenda''?",
          "Sei sicuro di rimuovere Puzzle #1 ''Quillmark''?",
          "Sei sicuro di rimuovere Puzzle Combo #2 ''Chiave d\u2019oro''?"}) {
        clickRow(list()->topLevelItemCount() == 3 ? 2 : 0);
        prompter.answerYes();
        removeButton()->click();
        const std::vector<test::Prompt> shown = prompter.take();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].text.startsWith(QString::fromUtf8(expected)))
            << shown[0].text.toStdString();
    }
    EXPECT_TRUE(objects().empty());
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    for (QPushButton* b : {copyButton(), pasteButton(), changeButton(), removeButton()})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_TRUE(addButton()->isEnabled());
}

TEST_F(ObjectPanelTest, CopyOnOneLevelPasteOnAnother) {
    objects(1) = {entry(ObjectKind::PickupCombo, 4, 2, 2, {1, 2, 3, 4, 5, 6}),
                  entry(ObjectKind::Key, 3, 0)};
    objects(2) = {entry(ObjectKind::Key, 1, 1)};
    const std::vector<ObjectEntry> firstLevel = objects(1);
    load(1);

    // "Copia" takes the edit row, changes not yet written included.
    clickRow(0);
    type(valueBox(0), "FFFF");
    copyButton()->click();
    const ObjectEntry copied = entry(ObjectKind::PickupCombo, 4, 2, 2, {-1, 2, 3, 4, 5, 6});
    EXPECT_EQ(clipboard.Entry, copied);

    show(2);
    clickRow(0); // a Key in the edit row: the clipboard, not the edit row, is pasted
    pasteButton()->click();
    EXPECT_EQ(objects(2), (std::vector<ObjectEntry>{entry(ObjectKind::Key, 1, 1), copied}));
    EXPECT_EQ(rows().back(), (Row{"Pickup Combo", "4", "Tempio", "Pezzo 2", "1"}));
    EXPECT_EQ(objects(1), firstLevel);

    // Another pair loaded: the copy still pastes, its name index kept though the new
    // strings are fewer.
    ScriptDocument other = test::smallDocument();
    other.Texts.Strings.resize(2);
    other.Levels[1].Objects = {entry(ObjectKind::Puzzle, 1, 0)};
    clipboard.Filled = false; // what every load does
    panel->setDocument(&other);
    panel->fillStrings();
    shownLevel = 1;
    panel->FillObjectList(1);
    pasteButton()->click();
    ASSERT_EQ(other.Levels[1].Objects.size(), 2u);
    EXPECT_EQ(other.Levels[1].Objects[1], copied);
    EXPECT_EQ(rows().back(), (Row{"Pickup Combo", "4", "", "Pezzo 2", "1"}));
    clickRow(1);
    EXPECT_EQ(combo("cmbString")->currentIndex(), -1);
    EXPECT_EQ(other.Levels[1].Objects[1].StringIndex, 2);
    EXPECT_TRUE(prompter.prompts().empty());
}

// "Incolla" is enabled exactly when something was copied, in this pair or another,
// whatever the objects of the level shown; what it pastes is what was copied.
TEST_F(ObjectPanelTest, PasteFollowsTheClipboardWhateverTheLevel) {
    struct Case {
        const char* name;
        bool copied;
        bool anotherPair; // loaded after the copy
        bool withObjects; // the level pasted into
    };
    const Case cases[] = {
        {"nothing copied, a level without objects", false, false, false},
        {"nothing copied, a level with objects", false, false, true},
        {"copied, a level without objects", true, false, false},
        {"copied, a level with objects", true, false, true},
        {"nothing copied, another pair", false, true, true},
        {"copied, another pair, a level without objects", true, true, false},
        {"copied, another pair, a level with objects", true, true, true},
    };
    const ObjectEntry copied = entry(ObjectKind::KeyCombo, 2, 1, 2, {7, 0, 0, 0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        clipboard = {};
        objects(2) = {copied};
        load(2);
        if (c.copied) {
            clickRow(0);
            copyButton()->click();
            EXPECT_TRUE(pasteButton()->isEnabled());
        }
        ScriptDocument other = test::smallDocument();
        ScriptDocument& target = c.anotherPair ? other : document;
        if (c.anotherPair) {
            clipboard.Filled = false; // what every load does
            panel->setDocument(&other);
            panel->fillStrings();
        }
        target.Levels[1].Objects.clear();
        if (c.withObjects)
            target.Levels[1].Objects = {entry(ObjectKind::Puzzle, 1, 0)};
        load(1);
        EXPECT_EQ(pasteButton()->isEnabled(), c.copied);

        std::vector<ObjectEntry> expected = target.Levels[1].Objects;
        if (c.copied)
            expected.push_back(copied);
        pasteButton()->click();
        EXPECT_EQ(target.Levels[1].Objects, expected);
        EXPECT_EQ(pasteButton()->isEnabled(), c.copied); // after the refresh too
        EXPECT_TRUE(prompter.prompts().empty());
    }
}

TEST_F(ObjectPanelTest, ButtonsOfAnEmptyLevel) {
    // Before any load.
    EXPECT_FALSE(list()->isEnabled());
    for (QPushButton* b :
         {addButton(), changeButton(), removeButton(), copyButton(), pasteButton()})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_EQ(valueTexts(),
              (std::array<QString, 6>{"0000", "0000", "0000", "0000", "0000", "0000"}));
    EXPECT_FALSE(combo("cmbCombo")->isEnabled());

    // A load on the empty title level: "Aggiungi" and "Incolla"; "Modifica" and
    // "Rimuovi" have nothing to act on.
    clipboard.Entry = entry(ObjectKind::Key, 1, 0);
    load(0);
    EXPECT_TRUE(list()->isEnabled());
    EXPECT_TRUE(addButton()->isEnabled());
    EXPECT_FALSE(changeButton()->isEnabled());
    EXPECT_FALSE(removeButton()->isEnabled());
    EXPECT_FALSE(copyButton()->isEnabled());
    EXPECT_TRUE(pasteButton()->isEnabled()); // the clipboard holds a Key

    // The next refill of an empty level leaves "Aggiungi" and "Incolla".
    show(0);
    EXPECT_TRUE(addButton()->isEnabled());
    EXPECT_TRUE(pasteButton()->isEnabled());
    for (QPushButton* b : {changeButton(), removeButton(), copyButton()})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();

    // A press on the empty list enables nothing.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_FALSE(changeButton()->isEnabled());
    EXPECT_TRUE(document.Levels[0].Objects.empty());
    EXPECT_TRUE(prompter.prompts().empty());
}

// A pair loaded after another starts with the edit row blank: the values and name of the
// last pair's object are not there to be added to this one.
TEST_F(ObjectPanelTest, ALoadClearsTheEditRow) {
    load(1);
    for (const char* name : {"txtObj_0", "txtObj_3"})
        test::typeInto(panel->findChild<QLineEdit*>(QString::fromLatin1(name)), "ABCD");
    ScriptDocument other = test::smallDocument();
    panel->setDocument(&other);
    panel->fillStrings();
    panel->FillObjectList(0);
    panel->enableCommands();
    EXPECT_EQ(valueTexts(),
              (std::array<QString, 6>{"0000", "0000", "0000", "0000", "0000", "0000"}));
}

TEST_F(ObjectPanelTest, AFullListRefusesAddAndPaste) {
    objects() = std::vector<ObjectEntry>(kMaxObjects - 1, entry(ObjectKind::Key, 1, 0));
    load(1);
    addButton()->click();
    ASSERT_EQ(objects().size(), kMaxObjects);
    EXPECT_EQ(list()->topLevelItemCount(), static_cast<int>(kMaxObjects));
    EXPECT_TRUE(prompter.prompts().empty());

    clickRow(0);
    copyButton()->click();
    QSignalSpy refreshes(panel.get(), &ObjectPanel::refreshRequested);
    addButton()->click();
    pasteButton()->click();
    EXPECT_EQ(prompter.take(), (std::vector<test::Prompt>{error(kFull), error(kFull)}));
    EXPECT_EQ(objects().size(), kMaxObjects);
    EXPECT_EQ(refreshes.count(), 0);
}

// A level holds no more objects of a kind than the kind's item table: "Aggiungi" and
// "Incolla" refuse one more with the save's own message and change nothing. Objects of
// other kinds do not count.
TEST_F(ObjectPanelTest, AddAndPasteRefuseAKindBeyondItsTable) {
    struct Case {
        ObjectKind kind;
        int id;
        int piece;
        const char* name;
        std::size_t limit;
    };
    const Case cases[] = {
        {ObjectKind::Puzzle, 1, 0, "Puzzle", 13},
        {ObjectKind::Key, 12, 0, "Key", 13},
        {ObjectKind::Pickup, 4, 0, "Pickup", 13},
        {ObjectKind::PuzzleCombo, 8, 2, "PuzzleCombo", 13},
        {ObjectKind::KeyCombo, 1, 1, "KeyCombo", 13},
        {ObjectKind::PickupCombo, 4, 2, "PickupCombo", 13},
        {ObjectKind::Examine, 3, 0, "Examine", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        clipboard = {};
        const ObjectEntry one = entry(c.kind, c.id, 1, c.piece);
        const ObjectEntry other =
            entry(c.kind == ObjectKind::Key ? ObjectKind::Puzzle : ObjectKind::Key, 5, 0);
        objects() = std::vector<ObjectEntry>(c.limit - 1, one);
        objects().insert(objects().begin(), kMaxItemSlots, other); // that kind is full
        load(1);

        // The last one the table holds is added.
        editRow(c.kind, c.id, c.piece, 1);
        addButton()->click();
        ASSERT_EQ(objects().size(), c.limit + kMaxItemSlots);
        EXPECT_TRUE(prompter.prompts().empty());

        // One more is refused, added or pasted, with the message a save gives.
        const std::vector<ObjectEntry> full = objects();
        const QString refusal =
            QStringLiteral("Errore 104\n\nIl livello 1 ha più di %1 oggetti %2.")
                .arg(c.limit)
                .arg(QString::fromLatin1(c.name));
        QSignalSpy refreshes(panel.get(), &ObjectPanel::refreshRequested);
        editRow(c.kind, c.id, c.piece, 1);
        addButton()->click();
        copyButton()->click();
        ASSERT_EQ(clipboard.Entry, one);
        pasteButton()->click();
        EXPECT_EQ(prompter.take(), (std::vector<test::Prompt>{error(refusal), error(refusal)}));
        EXPECT_EQ(objects(), full);
        EXPECT_EQ(refreshes.count(), 0);

        ScriptDocument overfull = document;
        overfull.Levels[1].Objects.push_back(one);
        try {
            writeScriptPair(overfull);
            ADD_FAILURE() << "a level with too many objects of one kind was saved";
        } catch (const ScriptError& fault) {
            EXPECT_EQ(QStringLiteral("Errore %1\n\n%2")
                          .arg(fault.number())
                          .arg(QString::fromStdString(fault.description(Language::Italian))),
                      refusal);
        }

        // With one of them gone, the copy pastes.
        objects().pop_back();
        show(1);
        pasteButton()->click();
        EXPECT_EQ(objects(), full);
        EXPECT_TRUE(prompter.prompts().empty());
    }
}

// "Modifica" can still give a kind more objects than its table holds; the save refuses
// that level until one of them is changed or removed, and other kinds can still be added.
TEST_F(ObjectPanelTest, AKindOverfilledByAnEditIsRefusedBySaving) {
    objects() = std::vector<ObjectEntry>(kMaxItemSlots, entry(ObjectKind::Puzzle, 1, 0));
    objects().push_back(entry(ObjectKind::Key, 2, 0));
    load(1);
    clickRow(static_cast<int>(kMaxItemSlots));
    choose(combo("cmbType"), static_cast<int>(ObjectKind::Puzzle));
    changeButton()->click();
    ASSERT_EQ(objects().back().Kind, ObjectKind::Puzzle);
    const std::vector<ObjectEntry> made = objects();

    try {
        writeScriptPair(document);
        FAIL() << "a level with 14 Puzzles was saved";
    } catch (const ScriptError& fault) {
        EXPECT_EQ(fault.code(), ScriptErrorCode::TableFull);
        EXPECT_EQ(fault.description(Language::Italian),
                  "Il livello 1 ha più di 13 oggetti Puzzle.");
    }
    EXPECT_EQ(objects(), made);

    editRow(ObjectKind::Key, 3, 0, 0);
    addButton()->click();
    EXPECT_EQ(objects().size(), made.size() + 1);
    EXPECT_TRUE(prompter.prompts().empty());

    // One of them made a Key: the level saves again.
    clickRow(static_cast<int>(kMaxItemSlots));
    choose(combo("cmbType"), static_cast<int>(ObjectKind::Key));
    changeButton()->click();
    EXPECT_NO_THROW(writeScriptPair(document));
}

TEST_F(ObjectPanelTest, AddedObjectsComeBackFromTheSavedFiles) {
    objects() = {entry(ObjectKind::Puzzle, 2, 1)};
    load(1);
    editRow(ObjectKind::KeyCombo, 8, 2, 3);
    typeValues({"8000", "7FFF", "FFFF", "1", "ABC", "0"});
    addButton()->click();
    editRow(ObjectKind::Examine, 3, 0, 4);
    typeValues({"1F4", "0", "2", "0", "3", "ff"});
    addButton()->click();
    editRow(ObjectKind::PickupCombo, 4, 1, 0);
    typeValues({"1", "2", "3", "4", "5", "6"});
    addButton()->click();
    ASSERT_EQ(objects().size(), 4u);

    const ScriptPairBytes saved = writeScriptPair(document);
    const ScriptDocument reread = readScriptPair(saved.script, saved.language);
    // A load groups the list by kind: Puzzle, then the combos, then Examine.
    EXPECT_EQ(reread.Levels[1].Objects,
              (std::vector<ObjectEntry>{
                  entry(ObjectKind::Puzzle, 2, 1),
                  entry(ObjectKind::KeyCombo, 8, 3, 2, {-32768, 32767, -1, 1, 0xABC, 0}),
                  entry(ObjectKind::PickupCombo, 4, 0, 1, {1, 2, 3, 4, 5, 6}),
                  entry(ObjectKind::Examine, 3, 4, 0, {500, 0, 2, 0, 3, 255}),
              }));
}

} // namespace
} // namespace quillmark::objects
