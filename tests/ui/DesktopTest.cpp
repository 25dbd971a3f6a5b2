// The program as a desktop sees it: Qt's own dialogs speak Italian, every number box
// shows its widest value whole in either font the program may use, assistive
// technology finds each window by its role and caption, and Tab follows the reading
// order.

#include "EditorFixture.h"
#include "app/frmEditor.h"
#include "dialogs/frmEx.h"
#include "dialogs/frmOptions.h"
#include "dialogs/frmStrings.h"
#include "support/ScriptedPrompter.h"
#include "ui/NumberBox.h"
#include "ui/ProgramFont.h"

#include <QAccessible>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillmark::test {
namespace {

// The test binary starts like the program (tests/ui/main.cpp), translation included.
TEST(DesktopTest, StandardDialogsSpeakItalian) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Conferma"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Sì"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove(u'&'), QStringLiteral("No"));

    // Qt's own file dialog, as the desktop shows it where it has none of its own.
    QFileDialog dialog(nullptr, QStringLiteral("Apri SCRIPT.DAT"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const auto label = [&](const char* name) {
        auto* found = dialog.findChild<QLabel*>(QString::fromLatin1(name));
        return found == nullptr ? QString() : found->text().remove(u'&');
    };
    EXPECT_EQ(label("lookInLabel"), QStringLiteral("Cerca in:"));
    EXPECT_EQ(label("fileNameLabel"), QStringLiteral("Nome del file:"));
    EXPECT_EQ(label("fileTypeLabel"), QStringLiteral("File di tipo:"));
}

// With the text scrolled, the box would show "147483648" for -2147483648: another
// number. From the first character to the last, the cursor moves by the text's whole
// width only when nothing scrolled.
// (The box works out its scrolling when it paints.)
bool showsWhole(QLineEdit& box, const QString& text) {
    const auto cursorAt = [&box] {
        (void)box.grab();
        return box.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    };
    box.setText(text);
    box.setCursorPosition(0);
    const int start = cursorAt();
    box.end(false);
    const int end = cursorAt();
    return end - start == box.fontMetrics().horizontalAdvance(text);
}

// In the main window and the options dialog as the user sees them, in the program's
// font and in the fallback for systems without Tahoma.
TEST(DesktopTest, EveryNumberBoxShowsItsWidestValueWhole) {
    struct Case {
        std::string box;
        QString widest;
    };
    std::vector<Case> editorCases = {
        {"txtTrack", ui::kWidestByte},        {"txtCamera_6", ui::kWidestByte},
        {"txtResetHUB", ui::kWidestByte},     {"txtUV", ui::kWidestByte},
        {"txtMirrorRoom", ui::kWidestByte},   {"txtMirrorValue", QStringLiteral("FFFFFFFF")},
        {"txtMirrorValue", ui::kWidestHex32},
    };
    const auto numbered = [](const char* prefix, int i) {
        return prefix + std::to_string(i);
    };
    for (int i = 0; i < 6; ++i) {
        editorCases.push_back({numbered("txtCamera_", i), ui::kWidestInt32});
        editorCases.push_back({numbered("txtObj_", i), QStringLiteral("DDDD")});
    }
    for (int i = 0; i < 3; ++i) {
        editorCases.push_back({numbered("txtL_", i), ui::kWidestInt16});
        editorCases.push_back({numbered("txtL_", i + 3), ui::kWidestByte});
        editorCases.push_back({numbered("txtFog_", i), ui::kWidestByte});
    }
    for (int i = 0; i < 4; ++i) {
        editorCases.push_back({numbered("txtLayer1_", i), ui::kWidestByte});
        editorCases.push_back({numbered("txtLayer2_", i), ui::kWidestByte});
    }
    const Case optionsCases[] = {{"txtFrameRate", ui::kWidestInt32}, {"txtSec", ui::kWidestByte}};

    QFont fallback(QStringLiteral("DejaVu Sans"));
    fallback.setPixelSize(10);
    const QFont program = QApplication::font();
    for (const QFont& font : {ui::programFont(), fallback}) {
        SCOPED_TRACE(font.family().toStdString());
        QApplication::setFont(font);
        QTemporaryDir programFolder;
        ScriptedPrompter prompter;
        ScriptHeader header;
        app::frmEditor editor(prompter, programFolder.path());
        dialogs::frmOptions options(header, prompter);
        editor.show();
        options.show();
        const auto check = [](const QWidget& window, const Case& c) {
            SCOPED_TRACE(c.box + " " + c.widest.toStdString());
            auto* box = window.findChild<QLineEdit*>(QString::fromStdString(c.box));
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(showsWhole(*box, c.widest)) << box->width();
        };
        for (const Case& c : editorCases)
            check(editor, c);
        for (const Case& c : optionsCases)
            check(options, c);
    }
    QApplication::setFont(program);
}

TEST(DesktopTest, EachWindowIsFoundByItsRoleAndCaption) {
    QTemporaryDir programFolder;
    ScriptedPrompter prompter;
    ScriptDocument document;
    app::frmEditor editor(prompter, programFolder.path());
    dialogs::frmStrings strings(document.Texts, prompter, &editor);
    dialogs::frmOptions options(document.Header, prompter, &editor);
    dialogs::frmEx extensions(document.Extensions, &editor);
    struct Case {
        QWidget* window;
        QAccessible::Role role;
        QString name;
    };
    const Case cases[] = {
        {&editor, QAccessible::Window, QStringLiteral("Quillmark")},
        {&strings, QAccessible::Dialog, QStringLiteral("Modifica stringhe")},
        {&options, QAccessible::Dialog, QStringLiteral("Impostazioni principali")},
        {&extensions, QAccessible::Dialog, QStringLiteral("Estensioni")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        c.window->show();
        QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(c.window);
        ASSERT_NE(seen, nullptr);
        EXPECT_EQ(seen->role(), c.role);
        EXPECT_EQ(seen->text(QAccessible::Name), c.name);
        EXPECT_EQ(c.window->windowTitle(), c.name);
    }
}

class TabOrderTest : public EditorFixture {};

// With a pair loaded (every control enabled that a pair enables), Tab from the level
// list visits the controls as the window reads, and comes back round.
TEST_F(TabOrderTest, TabFollowsTheReadingOrder) {
    load(writeSmallPair());
    clickRow("lstLevels", 1);
    click("Command5"); // an object, copied, so that every object command is on
    click("Command17");
    ASSERT_TRUE(prompter.take().empty());
    const QStringList expected = {
        "lstLevels", "cmdAddLevel", "cmdLevelDelete", "lstFileNames", "Command1", "Command2",
        "Command16",
        // the level panel: top rows, the column of options, the column beside it
        "cmbFN", "txtTrack", "cmbName", "txtCamera_0", "txtCamera_1", "txtCamera_2", "txtCamera_3",
        "txtCamera_4", "txtCamera_5", "txtCamera_6", "chkHorizon", "chkCol", "chkTrain", "chkTimer",
        "chkY", "chkLight", "chkHorus", "chkPulse", "check1", "txtResetHUB", "chkMirror",
        "txtMirrorRoom", "txtMirrorValue", "Command10", "chkUV", "txtUV", "cmbLegend", "chkFog",
        "txtFog_0", "txtFog_1", "txtFog_2",
        // the sky rows
        "chkLayer1", "txtLayer1_0", "txtLayer1_1", "txtLayer1_2", "txtLayer1_3", "chkLayer2",
        "txtLayer2_0", "txtLayer2_1", "txtLayer2_2", "txtLayer2_3", "chkLens", "txtL_0", "txtL_1",
        "txtL_2", "txtL_3", "txtL_4", "txtL_5",
        // "Filmati", "Oggetti" (the combo piece list is off for a plain kind)
        "cmbCut", "cmbFMV", "lstCuts", "Command3", "Command4", "lstObj", "cmbType", "cmbID",
        "cmbString", "txtObj_0", "txtObj_1", "txtObj_2", "txtObj_3", "txtObj_4", "txtObj_5",
        "Command5", "Command12", "Command14", "Command17", "Command18",
        // the bottom row
        "Command7", "Command15", "Check2", "Command6", "Command13", "Command11", "cmdExportText",
        "cmdHelp", "Command8",
        // and round again
        "lstLevels"};
    QApplication::setActiveWindow(window.get());
    list("lstLevels")->setFocus(Qt::TabFocusReason);
    QStringList visited;
    for (int press = 0; press < expected.size(); ++press) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        visited << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    EXPECT_EQ(visited.join(u' ').toStdString(), expected.join(u' ').toStdString());
}

} // namespace
} // namespace quillmark::test
