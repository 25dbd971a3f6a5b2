// The main options "Impostazioni principali", driven through their own widgets.

#include "DialogTesting.h"
#include "dialogs/frmOptions.h"
#include "support/LocaleScope.h"
#include "support/ScriptedPrompter.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <array>
#include <gtest/gtest.h>
#include <memory>

namespace quillmark::test {
namespace {

// Drives the options dialog by clicking and typing into widgets found by object name, then
// compares the header, the dialog's result and the prompts. The fixture owns the header that the
// dialog edits in place, so a test prepares its fields first and calls open() afterwards.
// "Command2" accepts the entries and "Command1" abandons them; a refused entry sends one error
// prompt to the scripted prompter and leaves the dialog showing. Tests that loop over cases call
// SetUp() and open() again to start each one from a fresh header and a new dialog.
const QString kFrameRateMessage = QStringLiteral("Il framerate deve essere un numero");
const QString kFrameRateRangeMessage =
    QStringLiteral("Il framerate deve essere un numero nell'intervallo -2147483648...2147483647");
// Security has this one message for both kinds of refusal, an empty box and 256 alike, while the
// frame rate tells "not a number" from "out of range".
const QString kSecurityMessage =
    QStringLiteral("Security deve essere un numero nell'intervallo 0...255");

class OptionsDialogTest : public ::testing::Test {
protected:
    // Also called by hand inside loops, so it must reset every field the tests change. The values
    // are told apart easily: 0x0089 mixes bits with a box (0x0008, 0x0001) and one without
    // (0x0080).
    void SetUp() override {
        header = ScriptHeader{};
        header.Flags = 0x0089;
        header.FrameRate = 18000;
        header.Security = 0x55;
    }

    void open() {
        // A second call replaces the previous dialog. The boxes take their contents from the
        // header here, so a change to the header must come before this call.
        dialog = std::make_unique<dialogs::frmOptions>(header, prompter);
        dialog->show();
    }

    // The index runs from 0 to 3 and against the bit order: chkFlags_0 stands for 0x0008,
    // chkFlags_3 for 0x0001.
    QCheckBox* flag(int index) const {
        const QByteArray name = "chkFlags_" + QByteArray::number(index);
        return control<QCheckBox>(*dialog, name.constData());
    }
    QLineEdit* box(const char* name) const { return control<QLineEdit>(*dialog, name); }
    void click(const char* name) const { control<QPushButton>(*dialog, name)->click(); }

    // Replaces the whole text through key events, so the box's filter on keys applies as it does
    // for a user. The Delete key is needed for an empty `text`: with nothing typed over the
    // selection, the old value would stay.
    void type(const char* name, const QString& text) const {
        box(name)->selectAll();
        QTest::keyClick(box(name), Qt::Key_Delete);
        typeCharacters(box(name), text);
    }

    // The number as the user's locale writes it ("2.5" becomes "2,5" in Italian).
    static QString local(const char* number) {
        QString text = QString::fromLatin1(number);
        // Reads the default locale at the time of the call, so a LocaleScope must already be in
        // force.
        text.replace(u'.', QLocale().decimalPoint());
        return text;
    }

    ScriptHeader header;
    ScriptedPrompter prompter;
    // Declared last so that it is destroyed first, while the header and prompter it was given
    // still exist.
    std::unique_ptr<dialogs::frmOptions> dialog;
};

// Each test runs under the C locale and under Italian, whose decimal separator is ",".
const std::array<QLocale, 2> kLocales = {QLocale::c(), QLocale(QLocale::Italian, QLocale::Italy)};

TEST_F(OptionsDialogTest, OpensWithTheBoxesOfTheSetBitsAndBothValues) {
    open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Impostazioni principali"));
    const std::array<const char*, 4> captions = {"Scegli livello", "Mostra titoli di testa",
                                                 "Abilita caricamento/salvataggio", "Abilita DOZY"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(flag(i)->text(), QString::fromUtf8(captions[static_cast<std::size_t>(i)]));
    // 0x0089: 0x0008 "Scegli livello" and 0x0001 "Abilita DOZY"; 0x0080 has no box.
    EXPECT_TRUE(flag(0)->isChecked());
    EXPECT_FALSE(flag(1)->isChecked());
    EXPECT_FALSE(flag(2)->isChecked());
    EXPECT_TRUE(flag(3)->isChecked());
    EXPECT_EQ(box("txtFrameRate")->text(), QStringLiteral("18000"));
    // 0x55 is shown in decimal: 5 * 16 + 5 = 85.
    EXPECT_EQ(box("txtSec")->text(), QStringLiteral("85"));
}

TEST_F(OptionsDialogTest, OkKeepsTheBitsWithoutABoxAndCancelKeepsEverything) {
    open();
    click("Command2");
    EXPECT_EQ(header.Flags, 0x0089); // 0x0080, the demo-disc mark, has no box
    EXPECT_EQ(dialog->result(), QDialog::Accepted);

    // The window's own close and the cancel button must end alike, as Rejected with nothing
    // stored.
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        SetUp();
        open();
        // All three fields are edited, so a store of any one of them would show below.
        flag(1)->click();
        type("txtFrameRate", QStringLiteral("7"));
        type("txtSec", QStringLiteral("9"));
        if (closeBox)
            dialog->close();
        else
            click("Command1");
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_EQ(header.Flags, 0x0089);
        EXPECT_EQ(header.FrameRate, 18000);
        EXPECT_EQ(header.Security, 0x55);
    }
}

TEST_F(OptionsDialogTest, TheBoxesSetTheirFourBitsAndLeaveTheOthers) {
    struct Case {
        std::int16_t loaded;
        std::array<bool, 4> checked; // chkFlags_0 .. chkFlags_3
        std::int16_t flags;
    };
    // The field is a signed 16-bit one, so 0xFFF0 is held as -16; the cases with it check that the
    // sign bit and the other high bits survive. In the last case 0x808A has boxes 0 and 2 set (8 +
    // 2); asking for 1 and 3 instead gives 4 + 1, hence 0x8085.
    const auto high = static_cast<std::int16_t>(0xFFF0);
    for (const Case& c : {Case{0x0000, {false, false, false, false}, 0x0000},
                          Case{0x0000, {true, false, false, false}, 0x0008},
                          Case{0x0000, {false, true, false, false}, 0x0004},
                          Case{0x0000, {false, false, true, false}, 0x0002},
                          Case{0x0000, {false, false, false, true}, 0x0001},
                          Case{0x000F, {false, false, false, false}, 0x0000},
                          Case{high, {false, false, false, false}, high},
                          Case{high, {true, true, true, true}, static_cast<std::int16_t>(0xFFFF)},
                          Case{static_cast<std::int16_t>(0x808A),
                               {false, true, false, true},
                               static_cast<std::int16_t>(0x8085)}}) {
        SCOPED_TRACE(c.flags);
        SetUp();
        header.Flags = c.loaded;
        open();
        // A click toggles, so only the boxes that differ from the wanted state are clicked.
        for (int i = 0; i < 4; ++i)
            if (flag(i)->isChecked() != c.checked[static_cast<std::size_t>(i)])
                flag(i)->click();
        click("Command2");
        EXPECT_EQ(header.Flags, c.flags);
    }
}

// The box takes no key that cannot lead to a number of its field (a letter, a minus
// sign), so "-1" is typed as 1 and "abc" as nothing.
TEST_F(OptionsDialogTest, SecurityIsAWholeNumberFrom0To255) {
    struct Case {
        const char* typed;
        const char* held; // what the box holds once typed into
        int stored;       // -1: refused
    };
    for (const QLocale& locale : kLocales) {
        // Set before the dialog is built and before local() is called, so that both work with the
        // same decimal separator.
        const LocaleScope scope(locale);
        // The range is checked on the rounded value: 254.6 becomes 255 and is stored, while 255.5
        // becomes 256 and is refused. "1e" stays in the box because a digit could still follow,
        // but it is no number when accepted.
        for (const Case c :
             {Case{"255", "255", 255}, Case{"256", "256", -1}, Case{"-1", "1", 1},
              Case{"254.6", "254.6", 255}, Case{"0", "0", 0}, Case{" 12 ", " 12 ", 12},
              Case{"-0.4", "0.4", 0}, Case{"255.5", "255.5", -1}, Case{"", "", -1},
              Case{"abc", "", -1}, Case{"1e2", "1e2", 100}, Case{"1e", "1e", -1}}) {
            SCOPED_TRACE(locale.name().toStdString() + " " + c.typed);
            SetUp();
            open();
            type("txtSec", local(c.typed));
            EXPECT_EQ(box("txtSec")->text(), local(c.held));
            click("Command2");
            if (c.stored < 0) {
                // Exactly one prompt is expected, and the rejected text stays in the box for the
                // user to correct.
                EXPECT_EQ(prompter.take(), std::vector<Prompt>{error(kSecurityMessage)});
                EXPECT_EQ(header.Security, 0x55);
                EXPECT_EQ(header.Flags, 0x0089);
                EXPECT_TRUE(dialog->isVisible());
                EXPECT_EQ(box("txtSec")->text(), local(c.held));
            } else {
                EXPECT_EQ(header.Security, c.stored);
                EXPECT_FALSE(dialog->isVisible());
            }
        }
    }
}

// A half goes to the even side, whatever the sign: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
// Anything past the half rounds as usual, so 2.51 gives 3.
TEST_F(OptionsDialogTest, FrameRateRoundsHalvesToTheEvenNeighbour) {
    struct Case {
        const char* typed;
        std::int32_t stored;
    };
    for (const QLocale& locale : kLocales) {
        const LocaleScope scope(locale);
        // The lowest value is written as -2147483647 - 1 because 2147483648 does not fit an int
        // before the minus is applied. 2147483647.4 is accepted since it rounds down into range.
        for (const Case c :
             {Case{"2.5", 2}, Case{"3.5", 4}, Case{"-2.5", -2}, Case{"2.51", 3}, Case{"-7", -7},
              Case{"+40", 40}, Case{"1.5e1", 15}, Case{"2147483647", 2147483647},
              Case{"-2147483648", -2147483647 - 1}, Case{"2147483647.4", 2147483647}}) {
            SCOPED_TRACE(locale.name().toStdString() + " " + c.typed);
            SetUp();
            open();
            type("txtFrameRate", local(c.typed));
            click("Command2");
            EXPECT_EQ(header.FrameRate, c.stored);
            EXPECT_FALSE(dialog->isVisible());
        }
    }
}

// A frame rate that is not a number, or one beyond the 32 bits of its field, is
// refused with its message, and nothing changes. The box takes no key that cannot lead
// to a number: letters, and the words a locale reads ("nan", "inf"), never get in.
TEST_F(OptionsDialogTest, AFrameRateThatCannotBeStoredChangesNothing) {
    struct Case {
        const char* typed;
        const char* held; // what the box holds once typed into
        QString message;
    };
    // Refused keys are dropped one by one and the rest is kept: "-Infinity" leaves "-".
    // 2147483647.5 rounds to the even 2147483648, one past the limit, so it gets the range
    // message.
    const Case cases[] = {
        {"abc", "", kFrameRateMessage},
        {"", "", kFrameRateMessage},
        {"1e", "1e", kFrameRateMessage},
        {"-", "-", kFrameRateMessage},
        {"nan", "", kFrameRateMessage},
        {"inf", "", kFrameRateMessage},
        {"-Infinity", "-", kFrameRateMessage},
        {" +INF ", " +", kFrameRateMessage},
        {"2147483648", "2147483648", kFrameRateRangeMessage},
        {"-2147483649", "-2147483649", kFrameRateRangeMessage},
        {"2147483647.5", "2147483647.5", kFrameRateRangeMessage},
        {"1e20", "1e20", kFrameRateRangeMessage},
        {"-1e300", "-1e300", kFrameRateRangeMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        SetUp();
        open();
        // This click and the valid Security of 7 below would both be stored if the dialog went on
        // after refusing the frame rate.
        flag(1)->click();
        type("txtFrameRate", QString::fromLatin1(c.typed));
        EXPECT_EQ(box("txtFrameRate")->text(), QString::fromLatin1(c.held));
        type("txtSec", QStringLiteral("7"));
        click("Command2");
        EXPECT_EQ(prompter.take(), std::vector<Prompt>{error(c.message)});
        EXPECT_EQ(header.FrameRate, 18000);
        EXPECT_EQ(header.Security, 0x55);
        EXPECT_EQ(header.Flags, 0x0089);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(box("txtFrameRate")->text(), QString::fromLatin1(c.held));
    }
}

// Fixes the order of the store: frame rate, then Security, then the flags. A refusal stops it
// there, so the 30 is already in the header while the clicked box has not reached Flags.
TEST_F(OptionsDialogTest, TheFrameRateIsStoredBeforeTheSecurityIsRefused) {
    open();
    flag(1)->click();
    type("txtFrameRate", QStringLiteral("30"));
    // The letters never get in, so the box is empty when accepted.
    type("txtSec", QStringLiteral("abc"));
    click("Command2");
    EXPECT_EQ(prompter.take(), std::vector<Prompt>{error(kSecurityMessage)});
    EXPECT_EQ(header.FrameRate, 30);
    EXPECT_EQ(header.Security, 0x55);
    EXPECT_EQ(header.Flags, 0x0089);
    // "Annulla" does not take the frame rate back.
    click("Command1");
    EXPECT_EQ(header.FrameRate, 30);
    EXPECT_EQ(header.Flags, 0x0089);
}

// The same dialog is used for both attempts, since a refusal leaves it open. 200 also shows that
// values above 127 keep their sign positive.
TEST_F(OptionsDialogTest, ARefusedEntryCanBeCorrected) {
    open();
    type("txtSec", QStringLiteral("300"));
    click("Command2");
    EXPECT_EQ(prompter.take(), std::vector<Prompt>{error(kSecurityMessage)});
    type("txtSec", QStringLiteral("200"));
    click("Command2");
    EXPECT_EQ(header.Security, 200);
    EXPECT_EQ(header.Flags, 0x0089);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

// Takes both fields to an end of their range and back: shown as text, then parsed again on
// accepting without an edit, they must come out unchanged.
TEST_F(OptionsDialogTest, ANegativeFrameRateShowsWithItsSign) {
    header.FrameRate = -2147483647 - 1;
    header.Security = 255;
    open();
    EXPECT_EQ(box("txtFrameRate")->text(), QStringLiteral("-2147483648"));
    EXPECT_EQ(box("txtSec")->text(), QStringLiteral("255"));
    click("Command2");
    EXPECT_EQ(header.FrameRate, -2147483647 - 1);
    EXPECT_EQ(header.Security, 255);
}

} // namespace
} // namespace quillmark::test
