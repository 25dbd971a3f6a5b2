// The number boxes: what each lets the user type, and what it shows once left.

#include "DialogTesting.h"
#include "EditorFixture.h"
#include "dialogs/frmOptions.h"
#include "support/LocaleScope.h"
#include "support/WidgetActions.h"
#include "ui/NumberValidator.h"

#include <QApplication>
#include <QLineEdit>

namespace quillmark::test {
namespace {

// Invalid: no typing after it can make a number of the field, so the key (or the paste)
// that makes it is refused. Intermediate: typing more can. Acceptable: a number, which
// the field's rule reads (and clamps to the field's range).
TEST(NumberValidator, RefusesWhatNoTypingCanMakeANumberOfTheField) {
    constexpr auto I = QValidator::Invalid;
    constexpr auto M = QValidator::Intermediate;
    constexpr auto A = QValidator::Acceptable;
    struct Case {
        const char* field;
        const ui::NumberField& rule;
        const char* text;
        QValidator::State state;
    };
    const QLocale c = QLocale::c();
    const Case cases[] = {
        // A byte, by the leading-number rule: no sign, no letter but an exponent or "&H".
        {"byte", ui::kByteField, "", M},
        {"byte", ui::kByteField, "0", A},
        {"byte", ui::kByteField, "999", A},
        {"byte", ui::kByteField, "70000", A},
        {"byte", ui::kByteField, "3.5", A},
        {"byte", ui::kByteField, "1e2", A},
        {"byte", ui::kByteField, "&H1F", A},
        {"byte", ui::kByteField, " 7 ", A},
        {"byte", ui::kByteField, "+5", A},
        {"byte", ui::kByteField, "+", M},
        {"byte", ui::kByteField, ".", M},
        {"byte", ui::kByteField, "1e", M},
        {"byte", ui::kByteField, "1e-", M},
        {"byte", ui::kByteField, "&", M},
        {"byte", ui::kByteField, "&H", M},
        {"byte", ui::kByteField, "-", I},
        {"byte", ui::kByteField, "-5", I},
        {"byte", ui::kByteField, " -5", I},
        {"byte", ui::kByteField, "abc", I},
        {"byte", ui::kByteField, "12a", I},
        {"byte", ui::kByteField, "1,5", I},
        {"byte", ui::kByteField, "&HG", I},
        {"byte", ui::kByteField, "1.2.3", I},
        {"byte", ui::kByteField, "nan", I},
        // Signed fields take a minus sign, in front.
        {"int16", ui::kInt16Field, "-", M},
        {"int16", ui::kInt16Field, "-5", A},
        {"int16", ui::kInt16Field, "-40000", A},
        {"int16", ui::kInt16Field, "--5", I},
        {"int16", ui::kInt16Field, "5-", I},
        {"int32", ui::kInt32Field, "4294967296", A},
        {"int32", ui::kInt32Field, "-2147483649", A},
        {"int32", ui::kInt32Field, "x", I},
        // The mirror value: hexadecimal digits and blanks.
        {"hex32", ui::kHex32Field, "", M},
        {"hex32", ui::kHex32Field, "FF 00", A},
        {"hex32", ui::kHex32Field, "123456789", A},
        {"hex32", ui::kHex32Field, "ff z", I},
        {"hex32", ui::kHex32Field, "-1", I},
        // An object's value: one to four hexadecimal digits.
        {"word", ui::kHexWordField, "", M},
        {"word", ui::kHexWordField, "7fff", A},
        {"word", ui::kHexWordField, "FFFF", A},
        {"word", ui::kHexWordField, "12345", I},
        {"word", ui::kHexWordField, " 1", I},
        {"word", ui::kHexWordField, "G", I},
        // The main options, read in the locale (here the C locale's).
        {"frame rate", ui::kNumericInt32Field, "2.5", A},
        {"frame rate", ui::kNumericInt32Field, "-7", A},
        {"frame rate", ui::kNumericInt32Field, "-", M},
        {"frame rate", ui::kNumericInt32Field, "1e", M},
        {"frame rate", ui::kNumericInt32Field, "1e20", A},
        {"frame rate", ui::kNumericInt32Field, "abc", I},
        {"frame rate", ui::kNumericInt32Field, "12abc", I},
        {"frame rate", ui::kNumericInt32Field, "inf", I},
        {"frame rate", ui::kNumericInt32Field, "1e400", I},
        {"security", ui::kNumericByteField, "256", A},
        {"security", ui::kNumericByteField, "254.6", A},
        {"security", ui::kNumericByteField, "-1", I},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.field) + " \"" + k.text + "\"");
        EXPECT_EQ(ui::numberTextState(QString::fromLatin1(k.text), k.rule, c), k.state);
    }
    // In Italian the decimal separator is the comma.
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    EXPECT_EQ(ui::numberTextState("2,5", ui::kNumericInt32Field, italian), A);
    EXPECT_EQ(ui::numberTextState("2,", ui::kNumericInt32Field, italian), A);
    EXPECT_EQ(ui::numberTextState("2,5e", ui::kNumericInt32Field, italian), M);
    EXPECT_EQ(ui::numberTextState("2,5x", ui::kNumericInt32Field, italian), I);
}

// Each box, left after typing, shows the number its level (or the object, or "OK")
// will store: clamped to the field, rounded, in the form the box shows numbers.
class NumberBoxesTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        load(writeSmallPair());
        clickRow("lstLevels", 1);
        QApplication::setActiveWindow(window.get());
    }
};

TEST_F(NumberBoxesTest, EachBoxShowsTheStoredValueOnceLeft) {
    struct Case {
        const char* box;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"txtTrack", "999", "255"},
        {"txtTrack", "3.5", "4"},
        {"txtTrack", "2.5", "2"},
        {"txtTrack", "&H1F", "31"},
        {"txtTrack", "", "0"},
        {"txtTrack", "1e", "1"},
        {"txtCamera_0", "4294967296", "2147483647"},
        {"txtCamera_3", "-0.5", "0"},
        {"txtCamera_6", "300", "255"},
        {"txtL_0", "1e9", "32767"},
        {"txtL_5", "12.5", "12"},
        {"txtLayer1_3", "7.5", "8"},
        {"txtFog_1", "400", "255"},
        {"txtResetHUB", "2.5", "2"},
        {"txtUV", "", "0"},
        {"txtUV", "9.9", "10"},
        {"txtMirrorRoom", "12.5", "12"},
        {"txtMirrorValue", "00ff", "FF"},
        {"txtMirrorValue", "", "0"},
        {"txtObj_0", "00a", "A"},
        {"txtObj_5", "", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " <- \"" + c.typed + "\"");
        auto* box = find<QLineEdit>(c.box);
        box->setFocus();
        typeInto(box, QString::fromLatin1(c.typed));
        list("lstLevels")->setFocus(); // the user clicks elsewhere
        EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
    }
    EXPECT_TRUE(prompter.take().empty());
}

// Leaving a box without typing into it changes nothing it shows.
TEST_F(NumberBoxesTest, LeavingABoxUntouchedShowsItAsItWas) {
    auto* mirror = find<QLineEdit>("txtMirrorValue");
    auto* track = find<QLineEdit>("txtTrack");
    track->setFocus();
    track->setText("12abc"); // text set by a program, not typed: no edit
    list("lstLevels")->setFocus();
    EXPECT_EQ(track->text(), QStringLiteral("12abc"));
    mirror->setFocus();
    list("lstLevels")->setFocus();
    EXPECT_EQ(mirror->text(), QStringLiteral("0"));
}

// The main options show the whole number "OK" will store once left; a text "OK" would
// refuse stays as typed, for the user to correct.
TEST(OptionsNumberBoxes, ShowTheWholeNumberOnceLeft) {
    struct Case {
        const char* box;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"txtFrameRate", "2.5", "2"},   {"txtFrameRate", "1e3", "1000"},
        {"txtFrameRate", "-7.5", "-8"}, {"txtFrameRate", "2147483648", "2147483648"},
        {"txtFrameRate", "-", "-"},     {"txtSec", "254.6", "255"},
        {"txtSec", "256", "256"},       {"txtSec", "", ""},
    };
    const LocaleScope scope(QLocale::c());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " <- \"" + c.typed + "\"");
        ScriptHeader header;
        ScriptedPrompter prompter;
        dialogs::frmOptions dialog(header, prompter);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        auto* box = control<QLineEdit>(dialog, c.box);
        box->setFocus();
        typeInto(box, QString::fromLatin1(c.typed));
        // Into the other box (Enter would be "OK").
        control<QLineEdit>(dialog, std::string_view(c.box) == "txtSec" ? "txtFrameRate" : "txtSec")
            ->setFocus();
        EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
    }
}

} // namespace
} // namespace quillmark::test
