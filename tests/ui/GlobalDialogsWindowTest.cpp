// The main window's buttons "Modifica stringhe", "Opzioni principali" and "Estensioni":
// each opens its dialog on the loaded pair; the string editor's "OK" refreshes the lists.

#include "DialogTesting.h"
#include "EditorFixture.h"
#include "dialogs/frmEx.h"
#include "dialogs/frmOptions.h"
#include "dialogs/frmStrings.h"
#include "script/ScriptIo.h"
#include "support/WidgetActions.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <functional>
#include <span>

namespace quillmark::test {
namespace {

using namespace std::string_literals;

// Each test starts from the loaded small pair, opens a dialog through its button in the main
// window and drives it from a callback while it is open. Once the dialog has closed, the test
// compares the document, which the dialogs edit, with the main window's lists, which are a
// separate copy of the strings. The two can differ: "Applica" writes to the document at once,
// while the lists are refilled only after "OK".
class GlobalDialogsWindowTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        load(writeSmallPair());
        // A fatal failure in SetUp keeps the test body from running, so no test works on a pair
        // that failed to load.
        ASSERT_TRUE(loadMessages.empty());
    }

    template <typename Dialog>
    void whileOpen(const char* button, const std::function<void(Dialog&)>& drive) {
        // The test:: qualifier is needed: inside the class the plain name finds this member, which
        // hides the free function. The callback has to end by closing the dialog, as the call
        // returns only afterwards.
        EXPECT_TRUE(test::whileOpen<Dialog>(find<QAbstractButton>(button), drive)) << button;
    }

    // In the string editor: choose a string, type a new text, "Applica".
    static void applyString(QDialog& dialog, int row, const QString& text) {
        auto* list = control<QListWidget>(dialog, "lstStrings");
        // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to
        // the list widget itself.
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        auto* box = control<QPlainTextEdit>(dialog, "txtString");
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        typeCharacters(box, text);
        // "Command1" is "Applica" in this dialog and leaves it open; the caller still has to close
        // it.
        control<QAbstractButton>(dialog, "Command1")->click();
    }

    static void replaceText(QLineEdit* box, const QString& text) {
        // Selecting and deleting first makes an empty text work too: typing nothing over a
        // selection would leave the old content.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        typeCharacters(box, text);
    }

    // The texts every string list of the main window shows for string `index`.
    QStringList shownEverywhere(int index) const {
        // The legend combo starts with "Nessuna", which shifts its strings by one: string 2 is row
        // 2 in the other combos and row 3 here.
        return {combo("cmbName")->itemText(index), combo("cmbLegend")->itemText(index + 1),
                combo("cmbString")->itemText(index)};
    }
};

TEST_F(GlobalDialogsWindowTest, ApplyThenOkShowsTheNewNameInEveryListAndSelectsTheTitle) {
    // Starting on level 2 makes the later jump to row 0 visible.
    clickRow("lstLevels", 2);
    whileOpen<dialogs::frmStrings>("Command6", [](dialogs::frmStrings& dialog) {
        // The editor opens on string 0, not on the name of the level selected in the main window.
        EXPECT_EQ(control<QPlainTextEdit>(dialog, "txtString")->toPlainText(),
                  QStringLiteral("Quillmark"));
        applyString(dialog, 2, QStringLiteral("Tempio sommerso"));
        control<QAbstractButton>(dialog, "Command2")->click();
    });
    EXPECT_EQ(window->document().Texts.Strings[2], "Tempio sommerso\0"s);
    // Row 0 keeps its fixed caption instead of a string from the table, so renaming string 0 would
    // not show there.
    EXPECT_EQ(entries(list("lstLevels")),
              (QStringList{QStringLiteral("Titoli di testa"), QStringLiteral("Città perduta"),
                           QStringLiteral("Tempio sommerso")}));
    EXPECT_EQ(shownEverywhere(2), QStringList(3, QStringLiteral("Tempio sommerso")));
    EXPECT_EQ(combo("cmbLegend")->itemText(0), QStringLiteral("Nessuna"));
    // Five strings plus "Nessuna"; refilling must replace the old entries, not append to them.
    EXPECT_EQ(combo("cmbLegend")->count(), 6);
    // The title level is selected and shown.
    EXPECT_EQ(list("lstLevels")->currentRow(), 0);
    EXPECT_EQ(combo("cmbName")->currentIndex(), -1); // the title has no name
    EXPECT_EQ(combo("cmbLegend")->currentIndex(), 0);
}

TEST_F(GlobalDialogsWindowTest, ApplyThenCancelChangesTheDocumentButNotTheLists) {
    clickRow("lstLevels", 1);
    whileOpen<dialogs::frmStrings>("Command6", [](dialogs::frmStrings& dialog) {
        applyString(dialog, 1, QStringLiteral("Città sommersa"));
        control<QAbstractButton>(dialog, "Command3")->click();
    });
    // The accented letter is stored as the single byte E0. The space after the escape also ends
    // it, since a hex escape takes in every hex digit that follows.
    EXPECT_EQ(window->document().Texts.Strings[1], "Citt\xE0 sommersa\0"s);
    EXPECT_EQ(list("lstLevels")->item(1)->text(), QStringLiteral("Città perduta"));
    EXPECT_EQ(shownEverywhere(1), QStringList(3, QStringLiteral("Città perduta")));
    // Closing with "Command3" leaves the old texts in the lists but still moves the selection from
    // level 1 to the title.
    EXPECT_EQ(list("lstLevels")->currentRow(), 0);

    // The change is saved by the next "Salva".
    const QString script = QDir(work.path()).filePath(QStringLiteral("OUT.DAT"));
    const QString language = QDir(work.path()).filePath(QStringLiteral("OUT_ENGLISH.DAT"));
    ASSERT_EQ(save(script, language).size(), 1u);
    // Both byte arrays are named locals because the spans below only point into them and must not
    // outlive them.
    const QByteArray scriptBytes = readBytes(script);
    const QByteArray languageBytes = readBytes(language);
    const ScriptDocument saved =
        readScriptPair(std::span(reinterpret_cast<const std::uint8_t*>(scriptBytes.constData()),
                                 static_cast<std::size_t>(scriptBytes.size())),
                       std::span(reinterpret_cast<const std::uint8_t*>(languageBytes.constData()),
                                 static_cast<std::size_t>(languageBytes.size())));
    EXPECT_EQ(saved.Texts.Strings[1], "Citt\xE0 sommersa\0"s);
}

TEST_F(GlobalDialogsWindowTest, OkWithoutApplyChangesNothing) {
    const std::vector<Text> before = window->document().Texts.Strings;
    whileOpen<dialogs::frmStrings>("Command6", [](dialogs::frmStrings& dialog) {
        auto* box = control<QPlainTextEdit>(dialog, "txtString");
        box->selectAll();
        // Typing replaces the selected text in the box alone. "OK" without "Applica" does not
        // store it, so nothing reaches the document.
        typeCharacters(box, QStringLiteral("Mai applicato"));
        control<QAbstractButton>(dialog, "Command2")->click();
    });
    EXPECT_EQ(window->document().Texts.Strings, before);
    EXPECT_EQ(shownEverywhere(0), QStringList(3, QStringLiteral("Quillmark")));
}

TEST_F(GlobalDialogsWindowTest, OptionsAndExtensionsEditTheLoadedPair) {
    whileOpen<dialogs::frmOptions>("Command11", [](dialogs::frmOptions& dialog) {
        EXPECT_EQ(control<QLineEdit>(dialog, "txtFrameRate")->text(), QStringLiteral("18000"));
        // The number in a check box's name is not its bit: box 2 sets 0x0002, not 0x0004.
        control<QCheckBox>(dialog, "chkFlags_2")->click();
        replaceText(control<QLineEdit>(dialog, "txtFrameRate"), QStringLiteral("600"));
        control<QAbstractButton>(dialog, "Command2")->click();
    });
    EXPECT_EQ(window->document().Header.Flags, 0x0002);
    EXPECT_EQ(window->document().Header.FrameRate, 600);

    whileOpen<dialogs::frmEx>("Command13", [](dialogs::frmEx& dialog) {
        EXPECT_EQ(control<QLineEdit>(dialog, "txtExtensions_3")->text(), QStringLiteral("TR4"));
        replaceText(control<QLineEdit>(dialog, "txtExtensions_1"), QStringLiteral("tr"));
        // "Command1" confirms here, while in the options dialog it is "Command2" that does; the
        // other one cancels in each.
        control<QAbstractButton>(dialog, "Command1")->click();
    });
    // The typed text becomes five bytes: a dot, the letters t and r, a closing zero, and a space
    // filling the remaining place.
    EXPECT_EQ(window->document().Extensions.PSXFMV, (Extension{0x2E, 0x74, 0x72, 0x00, 0x20}));

    // "Annulla" leaves both as they are.
    whileOpen<dialogs::frmOptions>("Command11", [](dialogs::frmOptions& dialog) {
        // Both cancelled dialogs are really edited first. The values expected at the end are those
        // confirmed above, so this part depends on running after them.
        control<QCheckBox>(dialog, "chkFlags_0")->click();
        control<QAbstractButton>(dialog, "Command1")->click();
    });
    whileOpen<dialogs::frmEx>("Command13", [](dialogs::frmEx& dialog) {
        replaceText(control<QLineEdit>(dialog, "txtExtensions_1"), QStringLiteral("zz"));
        control<QAbstractButton>(dialog, "Command2")->click();
    });
    EXPECT_EQ(window->document().Header.Flags, 0x0002);
    EXPECT_EQ(window->document().Extensions.PSXFMV, (Extension{0x2E, 0x74, 0x72, 0x00, 0x20}));
}

} // namespace
} // namespace quillmark::test
