// The program as a desktop sees it: Qt's own dialogs speak Italian, and every number
// box shows its widest value whole in either font the program may use.

#include "app/frmEditor.h"
#include "dialogs/frmOptions.h"
#include "support/ScriptedPrompter.h"
#include "ui/NumberBox.h"
#include "ui/ProgramFont.h"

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

} // namespace
} // namespace quillmark::test
