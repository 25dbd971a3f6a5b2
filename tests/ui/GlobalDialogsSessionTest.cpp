// A whole edit session through the three global dialogs, saved and read back.

#include "DialogTesting.h"
#include "dialogs/frmEx.h"
#include "dialogs/frmOptions.h"
#include "dialogs/frmStrings.h"
#include "script/ScriptIo.h"
#include "support/ScriptedPrompter.h"
#include "support/TestPairs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <span>

namespace quillmark::test {
namespace {

using namespace std::string_literals;

std::span<const std::uint8_t> span(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

// A pair as "Carica" finds it: written to bytes and read back.
ScriptDocument loadedSmallPair() {
    ScriptDocument document = smallDocument();
    const ScriptPairBytes bytes = writeScriptPair(document);
    return readScriptPair(bytes.script, bytes.language);
}

void replaceText(QWidget* box, const QString& text) {
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        plain->selectAll();
    else if (auto* line = qobject_cast<QLineEdit*>(box))
        line->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    typeCharacters(box, text);
}

void clickRow(QListWidget* list, int row) {
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

TEST(GlobalDialogsSessionTest, EveryChangeIsSavedAndReadBack) {
    ScriptDocument document = loadedSmallPair();
    ASSERT_EQ(document.Texts.Strings[2], "Tempio\0"s);
    ScriptedPrompter prompter;

    // Strings: rename level 2 ("Tempio") and add "ò" to the legend.
    {
        dialogs::frmStrings dialog(document.Texts, prompter);
        dialog.show();
        auto* list = control<QListWidget>(dialog, "lstStrings");
        auto* box = control<QPlainTextEdit>(dialog, "txtString");
        clickRow(list, 2);
        replaceText(box, QStringLiteral("Tempio sommerso"));
        control<QPushButton>(dialog, "Command1")->click();
        clickRow(list, 4);
        control<QPushButton>(dialog, "Command7")->click();
        control<QPushButton>(dialog, "Command1")->click();
        control<QPushButton>(dialog, "Command2")->click();
    }
    // Options: "Mostra titoli di testa" on, new frame rate and security.
    {
        dialogs::frmOptions dialog(document.Header, prompter);
        dialog.show();
        control<QCheckBox>(dialog, "chkFlags_1")->click();
        replaceText(control<QLineEdit>(dialog, "txtFrameRate"), QStringLiteral("9000"));
        replaceText(control<QLineEdit>(dialog, "txtSec"), QStringLiteral("17"));
        control<QPushButton>(dialog, "Command2")->click();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    // Extensions: PSX FMV "tr", PC cutscenes emptied.
    {
        dialogs::frmEx dialog(document.Extensions);
        dialog.show();
        replaceText(control<QLineEdit>(dialog, "txtExtensions_1"), QStringLiteral("tr"));
        replaceText(control<QLineEdit>(dialog, "txtExtensions_5"), QString());
        control<QPushButton>(dialog, "Command1")->click();
    }

    const ScriptPairBytes saved = writeScriptPair(document);
    const ScriptDocument reread = readScriptPair(saved.script, saved.language);

    EXPECT_EQ(reread.Texts.Strings,
              (std::vector<Text>{"Quillmark\0"s, "Citt\xE0 perduta\0"s, "Tempio sommerso\0"s,
                                 "Chiave d\x92oro\0"s, "Leggenda\x95\0"s}));
    EXPECT_EQ(reread.Header.Flags, 0x0004);
    EXPECT_EQ(reread.Header.FrameRate, 9000);
    EXPECT_EQ(reread.Header.Security, 17);
    const Extension tr = {0x2E, 0x74, 0x72, 0x00, 0x20};
    const Extension empty = {0x2E, 0x00, 0x20, 0x20, 0x20};
    EXPECT_EQ(reread.Extensions.PSXFMV, tr);
    EXPECT_EQ(reread.Extensions.PCCut, empty);
    EXPECT_EQ(reread.Extensions.PCLevel, (Extension{'.', 'T', 'R', '4', 0}));

    // The language file holds the new bytes, each stored XOR 0xA5 as the format wants.
    std::vector<std::uint8_t> legend;
    for (const char c : "Leggenda\x95"s)
        legend.push_back(static_cast<std::uint8_t>(static_cast<unsigned char>(c) ^ 0xA5));
    legend.push_back(0);
    EXPECT_NE(
        std::search(saved.language.begin(), saved.language.end(), legend.begin(), legend.end()),
        saved.language.end());
    // The levels still name their strings by the same indices.
    EXPECT_EQ(reread.Levels[2].Info.StringID, 2);
    EXPECT_EQ(reread.Levels[2].Legend, 4);
}

// Every string of the real language files goes through the edit box and "Applica"
// unchanged: tabs, line feeds, control codes and the undefined codes of the code page.
TEST(GlobalDialogsSessionTest, RealStringsApplyUnchanged) {
    const auto pairs = realPairs();
    if (pairs.empty())
        GTEST_SKIP() << "no real script pairs beside the repository";
    for (const PairFiles& pair : pairs) {
        SCOPED_TRACE(pair.language.toStdString());
        const QByteArray script = readBytes(pair.script);
        const QByteArray language = readBytes(pair.language);
        ScriptDocument document = readScriptPair(span(script), span(language));
        const std::vector<Text> loaded = document.Texts.Strings;
        ScriptedPrompter prompter;
        dialogs::frmStrings dialog(document.Texts, prompter);
        dialog.show();
        auto* list = control<QListWidget>(dialog, "lstStrings");
        // Strings of printable ASCII alone have nothing to lose; the others are applied.
        const auto plain = [](const Text& string) {
            return std::all_of(string.begin(), string.end(),
                               [](char c) { return c == 0 || (c >= 0x20 && c < 0x7F); });
        };
        for (int row = 0; row < list->count(); ++row) {
            if (plain(loaded[static_cast<std::size_t>(row)]))
                continue;
            list->setCurrentRow(row);
            control<QPushButton>(dialog, "Command1")->click();
        }
        EXPECT_EQ(document.Texts.Strings, loaded);
    }
}

} // namespace
} // namespace quillmark::test
