// The level panel driven through its real widgets: what a level shows, what each
// edit stores, and the messages of the boxes and commands.

#include "panel/LevelPanel.h"

#include "script/ScriptIo.h"
#include "support/LocaleScope.h"
#include "support/ScriptedPrompter.h"
#include "support/TestPairs.h"
#include "support/WidgetActions.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace quillmark::panel {
namespace {

using test::error;
using test::input;
using test::question;

class LevelPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        document = test::smallDocument();
        // A level that uses every attribute, with values that catch slips.
        LevelRecord& lvl = document.Levels[1];
        lvl.Info.Flags = static_cast<std::int16_t>(0x1341 | 0x0022); // plus two bits without a box
        lvl.Info.AudioTrack = 105;
        lvl.LoadCamera = {-1000, 2000, -300000, 4, 5, 6, 77};
        lvl.FMV = 0x85;
        lvl.Cut = 12;
        lvl.ResetHUB = 3;
        lvl.UVRotateEx = true;
        lvl.UVRotate = 8;
        lvl.MirrorEx = true;
        lvl.Mirror = {9, -4096};
        lvl.LegendEx = true;
        lvl.Legend = 2;
        lvl.Layer1Ex = false;
        lvl.Layer1 = {10, 20, 30, 40};
        lvl.Layer2Ex = true;
        lvl.Layer2 = {1, 2, 3, 250};
        lvl.LensFlareEx = true;
        lvl.LensFlare = {-5, 6, -7, 8, 9, 10};
        lvl.FogEx = false;
        lvl.Fog = {100, 110, 120};
        lvl.ResidentCuts = {{3, 21}};
        configured = lvl; // before any panel has shown it

        panel = std::make_unique<LevelPanel>(prompter);
        panel->setDocument(&document);
        panel->fillFileNames();
        panel->fillStrings();
        panel->enableCommands();
        panel->showLevel(1);
    }

    template <class T> T* child(const char* name) {
        T* widget = panel->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* box(const char* name) { return child<QLineEdit>(name); }
    QCheckBox* check(const char* name) { return child<QCheckBox>(name); }
    QComboBox* combo(const char* name) { return child<QComboBox>(name); }
    QTreeWidget* cuts() { return child<QTreeWidget>("lstCuts"); }

    static void type(QLineEdit* edit, const QString& text) { test::typeInto(edit, text); }
    static void paste(QLineEdit* edit, const QString& text) { test::pasteInto(edit, text); }
    static void finish(QLineEdit* edit) { test::finishTyping(edit); }
    static void choose(QComboBox* list, int n) {
        test::chooseEntry(list, n);
        ASSERT_EQ(list->currentIndex(), n);
    }
    std::vector<std::pair<QString, QString>> cutRows() {
        std::vector<std::pair<QString, QString>> rows;
        for (int i = 0; i < cuts()->topLevelItemCount(); ++i)
            rows.emplace_back(cuts()->topLevelItem(i)->text(0), cuts()->topLevelItem(i)->text(1));
        return rows;
    }
    LevelRecord& level() { return document.Levels[1]; }

    ScriptDocument document;
    LevelRecord configured; // level 1 as set up above, untouched by any refresh
    test::ScriptedPrompter prompter;
    std::unique_ptr<LevelPanel> panel;
};

// Compared with the level as the fixture built it, so that a refresh storing anything
// (the set-up already showed the level once) is caught.
TEST_F(LevelPanelTest, ShowsEveryAttributeAndStoresNothing) {
    const LevelRecord& before = configured;
    panel->showLevel(1);

    EXPECT_EQ(box("txtTrack")->text(), "105");
    EXPECT_EQ(combo("cmbFN")->currentIndex(), before.Info.FileNameID);
    EXPECT_EQ(combo("cmbName")->currentIndex(), before.Info.StringID);
    const char* camera[] = {"-1000", "2000", "-300000", "4", "5", "6", "77"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(box(("txtCamera_" + std::to_string(i)).c_str())->text(), camera[i]) << i;
    EXPECT_EQ(combo("cmbCut")->currentText(), "12");
    EXPECT_EQ(combo("cmbFMV")->currentText(), "5"); // the top bit is shown nowhere
    EXPECT_TRUE(check("chkY")->isChecked());
    EXPECT_TRUE(check("chkLight")->isChecked());
    EXPECT_TRUE(check("chkPulse")->isChecked());
    EXPECT_TRUE(check("chkTimer")->isChecked());
    EXPECT_FALSE(check("chkHorizon")->isChecked());
    EXPECT_FALSE(check("chkNo")->isChecked());
    EXPECT_FALSE(check("chkNo")->isEnabled());
    // A ResetHUB number without bit 0x0400: half of it, as the file holds it.
    EXPECT_EQ(check("check1")->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(box("txtResetHUB")->text(), "3");
    EXPECT_TRUE(check("chkUV")->isChecked());
    EXPECT_EQ(box("txtUV")->text(), "8");
    EXPECT_TRUE(check("chkMirror")->isChecked());
    EXPECT_EQ(box("txtMirrorRoom")->text(), "9");
    EXPECT_EQ(box("txtMirrorValue")->text(), "FFFFF000");
    EXPECT_EQ(combo("cmbLegend")->currentIndex(), 3);
    EXPECT_FALSE(check("chkLayer1")->isChecked());
    for (const char* name : {"txtLayer1_0", "txtLayer1_1", "txtLayer1_2", "txtLayer1_3"})
        EXPECT_EQ(box(name)->text(), "0") << name;
    // Layer2 and the lens flare have their opcodes without their bits: half, as ResetHUB.
    EXPECT_EQ(check("chkLayer2")->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(box("txtLayer2_3")->text(), "250");
    EXPECT_EQ(check("chkLens")->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(box("txtL_0")->text(), "-5");
    EXPECT_EQ(box("txtL_5")->text(), "10");
    EXPECT_FALSE(check("chkFog")->isChecked());
    EXPECT_EQ(box("txtFog_0")->text(), "100"); // shown whether or not fog is on
    EXPECT_EQ(box("txtFog_2")->text(), "120");
    EXPECT_EQ(cutRows(), (std::vector<std::pair<QString, QString>>{{"3", "21"}}));
    EXPECT_FALSE(cuts()->topLevelItem(0)->icon(0).isNull());

    EXPECT_EQ(level().FMV, 0x85);
    EXPECT_EQ(level().Layer1, (SkyLayer{10, 20, 30, 40})); // kept while Layer1 is off
    EXPECT_EQ(level().Fog, (FogColour{100, 110, 120}));    // kept while fog is off
    EXPECT_EQ(level(), before);
    EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(LevelPanelTest, MirrorValueBoxCarriesTheValueEvenWhenShown) {
    level().MirrorEx = false;
    level().Mirror.Value = 1234;
    panel->showLevel(1);
    EXPECT_EQ(box("txtMirrorValue")->text(), "0");
    EXPECT_EQ(level().Mirror.Value, 0);

    document.Levels[2].MirrorEx = true;
    document.Levels[2].Mirror.Value = 32768;
    panel->showLevel(2);
    EXPECT_EQ(box("txtMirrorValue")->text(), "8000");
    EXPECT_EQ(document.Levels[2].Mirror.Value, 32768);
}

TEST_F(LevelPanelTest, IndicesWithoutAnEntryShowNothingAndAreKept) {
    level().Info.FileNameID = 200;
    level().Info.StringID = 250;
    level().Legend = 240;
    level().Cut = 99;
    panel->showLevel(1);
    EXPECT_EQ(combo("cmbFN")->currentIndex(), -1);
    EXPECT_EQ(combo("cmbName")->currentIndex(), -1);
    EXPECT_EQ(combo("cmbLegend")->currentIndex(), -1);
    EXPECT_EQ(combo("cmbCut")->currentIndex(), -1);
    EXPECT_EQ(level().Info.FileNameID, 200);
    EXPECT_EQ(level().Info.StringID, 250);
    EXPECT_EQ(level().Legend, 240);
    EXPECT_EQ(level().Cut, 99);
}

TEST_F(LevelPanelTest, EachCheckBoxInvertsItsBitAndSetsItsPresentFlag) {
    struct Case {
        const char* box;
        std::uint16_t bit;
        bool LevelRecord::*present;
    };
    const Case cases[] = {
        {"chkY", 0x0001, nullptr},
        {"chkHorizon", 0x0004, nullptr},
        {"chkLight", 0x0040, nullptr},
        {"chkTrain", 0x0080, nullptr},
        {"chkPulse", 0x0100, nullptr},
        {"chkCol", 0x0200, nullptr},
        {"chkTimer", 0x1000, nullptr},
        {"chkHorus", 0x4000, nullptr},
        {"chkMirror", 0, &LevelRecord::MirrorEx},
        {"chkFog", 0, &LevelRecord::FogEx},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        const LevelRecord before = level();
        QCheckBox* target = check(c.box);
        const bool wasChecked = target->isChecked();
        target->click();
        EXPECT_EQ(level().Info.Flags, static_cast<std::int16_t>(before.Info.Flags ^ c.bit));
        if (c.present != nullptr) {
            EXPECT_EQ(level().*c.present, !wasChecked);
        }
        target->click();
        EXPECT_EQ(level(), before);
    }
    EXPECT_TRUE(prompter.prompts().empty());
}

// The sky layers and the lens flare are an opcode and a bit each, as ResetHUB: a file
// with one without the other shows half, and a press sets both (from the half state
// too), the next clears both; the values stay.
TEST_F(LevelPanelTest, LayersAndLensFlareSetTheirOpcodeAndBitTogether) {
    struct Case {
        const char* box;
        std::uint16_t bit;
        bool LevelRecord::*present;
        bool opcode, flag; // as the file holds them
        Qt::CheckState shown;
    };
    const Case cases[] = {
        {"chkLayer1", 0x0008, &LevelRecord::Layer1Ex, false, false, Qt::Unchecked},
        {"chkLayer1", 0x0008, &LevelRecord::Layer1Ex, false, true, Qt::PartiallyChecked},
        {"chkLayer2", 0x0010, &LevelRecord::Layer2Ex, true, false, Qt::PartiallyChecked},
        {"chkLayer2", 0x0010, &LevelRecord::Layer2Ex, true, true, Qt::Checked},
        {"chkLens", 0x0800, &LevelRecord::LensFlareEx, true, false, Qt::PartiallyChecked},
        {"chkLens", 0x0800, &LevelRecord::LensFlareEx, false, true, Qt::PartiallyChecked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + (c.opcode ? " opcode" : "") + (c.flag ? " bit" : ""));
        LevelRecord& lvl = level();
        lvl.*c.present = c.opcode;
        const auto flags = static_cast<std::uint16_t>(lvl.Info.Flags);
        lvl.Info.Flags = static_cast<std::int16_t>(c.flag ? flags | c.bit : flags & ~c.bit);
        const LevelRecord before = lvl;
        panel->showLevel(1);
        QCheckBox* target = check(c.box);
        EXPECT_EQ(target->checkState(), c.shown);
        const bool on = c.shown != Qt::Checked;
        for (const bool expected : {on, !on}) {
            target->click();
            EXPECT_EQ(level().*c.present, expected);
            EXPECT_EQ((static_cast<std::uint16_t>(level().Info.Flags) & c.bit) != 0, expected);
            EXPECT_EQ(static_cast<std::uint16_t>(level().Info.Flags) & ~c.bit,
                      static_cast<std::uint16_t>(before.Info.Flags) & ~c.bit);
            EXPECT_EQ(target->checkState(), expected ? Qt::Checked : Qt::Unchecked);
        }
        EXPECT_EQ(level().Layer2, before.Layer2);
        EXPECT_EQ(level().LensFlare, before.LensFlare);
    }
    EXPECT_TRUE(prompter.prompts().empty());
}

// Each key stores; what the box's field cannot hold is shown clamped at once, and once
// the user is done with the box it shows the whole number stored. A key that no typing
// can turn into a number of the field (a letter, a minus sign in a byte) does not get in.
TEST_F(LevelPanelTest, PlainBoxesStoreWholeNumbersClampedToTheirWidth) {
    struct Case {
        const char* box;
        const char* typed;
        const char* held; // the box's text once typed into
        std::function<std::int64_t(const LevelRecord&)> field;
        std::int64_t expected;
        const char* shown; // once the user is done with the box
    };
    const auto track = [](const LevelRecord& l) {
        return l.Info.AudioTrack;
    };
    const Case cases[] = {
        {"txtTrack", "12abc", "12", track, 12, "12"},
        {"txtTrack", "", "", track, 0, "0"},
        {"txtTrack", "2.5", "2.5", track, 2, "2"},
        {"txtTrack", "3.5", "3.5", track, 4, "4"},
        {"txtTrack", "&H1F", "&H1F", track, 31, "31"},
        {"txtTrack", "300", "255", track, 255, "255"},
        {"txtTrack", "-5", "5", track, 5, "5"},
        {"txtCamera_0", "-2147483649", "-2147483648",
         [](const LevelRecord& l) { return l.LoadCamera.SrcX; }, INT32_MIN, "-2147483648"},
        {"txtCamera_1", "4294967296", "2147483647",
         [](const LevelRecord& l) { return l.LoadCamera.SrcY; }, INT32_MAX, "2147483647"},
        {"txtCamera_6", "256", "255", [](const LevelRecord& l) { return l.LoadCamera.Room; }, 255,
         "255"},
        {"txtL_1", "40000", "32767", [](const LevelRecord& l) { return l.LensFlare.Y; }, 32767,
         "32767"},
        {"txtL_2", "-40000", "-32768", [](const LevelRecord& l) { return l.LensFlare.Z; }, -32768,
         "-32768"},
        {"txtL_4", "1e2", "1e2", [](const LevelRecord& l) { return l.LensFlare.Green; }, 100,
         "100"},
        {"txtLayer2_3", "-1", "1", [](const LevelRecord& l) { return l.Layer2.CloudsSpeed; }, 1,
         "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " <- " + c.typed);
        type(box(c.box), QString::fromUtf8(c.typed));
        EXPECT_EQ(c.field(level()), c.expected);
        EXPECT_EQ(box(c.box)->text(), QString::fromUtf8(c.held));
        finish(box(c.box));
        EXPECT_EQ(c.field(level()), c.expected);
        EXPECT_EQ(box(c.box)->text(), QString::fromUtf8(c.shown));
    }
    EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(LevelPanelTest, AKeyInOneBoxOfAnArrayStoresTheWholeArray) {
    panel->showLevel(2); // a level whose camera is all zeros
    const char* values[] = {"11", "-12", "13", "14", "15", "16", "17"};
    // Filling the boxes without a key press stores nothing...
    for (int i = 0; i < 7; ++i)
        box(("txtCamera_" + std::to_string(i)).c_str())->setText(values[i]);
    EXPECT_EQ(document.Levels[2].LoadCamera, LoadCameraInfo{});
    // ...and one key in box 3 stores all seven.
    type(box("txtCamera_3"), "14");
    EXPECT_EQ(document.Levels[2].LoadCamera, (LoadCameraInfo{11, -12, 13, 14, 15, 16, 17}));

    box("txtLayer1_0")->setText("7");
    box("txtLayer1_2")->setText("9");
    type(box("txtLayer1_1"), "8");
    EXPECT_EQ(document.Levels[2].Layer1, (SkyLayer{7, 8, 9, 0}));
    EXPECT_FALSE(document.Levels[2].Layer1Ex); // no text box changes a present flag
}

TEST_F(LevelPanelTest, FogBoxesClampSilentlyAndStoreTogether) {
    box("txtFog_0")->setText("1");
    box("txtFog_2")->setText("3");
    type(box("txtFog_1"), "400");
    EXPECT_EQ(box("txtFog_1")->text(), "255");
    EXPECT_EQ(level().Fog, (FogColour{1, 255, 3}));
    // A byte takes no minus sign.
    type(box("txtFog_0"), "-4");
    EXPECT_EQ(box("txtFog_0")->text(), "4");
    EXPECT_EQ(level().Fog, (FogColour{4, 255, 3}));
    EXPECT_FALSE(level().FogEx);
    EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(LevelPanelTest, ResetHubAndUVRotateBoxesWithTheirMessages) {
    const QString over255 = "Impossibile impostare un numero maggiore di 255";
    const QString notNumeric = "Devi inserire un valore numerico";
    const auto resetHubBit = [this] {
        return (static_cast<std::uint16_t>(level().Info.Flags) & LevelFlag::ResetHub) != 0;
    };

    // Level 1 has the number 3 without bit 0x0400. An empty box changes nothing.
    type(box("txtResetHUB"), "");
    EXPECT_EQ(level().ResetHUB, 3);
    EXPECT_FALSE(resetHubBit());
    EXPECT_EQ(check("check1")->checkState(), Qt::PartiallyChecked);

    // A number gives the level the whole of ResetHUB: opcode and bit.
    type(box("txtResetHUB"), "6");
    EXPECT_EQ(level().ResetHUB, 6);
    EXPECT_TRUE(level().ResetHUBEx);
    EXPECT_TRUE(resetHubBit());
    EXPECT_EQ(check("check1")->checkState(), Qt::Checked);

    // 0 takes it away, number included.
    type(box("txtResetHUB"), "0");
    EXPECT_EQ(level().ResetHUB, 0);
    EXPECT_FALSE(level().ResetHUBEx);
    EXPECT_FALSE(resetHubBit());
    EXPECT_EQ(check("check1")->checkState(), Qt::Unchecked);

    // What is wrong is said once the user is done with the box, not at the key that
    // made it wrong; meanwhile the level holds what the written rules store.
    paste(box("txtResetHUB"), "300");
    EXPECT_EQ(box("txtResetHUB")->text(), "300");
    EXPECT_EQ(level().ResetHUB, 255);
    EXPECT_TRUE(prompter.prompts().empty());
    finish(box("txtResetHUB"));
    EXPECT_EQ(box("txtResetHUB")->text(), "255");
    EXPECT_EQ(level().ResetHUB, 255);
    EXPECT_TRUE(resetHubBit());
    EXPECT_EQ(check("check1")->checkState(), Qt::Checked);

    // Text that is no number in the numeric sense ("&H4" is one only to the leading-number
    // rule) is refused and changes nothing.
    paste(box("txtResetHUB"), "&H4");
    finish(box("txtResetHUB"));
    EXPECT_EQ(box("txtResetHUB")->text(), "255");
    EXPECT_EQ(level().ResetHUB, 255);
    EXPECT_TRUE(resetHubBit());
    EXPECT_EQ(check("check1")->checkState(), Qt::Checked);

    paste(box("txtUV"), "300");
    EXPECT_EQ(level().UVRotate, 255);
    finish(box("txtUV"));
    EXPECT_EQ(box("txtUV")->text(), "255");
    EXPECT_EQ(level().UVRotate, 255);
    EXPECT_TRUE(check("chkUV")->isChecked());

    type(box("txtUV"), "");
    finish(box("txtUV"));
    EXPECT_EQ(level().UVRotate, 0);
    EXPECT_FALSE(level().UVRotateEx);
    EXPECT_FALSE(check("chkUV")->isChecked());
    EXPECT_EQ(box("txtUV")->text(), "0");

    // The leading number is stored, and the tick shows that it is.
    paste(box("txtUV"), "7e");
    finish(box("txtUV"));
    EXPECT_EQ(level().UVRotate, 7);
    EXPECT_TRUE(level().UVRotateEx);
    EXPECT_TRUE(check("chkUV")->isChecked());
    EXPECT_EQ(box("txtUV")->text(), "7");

    EXPECT_EQ(prompter.take(), (std::vector<test::Prompt>{error(over255), error(notNumeric),
                                                          error(over255), error(notNumeric)}));
}

// Typing a number key by key into ResetHUB or UVRotate shows no message on the way: every
// key gets in, and the one message comes when the user is done with the box.
TEST_F(LevelPanelTest, ResetHubAndUVRotateTakeEveryKeyOfALongNumber) {
    const QString over255 = "Impossibile impostare un numero maggiore di 255";
    for (const char* name : {"txtResetHUB", "txtUV"}) {
        SCOPED_TRACE(name);
        SetUp();
        box(name)->selectAll();
        QTest::keyClicks(box(name), "70000");
        EXPECT_EQ(box(name)->text(), "70000");
        EXPECT_TRUE(prompter.prompts().empty());
        EXPECT_EQ(std::string_view(name) == "txtUV" ? level().UVRotate : level().ResetHUB, 255);
        finish(box(name));
        EXPECT_EQ(box(name)->text(), "255");
        EXPECT_EQ(prompter.take(), std::vector<test::Prompt>{error(over255)});
        // Enter again, or leaving the box, says nothing more.
        finish(box(name));
        EXPECT_TRUE(prompter.prompts().empty());
    }
}

// Fractions and words are read by the rules of the boxes; whatever they store, the
// tick shows it, and a text that is no number is said to be so once the user is done
// with the box. Words that a locale reads as numbers ("nan", "inf") do not get in.
TEST_F(LevelPanelTest, ResetHubAndUVRotateReadFractionsAndWordsByTheRules) {
    const QString notNumeric = "Devi inserire un valore numerico";
    struct Case {
        const char* box;
        const char* typed;
        const char* held;    // the box's text once pasted into
        std::uint8_t stored; // ResetHUB or UVRotate afterwards
        Qt::CheckState tick;
        bool refused;
    };
    const Case cases[] = {
        // "0.4" is a number other than 0: ResetHUB with the number 0, which the file holds.
        {"txtResetHUB", "0.4", "0.4", 0, Qt::Checked, false},
        {"txtResetHUB", "-0.4", "3", 3, Qt::PartiallyChecked, false}, // a byte has no sign
        {"txtResetHUB", "0", "0", 0, Qt::Unchecked, false},
        {"txtResetHUB", "nan", "3", 3, Qt::PartiallyChecked, false},
        {"txtResetHUB", "-Infinity", "3", 3, Qt::PartiallyChecked, false},
        {"txtResetHUB", "1e", "1e", 3, Qt::PartiallyChecked, true},
        {"txtResetHUB", "&H7", "&H7", 3, Qt::PartiallyChecked, true},
        // UVRotate 0 is no UVRotate.
        {"txtUV", "0.4", "0.4", 0, Qt::Unchecked, false},
        {"txtUV", "NaN", "8", 8, Qt::Checked, false},
        {"txtUV", "infinity", "8", 8, Qt::Checked, false},
        {"txtUV", "1e", "1e", 1, Qt::Checked, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        SetUp();
        const bool isResetHub = std::string_view(c.box) == "txtResetHUB";
        paste(box(c.box), c.typed);
        EXPECT_EQ(box(c.box)->text(), QString::fromUtf8(c.held));
        EXPECT_EQ(isResetHub ? level().ResetHUB : level().UVRotate, c.stored);
        EXPECT_EQ(check(isResetHub ? "check1" : "chkUV")->checkState(), c.tick);
        EXPECT_TRUE(prompter.prompts().empty());
        finish(box(c.box));
        EXPECT_EQ(box(c.box)->text(), QString::number(c.stored));
        EXPECT_EQ(prompter.take(), c.refused ? std::vector<test::Prompt>{error(notNumeric)}
                                             : std::vector<test::Prompt>{});
    }
}

// In the file ResetHUB is its opcode and bit 0x0400, UVRotate its opcode when not 0.
// After any edits of the ticks and the boxes the panel shows what a save writes: the
// tick is the same before the saved pair is read back and shown as after.
TEST_F(LevelPanelTest, ResetHubAndUVRotateShowWhatTheFileHolds) {
    const QString uvZero =
        "Inserisci nella casella un valore da 1 a 255: UVRotate 0 non viene scritto nel file";
    const QString notNumeric = "Devi inserire un valore numerico";
    const QString over255 = "Impossibile impostare un numero maggiore di 255";
    struct Step {
        const char* control;
        const char* text; // null: the tick is clicked; else the box is typed into
    };
    struct Case {
        const char* name;
        std::size_t level; // 2 has neither; 1 has ResetHUB 3 without its bit, and UVRotate 8
        std::vector<Step> steps;
        Qt::CheckState tick;
        const char* number; // in the box once the saved pair is shown
        std::vector<QString> messages;
    };
    const Step hubTick{"check1", nullptr};
    const Step uvTick{"chkUV", nullptr};
    const auto hub = [](const char* text) {
        return Step{"txtResetHUB", text};
    };
    const auto uv = [](const char* text) {
        return Step{"txtUV", text};
    };
    const Case resetHub[] = {
        {"a number", 2, {hub("5")}, Qt::Checked, "5", {}},
        {"a number, then the tick", 2, {hub("5"), hubTick}, Qt::Unchecked, "0", {}},
        {"the tick", 2, {hubTick}, Qt::Checked, "0", {}},
        {"the tick twice", 2, {hubTick, hubTick}, Qt::Unchecked, "0", {}},
        {"the tick, then a number", 2, {hubTick, hub("9")}, Qt::Checked, "9", {}},
        {"a number, then 0", 2, {hub("5"), hub("0")}, Qt::Unchecked, "0", {}},
        {"a number, then no number", 2, {hub("7"), hub("&H9")}, Qt::Checked, "7", {notNumeric}},
        {"a number too large", 2, {hub("300")}, Qt::Checked, "255", {over255}},
        {"the number without its bit", 1, {}, Qt::PartiallyChecked, "3", {}},
        {"the tick on the half state", 1, {hubTick}, Qt::Checked, "3", {}},
        {"the tick twice on the half state", 1, {hubTick, hubTick}, Qt::Unchecked, "0", {}},
        {"a number on the half state", 1, {hub("4")}, Qt::Checked, "4", {}},
    };
    const Case uvRotate[] = {
        {"a number", 2, {uv("7")}, Qt::Checked, "7", {}},
        {"a number, then the tick", 2, {uv("7"), uvTick}, Qt::Unchecked, "0", {}},
        {"the tick", 2, {uvTick}, Qt::Unchecked, "0", {uvZero}},
        {"the tick, then a number", 2, {uvTick, uv("12")}, Qt::Checked, "12", {uvZero}},
        {"a number, then 0", 2, {uv("7"), uv("0")}, Qt::Unchecked, "0", {}},
        {"a fraction under 1", 2, {uv("0.4")}, Qt::Unchecked, "0", {}},
        {"a number and an exponent", 2, {uv("7e")}, Qt::Checked, "7", {notNumeric}},
        {"a number, then nothing", 2, {uv("7"), uv("")}, Qt::Unchecked, "0", {}},
        {"the tick on a level with it", 1, {uvTick}, Qt::Unchecked, "0", {}},
        {"the tick twice on a level with it", 1, {uvTick, uvTick}, Qt::Unchecked, "0", {uvZero}},
    };
    const auto run = [&](const Case& c, const char* tickName, const char* boxName) {
        SCOPED_TRACE(std::string(tickName) + ": " + c.name);
        SetUp();
        panel->showLevel(c.level);
        for (const Step& step : c.steps) {
            if (step.text == nullptr) {
                check(step.control)->click();
            } else {
                type(box(step.control), step.text);
                finish(box(step.control));
            }
        }
        const Qt::CheckState tickBefore = check(tickName)->checkState();
        std::vector<QString> messages;
        for (const test::Prompt& prompt : prompter.take())
            messages.push_back(prompt.text);
        EXPECT_EQ(messages, c.messages);

        ScriptDocument reread;
        ASSERT_NO_THROW({
            const ScriptPairBytes saved = writeScriptPair(document);
            reread = readScriptPair(saved.script, saved.language);
        });
        panel->setDocument(&reread);
        panel->showLevel(c.level);
        EXPECT_EQ(check(tickName)->checkState(), c.tick);
        EXPECT_EQ(tickBefore, c.tick);
        EXPECT_EQ(box(boxName)->text(), c.number);
        panel->setDocument(&document);

        // What the file holds, read without the panel.
        const LevelRecord& saved = reread.Levels[c.level];
        const auto number = static_cast<std::uint8_t>(std::stoi(c.number));
        if (std::string_view(tickName) == "check1") {
            if (c.tick != Qt::PartiallyChecked) {
                const bool bit =
                    (static_cast<std::uint16_t>(saved.Info.Flags) & LevelFlag::ResetHub) != 0;
                EXPECT_EQ(saved.ResetHUBEx, c.tick == Qt::Checked);
                EXPECT_EQ(bit, c.tick == Qt::Checked);
            }
            EXPECT_EQ(saved.ResetHUB, number);
        } else {
            EXPECT_EQ(saved.UVRotateEx, c.tick == Qt::Checked);
            EXPECT_EQ(saved.UVRotate, number);
        }
    };
    for (const Case& c : resetHub)
        run(c, "check1", "txtResetHUB");
    for (const Case& c : uvRotate)
        run(c, "chkUV", "txtUV");
}

// The title's Title opcode holds its options word, file name and audio track, but no
// name: a save keeps every tick, and the name list shows and takes nothing.
TEST_F(LevelPanelTest, TitleLevelKeepsItsOptionsAndHasNoName) {
    struct Case {
        const char* box;
        std::uint16_t bit;
    };
    const Case ticks[] = {
        {"chkY", 0x0001},     {"chkHorizon", 0x0004}, {"chkLayer1", 0x0008}, {"chkLayer2", 0x0010},
        {"chkLight", 0x0040}, {"chkTrain", 0x0080},   {"chkPulse", 0x0100},  {"chkCol", 0x0200},
        {"check1", 0x0400},   {"chkLens", 0x0800},    {"chkTimer", 0x1000},  {"chkHorus", 0x4000},
    };
    panel->showLevel(0);
    EXPECT_FALSE(combo("cmbName")->isEnabled());
    EXPECT_EQ(combo("cmbName")->currentIndex(), -1);
    for (const Case& c : ticks) {
        for (int press = 1; press <= 2; ++press) {
            SCOPED_TRACE(std::string(c.box) + ", press " + std::to_string(press));
            check(c.box)->click();
            const ScriptPairBytes saved = writeScriptPair(document);
            const LevelRecord title = readScriptPair(saved.script, saved.language).Levels[0];
            const bool stored = (static_cast<std::uint16_t>(title.Info.Flags) & c.bit) != 0;
            EXPECT_EQ(stored, check(c.box)->isChecked());
            EXPECT_EQ(stored, press == 1);
        }
    }

    type(box("txtTrack"), "42");
    choose(combo("cmbFN"), 1);
    const ScriptPairBytes saved = writeScriptPair(document);
    const LevelRecord title = readScriptPair(saved.script, saved.language).Levels[0];
    EXPECT_EQ(title.Info.AudioTrack, 42);
    EXPECT_EQ(title.Info.FileNameID, 1);

    // Another level has its name again.
    panel->showLevel(1);
    EXPECT_TRUE(combo("cmbName")->isEnabled());
    EXPECT_EQ(combo("cmbName")->currentIndex(), level().Info.StringID);
    EXPECT_TRUE(prompter.prompts().empty());
}

// Whether an answer is numeric follows the user's locale; the number stored is the
// leading number of the text, the same under every locale.
TEST_F(LevelPanelTest, CutsceneAndMirrorRoomAnswersAreLeadingNumbers) {
    const QString notCutscene = "Devi inserire un numero come ID cutscene";
    const QString roomNotNumeric = "La stanza deve essere un valore numerico";
    struct Case {
        QLocale locale;
        const char* answer;
        int stored; // -1: refused as not numeric
    };
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const Case cases[] = {
        {italian, "7,6", 7},  {italian, "7", 7},    {english, "7.6", 8},  {english, "1,234", 1},
        {english, "7,6", -1}, {italian, "nan", -1}, {english, "inf", -1}, {italian, "-INF", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + " " + c.answer);
        const test::LocaleScope scope(c.locale);
        SetUp();
        panel->showLevel(2);
        prompter.answerText(c.answer);
        child<QPushButton>("Command3")->click();
        const auto cutPrompts = prompter.take();
        if (c.stored < 0) {
            EXPECT_EQ(cutPrompts.back(), error(notCutscene));
            EXPECT_TRUE(document.Levels[2].ResidentCuts.empty());
        } else {
            EXPECT_EQ(cutPrompts.size(), 1u);
            EXPECT_EQ(document.Levels[2].ResidentCuts,
                      (std::vector<ResidentCut>{{1, static_cast<std::uint8_t>(c.stored)}}));
        }

        prompter.answerText("0");
        prompter.answerText(c.answer);
        child<QPushButton>("Command10")->click();
        const auto mirrorPrompts = prompter.take();
        if (c.stored < 0) {
            EXPECT_EQ(mirrorPrompts.back(), error(roomNotNumeric));
            EXPECT_FALSE(document.Levels[2].MirrorEx);
        } else {
            EXPECT_EQ(mirrorPrompts.size(), 2u);
            EXPECT_EQ(document.Levels[2].Mirror.Room, c.stored);
        }
    }
    // The X answer: words are not numbers either.
    for (const char* word : {"nan", "inf", "-Infinity"}) {
        SCOPED_TRACE(word);
        prompter.answerText(word);
        child<QPushButton>("Command10")->click();
        EXPECT_EQ(prompter.take().back(), error("La coordinata X deve essere un valore numerico"));
    }
}

TEST_F(LevelPanelTest, MirrorBoxes) {
    const QString roomMessage = "Il numero massimo di stanze in Tomb Raider è 255";
    // A room above 255 is not stored; the message comes once the user is done with the
    // box, which then shows the room the level still has.
    paste(box("txtMirrorRoom"), "300");
    EXPECT_EQ(level().Mirror.Room, 9);
    EXPECT_TRUE(prompter.prompts().empty());
    finish(box("txtMirrorRoom"));
    EXPECT_EQ(box("txtMirrorRoom")->text(), "9");
    EXPECT_EQ(level().Mirror.Room, 9);
    EXPECT_EQ(prompter.take(), (std::vector<test::Prompt>{error(roomMessage)}));
    type(box("txtMirrorRoom"), "12");
    EXPECT_EQ(level().Mirror.Room, 12);

    struct Case {
        const char* typed;
        std::int32_t value;
        const char* held;  // the box's text once typed into: hexadecimal digits and blanks
        const char* shown; // once the user is done with the box
    };
    const Case cases[] = {
        {"8000", 32768, "8000", "8000"}, {"FFFFF000", -4096, "FFFFF000", "FFFFF000"},
        {"ff zz", 255, "ff ", "FF"},     {"", 0, "", "0"},
        {"00a", 10, "00a", "A"},         {"123456789", -1, "FFFFFFFF", "FFFFFFFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        type(box("txtMirrorValue"), c.typed);
        EXPECT_EQ(level().Mirror.Value, c.value);
        EXPECT_EQ(box("txtMirrorValue")->text(), c.held);
        finish(box("txtMirrorValue"));
        EXPECT_EQ(level().Mirror.Value, c.value);
        EXPECT_EQ(box("txtMirrorValue")->text(), c.shown);
    }
    EXPECT_TRUE(level().MirrorEx);
}

TEST_F(LevelPanelTest, MirrorDialog) {
    QPushButton* dialog = child<QPushButton>("Command10");
    const auto asks = [](const char* prompt) {
        return input("Effetto specchio", QString::fromUtf8(prompt), "0");
    };
    panel->showLevel(2);
    QSignalSpy refreshes(panel.get(), &LevelPanel::refreshRequested);

    prompter.answerText("31");
    prompter.answerText("5");
    dialog->click();
    EXPECT_EQ(prompter.take(), (std::vector<test::Prompt>{asks("Coordinata X:"), asks("Stanza:")}));
    EXPECT_EQ(document.Levels[2].Mirror, (MirrorInfo{5, 32768}));
    EXPECT_TRUE(document.Levels[2].MirrorEx);
    EXPECT_EQ(box("txtMirrorValue")->text(), "8000");
    EXPECT_EQ(refreshes.count(), 1);

    struct Case {
        std::vector<QString> answers;
        std::vector<test::Prompt> prompts;
    };
    const Case unchanged[] = {
        {{""}, {asks("Coordinata X:")}},
        {{"1", ""}, {asks("Coordinata X:"), asks("Stanza:")}},
        {{"a"}, {asks("Coordinata X:"), error("La coordinata X deve essere un valore numerico")}},
        {{"1", "b"},
         {asks("Coordinata X:"), asks("Stanza:"),
          error("La stanza deve essere un valore numerico")}},
        {{"1", "256"},
         {asks("Coordinata X:"), asks("Stanza:"),
          error("Il numero massimo di stanze in Tomb Raider è 255")}},
    };
    for (const auto& c : unchanged) {
        SCOPED_TRACE(c.answers.front().toStdString());
        const LevelRecord before = document.Levels[2];
        for (const QString& answer : c.answers)
            prompter.answerText(answer);
        dialog->click();
        EXPECT_EQ(prompter.take(), c.prompts);
        EXPECT_EQ(document.Levels[2], before);
    }
    EXPECT_EQ(box("txtMirrorRoom")->text(), "255");
    EXPECT_EQ(refreshes.count(), 1);

    // X of 0 is 1024; an X whose plane leaves the 32-bit range is clamped to it.
    prompter.answerText("0");
    prompter.answerText("0");
    dialog->click();
    EXPECT_EQ(document.Levels[2].Mirror.Value, 1024);
    prompter.answerText("3e9");
    prompter.answerText("0");
    dialog->click();
    EXPECT_EQ(document.Levels[2].Mirror.Value, INT32_MAX);
    prompter.take();
}

TEST_F(LevelPanelTest, NameLegendFileAndFilmChoices) {
    QSignalSpy renamed(panel.get(), &LevelPanel::levelNameChanged);
    choose(combo("cmbName"), 3);
    EXPECT_EQ(level().Info.StringID, 3);
    EXPECT_EQ(renamed.count(), 1);

    choose(combo("cmbLegend"), 0);
    EXPECT_FALSE(level().LegendEx);
    EXPECT_EQ(level().Legend, 2);
    choose(combo("cmbLegend"), 2);
    EXPECT_TRUE(level().LegendEx);
    EXPECT_EQ(level().Legend, 1);

    choose(combo("cmbFN"), 2);
    EXPECT_EQ(level().Info.FileNameID, 2);

    choose(combo("cmbFMV"), 5);
    EXPECT_EQ(level().FMV, 5); // the top bit is cleared by a choice
    choose(combo("cmbCut"), 0);
    EXPECT_EQ(level().Cut, 0);
    EXPECT_EQ(combo("cmbFMV")->count(), 128);
    EXPECT_EQ(combo("cmbCut")->count(), 36);
}

TEST_F(LevelPanelTest, NamesBeyondAByteAreRefused) {
    document.Texts.Strings.resize(300, Text("x\0", 2));
    document.Texts.NumPC =
        static_cast<std::int16_t>(300 - document.Texts.NumGeneric - document.Texts.NumPSX);
    panel->fillStrings();
    panel->showLevel(1);
    const LevelRecord before = level();
    QComboBox* names = combo("cmbName");
    names->setCurrentIndex(280);
    emit names->activated(280); // far down a long list, where the keyboard is slow
    EXPECT_EQ(level(), before);
    EXPECT_EQ(names->currentIndex(), before.Info.StringID);
    EXPECT_EQ(prompter.take().size(), 1u);
}

TEST_F(LevelPanelTest, ResidentCutscenesAddAndRemove) {
    QPushButton* add = child<QPushButton>("Command3");
    QPushButton* remove = child<QPushButton>("Command4");
    const auto asks = input("Aggiungi cutscene all'interno del livello", "ID cutscene:", "0");
    using Rows = std::vector<std::pair<QString, QString>>;

    // A loaded level whose cutscene came from the third opcode numbers the next 2.
    prompter.answerText("7");
    add->click();
    EXPECT_EQ(cutRows(), (Rows{{"3", "21"}, {"2", "7"}}));

    panel->showLevel(2);
    for (const char* answer : {"5", "6", "7", "300"}) {
        prompter.answerText(answer);
        add->click();
    }
    EXPECT_EQ(cutRows(), (Rows{{"1", "5"}, {"2", "6"}, {"3", "7"}, {"4", "255"}}));
    prompter.take();
    add->click();
    EXPECT_EQ(prompter.take(), (std::vector<test::Prompt>{
                                   error("Impossibile aggiungere più di 4 cutscene per livello")}));

    // Nothing selected: nothing happens.
    cuts()->clearSelection();
    remove->click();
    EXPECT_TRUE(prompter.prompts().empty());

    cuts()->setCurrentItem(cuts()->topLevelItem(0));
    prompter.answerNo();
    remove->click();
    EXPECT_EQ(cutRows().size(), 4u);
    cuts()->setCurrentItem(cuts()->topLevelItem(0));
    prompter.answerYes();
    remove->click();
    EXPECT_EQ(prompter.take(), (std::vector<test::Prompt>{
                                   question("Conferma", "Sei sicuro di rimuovere Cutscene #1?"),
                                   question("Conferma", "Sei sicuro di rimuovere Cutscene #1?")}));
    EXPECT_EQ(cutRows(), (Rows{{"1", "6"}, {"2", "7"}, {"3", "255"}}));
    EXPECT_EQ(document.Levels[2].ResidentCuts,
              (std::vector<ResidentCut>{{1, 6}, {2, 7}, {3, 255}}));

    cuts()->setCurrentItem(cuts()->topLevelItem(2));
    prompter.answerYes();
    remove->click();
    EXPECT_EQ(cutRows(), (Rows{{"1", "6"}, {"2", "7"}}));
    prompter.take();

    for (const QString& answer : {QString(), QString("x")}) {
        prompter.answerText(answer);
        add->click();
        EXPECT_EQ(prompter.take(), (std::vector<test::Prompt>{
                                       asks, error("Devi inserire un numero come ID cutscene")}));
    }
    EXPECT_EQ(document.Levels[2].ResidentCuts.size(), 2u);
}

TEST_F(LevelPanelTest, EditsThroughThePanelReachTheSavedFile) {
    panel->showLevel(2);
    check("chkHorizon")->click();
    check("chkFog")->click();
    type(box("txtFog_2"), "77");
    check("chkLayer1")->click();
    type(box("txtLayer1_3"), "200");
    type(box("txtCamera_5"), "-123456");
    type(box("txtTrack"), "42");
    type(box("txtUV"), "9");
    check("chkMirror")->click();
    type(box("txtMirrorValue"), "ABC");
    type(box("txtMirrorRoom"), "6");
    choose(combo("cmbFMV"), 17);
    choose(combo("cmbCut"), 4);
    choose(combo("cmbLegend"), 1);
    prompter.answerText("33");
    child<QPushButton>("Command3")->click();
    prompter.take();

    const ScriptPairBytes saved = writeScriptPair(document);
    const LevelRecord reread = readScriptPair(saved.script, saved.language).Levels[2];
    EXPECT_TRUE(reread.Info.Flags & LevelFlag::Horizon);
    EXPECT_TRUE(reread.FogEx);
    EXPECT_EQ(reread.Fog.Blue, 77);
    EXPECT_TRUE(reread.Layer1Ex);
    EXPECT_EQ(reread.Layer1.CloudsSpeed, 200);
    EXPECT_EQ(reread.LoadCamera.DestZ, -123456);
    EXPECT_EQ(reread.Info.AudioTrack, 42);
    EXPECT_EQ(reread.UVRotate, 9);
    EXPECT_EQ(reread.Mirror, (MirrorInfo{6, 0xABC}));
    EXPECT_TRUE(reread.MirrorEx);
    EXPECT_EQ(reread.FMV, 17);
    EXPECT_EQ(reread.Cut, 4);
    EXPECT_TRUE(reread.LegendEx);
    EXPECT_EQ(reread.Legend, 0);
    EXPECT_EQ(reread.ResidentCuts, (std::vector<ResidentCut>{{1, 33}}));
}

} // namespace
} // namespace quillmark::panel
