// The extensions "Estensioni", driven through their own widgets.

#include "DialogTesting.h"
#include "dialogs/frmEx.h"
#include "support/TestPairs.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <array>
#include <gtest/gtest.h>
#include <memory>

namespace quillmark::test {
namespace {

// Tests of the extensions dialog that compare what its boxes show with the bytes of the
// ExtensionSet it edits. A pass starts with SetUp, which takes a fresh set from the small
// document; open() then builds the dialog over that set, type() refills boxes, and a button ends
// the dialog. The result is read from the fixture's own set, so any change to it has to come
// before open().
Extension bytes(std::array<int, 5> values) {
    Extension result{};
    for (std::size_t i = 0; i < 5; ++i)
        result[i] = static_cast<std::uint8_t>(values[i]);
    return result;
}

class ExtensionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override { extensions = smallDocument().Extensions; }

    void open() {
        dialog = std::make_unique<dialogs::frmEx>(extensions);
        dialog->show();
    }

    QLineEdit* box(std::size_t index) const {
        // Boxes 0 to 2 are the PSX level, FMV and cutscene extensions, 3 to 5 the PC ones in the
        // same order.
        const QByteArray name = "txtExtensions_" + QByteArray::number(static_cast<int>(index));
        return control<QLineEdit>(*dialog, name.constData());
    }
    void click(const char* name) const { control<QPushButton>(*dialog, name)->click(); }

    // Emptying the box first matters twice: a loaded "TR4" already fills the three characters
    // allowed, and an empty text must leave the box empty.
    void type(std::size_t index, const QString& text) const {
        box(index)->selectAll();
        QTest::keyClick(box(index), Qt::Key_Delete);
        typeCharacters(box(index), text);
    }

    // Declared before the dialog, so it is destroyed after the dialog that writes to it.
    ExtensionSet extensions;
    std::unique_ptr<dialogs::frmEx> dialog;
};

TEST_F(ExtensionsDialogTest, ShowsEachExtensionUnderItsFrameAndLabel) {
    open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Estensioni"));
    struct Case {
        const char* frame;
        const char* label;
        const char* shown;
    };
    const std::array<Case, 6> cases = {
        Case{"PSX", "Livelli:", "PSX"}, Case{"PSX", "FMV:", "FMV"}, Case{"PSX", "Cutscene:", "CUT"},
        Case{"PC", "Livelli:", "TR4"},  Case{"PC", "FMV:", "BIK"},  Case{"PC", "Cutscene:", "TR4"}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        QLineEdit* edit = box(i);
        EXPECT_EQ(edit->text(), QString::fromLatin1(cases[i].shown));
        EXPECT_EQ(edit->maxLength(), 3);
        const auto* frame = qobject_cast<QGroupBox*>(edit->parentWidget());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->title(), QString::fromLatin1(cases[i].frame));
        const auto labels = dialog->findChildren<QLabel*>();
        // The label is found through its buddy, since "Livelli:" and the other texts each occur in
        // both frames.
        const auto label = std::find_if(labels.begin(), labels.end(),
                                        [&](const QLabel* l) { return l->buddy() == edit; });
        ASSERT_NE(label, labels.end());
        EXPECT_EQ((*label)->text(), QString::fromLatin1(cases[i].label));
    }
}

TEST_F(ExtensionsDialogTest, OkWithoutChangesKeepsEveryByte) {
    const ExtensionSet loaded = extensions;
    open();
    click("Command1");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(extensions, loaded);
}

TEST_F(ExtensionsDialogTest, TypedTextIsStoredDotTextZeroAndBlanks) {
    struct Case {
        QString typed;
        Extension stored;
    };
    // Five bytes are stored: a dot, the text, a zero, then spaces to the end. "x" leaves room for
    // two spaces, "TR4" for none. "é€" gives 0xE9 and 0x80, the Windows-1252 codes.
    for (const Case& c : {Case{QStringLiteral("tr"), bytes({0x2E, 0x74, 0x72, 0x00, 0x20})},
                          Case{QStringLiteral("TR4"), bytes({0x2E, 0x54, 0x52, 0x34, 0x00})},
                          Case{QStringLiteral("x"), bytes({0x2E, 0x78, 0x00, 0x20, 0x20})},
                          Case{QString(), bytes({0x2E, 0x00, 0x20, 0x20, 0x20})},
                          Case{QStringLiteral("é€"), bytes({0x2E, 0xE9, 0x80, 0x00, 0x20})}}) {
        for (std::size_t index = 0; index < 6; ++index) {
            SCOPED_TRACE(c.typed.toStdString() + " in box " + std::to_string(index));
            // Called again by hand so that each text and box pair starts from the small document's
            // set, not from the previous result.
            SetUp();
            const ExtensionSet loaded = extensions;
            open();
            type(index, c.typed);
            click("Command1");
            // The other five members are compared too, which catches a box tied to the wrong
            // member.
            for (std::size_t other = 0; other < 6; ++other) {
                const Extension& member = extensions.*dialogs::kExtensionMembers[other];
                EXPECT_EQ(member,
                          other == index ? c.stored : loaded.*dialogs::kExtensionMembers[other]);
            }
        }
    }
}

TEST_F(ExtensionsDialogTest, ABoxTakesThreeCharactersOfOneByteEach) {
    struct Case {
        QString typed;
        QString kept;
    };
    // The fourth letter exceeds the length limit. Ω and the emoji have no one-byte code and are
    // dropped, while the characters after them are still taken.
    for (const Case& c : {Case{QStringLiteral("ABCD"), QStringLiteral("ABC")},
                          Case{QStringLiteral("aΩb"), QStringLiteral("ab")},
                          Case{QStringLiteral("😀z"), QStringLiteral("z")},
                          Case{QStringLiteral("àèì"), QStringLiteral("àèì")}}) {
        SCOPED_TRACE(c.typed.toStdString());
        SetUp();
        open();
        type(1, c.typed);
        EXPECT_EQ(box(1)->text(), c.kept);
    }
}

TEST_F(ExtensionsDialogTest, WhatALoadedMemberHoldsAfterItsZeroOrInItsFifthByteIsRewritten) {
    struct Case {
        Extension loaded;
        const char* shown;
        Extension saved;
    };
    // The shown text ends at the first zero, so "R4" behind it is lost and becomes spaces.
    // Pressing OK rebuilds all five bytes even when nothing was typed: an all-zero member gains
    // its dot.
    for (const Case& c :
         {Case{bytes({'.', 'T', 'R', '4', 'X'}), "TR4", bytes({'.', 'T', 'R', '4', 0})},
          Case{bytes({'.', 'T', 'R', 0, 0}), "TR", bytes({'.', 'T', 'R', 0, ' '})},
          Case{bytes({'.', 'T', 0, 'R', '4'}), "T", bytes({'.', 'T', 0, ' ', ' '})},
          Case{bytes({0, 0, 0, 0, 0}), "", bytes({'.', 0, ' ', ' ', ' '})}}) {
        SCOPED_TRACE(c.shown);
        SetUp();
        extensions.PCCut = c.loaded;
        open();
        EXPECT_EQ(box(5)->text(), QString::fromLatin1(c.shown));
        click("Command1");
        EXPECT_EQ(extensions.PCCut, c.saved);
    }
}

TEST_F(ExtensionsDialogTest, CancelAndTheCloseBoxChangeNothing) {
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        SetUp();
        const ExtensionSet loaded = extensions;
        open();
        // Every box is changed, so a write to any member would show in the comparison.
        for (std::size_t i = 0; i < 6; ++i)
            type(i, QStringLiteral("zz"));
        // QDialog answers a close while it is visible with reject(), the same outcome expected of
        // the cancel button.
        if (closeBox)
            dialog->close();
        else
            click("Command2");
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_EQ(extensions, loaded);
    }
}

} // namespace
} // namespace quillmark::test
