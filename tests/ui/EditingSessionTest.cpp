// A long editing session of seeded random user actions through the real widgets of
// the main window, its panels and its three dialogs, with saves and reloads among
// them. After every action the document must keep within the limits of the model;
// after every save the files must read back as the document in memory, but for what
// a save normalises; a refused save must change nothing.
//
// QUILLMARK_LONG_SESSION=<actions> runs a longer session (300 actions by default),
// QUILLMARK_SESSION_SEED=<n> another seed.

#include "DialogTesting.h"
#include "app/EditHistory.h"
#include "app/frmEditor.h"
#include "dialogs/frmEx.h"
#include "dialogs/frmOptions.h"
#include "dialogs/frmStrings.h"
#include "script/ObjectList.h"
#include "script/ScriptIo.h"
#include "support/RandomPrompter.h"
#include "support/TestPairs.h"
#include "support/WidgetActions.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
#include <string_view>

namespace quillmark::test {
namespace {

using namespace std::string_literals;

int environmentNumber(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// What a save and a load make of a document: the item tables regrouped by kind and
// the object list rebuilt from them; the UVRotate flag follows the value; the values
// of an attribute whose present flag is off are not written; an FMV, ResetHUB or load
// camera other than zero is written (and so read as present) whatever its flag; the
// title level's block has no name. The encoded blocks are the writer's by-product and
// no reader's.
ScriptDocument savedForm(ScriptDocument document) {
    document.LevelBlocks.clear();
    for (std::size_t i = 0; i < document.Levels.size(); ++i) {
        LevelRecord& level = document.Levels[i];
        static_cast<ItemTables&>(level) = rebuildItemTables(level.Objects, i);
        level.Objects = flattenObjects(level);
        level.UVRotateEx = level.UVRotate != 0;
        level.FMVEx = level.FMVEx || level.FMV != 0;
        level.ResetHUBEx = level.ResetHUBEx || level.ResetHUB != 0;
        level.LoadCameraEx = level.LoadCameraEx || level.LoadCamera != LoadCameraInfo{};
        if (!level.Layer1Ex)
            level.Layer1 = {};
        if (!level.Layer2Ex)
            level.Layer2 = {};
        if (!level.LensFlareEx)
            level.LensFlare = {};
        if (!level.FogEx)
            level.Fog = {};
        if (!level.MirrorEx)
            level.Mirror = {};
        if (!level.LegendEx)
            level.Legend = 0;
        if (i == 0)
            level.Info.StringID = 0;
    }
    return document;
}

// The document without what only describes the file last read or written (offsets,
// lengths, encoded blocks) and without the item tables, which are stale after a load
// until a save rebuilds them: what the user edits.
ScriptDocument editedContent(ScriptDocument document) {
    document.Header.FileNamesLength = 0;
    document.Header.LevelsLength = 0;
    document.FileNameOffsets.clear();
    document.LevelOffsets.clear();
    document.LevelBlocks.clear();
    document.Texts.GenericLength = 0;
    document.Texts.PSXLength = 0;
    document.Texts.PCLength = 0;
    document.Texts.Offsets.clear();
    for (LevelRecord& level : document.Levels)
        static_cast<ItemTables&>(level) = {};
    return document;
}

// The edited content but for the mirror value of a level without a mirror, which the
// mirror box stores as it shows it (0) whenever such a level is shown, and no save
// writes.
ScriptDocument withoutHiddenMirrors(ScriptDocument document) {
    document = editedContent(std::move(document));
    for (LevelRecord& level : document.Levels)
        if (!level.MirrorEx)
            level.Mirror.Value = 0;
    return document;
}

bool isComplete(const ObjectEntry& entry) {
    return isValidObjectKind(entry.Kind) && entry.ID >= 1 &&
           entry.ID <= objectKindIdCount(entry.Kind) &&
           (objectKindHasPieces(entry.Kind) ? entry.Piece == 1 || entry.Piece == 2
                                            : entry.Piece == 0);
}

bool endsWithZero(const Text& text) {
    return !text.empty() && text.back() == '\0';
}

// Texts typed into the number boxes: every width's edges, beyond them, fractions,
// hexadecimal, junk. QTest types Latin-1 only.
const char* const kBoxTexts[] = {"0",
                                 "1",
                                 "7",
                                 "42",
                                 "127",
                                 "128",
                                 "255",
                                 "256",
                                 "1000",
                                 "-1",
                                 "-129",
                                 "32767",
                                 "32768",
                                 "-32769",
                                 "65535",
                                 "2147483647",
                                 "2147483648",
                                 "-2147483649",
                                 "99999999999999999999999",
                                 "1e10",
                                 "1e400",
                                 "-1e400",
                                 "3.5",
                                 "2.5",
                                 "0.5",
                                 "12abc",
                                 "abc",
                                 "",
                                 "  9 ",
                                 "&H1F",
                                 "&HFFFFFFFFF",
                                 "FFFF",
                                 "FFFFFFFFF",
                                 "deadbeef",
                                 "-",
                                 "+",
                                 ".",
                                 "1,5"};

// Texts for the string editor, some with characters no 8-bit code page holds.
const char* const kStringTexts[] = {"Nuovo livello", "Citt\u00E0",       "\u20AC 5",       "", "x",
                                    "\u4E2D\u6587",  "Tempio\nsommerso", "Ca\u00F1\u00F3n"};

const char* const kCheckBoxes[] = {"chkY",      "chkHorizon", "chkLight", "chkTrain",  "chkPulse",
                                   "chkCol",    "check1",     "chkTimer", "chkHorus",  "chkLayer1",
                                   "chkLayer2", "chkLens",    "chkUV",    "chkMirror", "chkFog"};

const char* const kBoxes[] = {
    "txtTrack",    "txtCamera_0", "txtCamera_1", "txtCamera_2",   "txtCamera_3",    "txtCamera_4",
    "txtCamera_5", "txtCamera_6", "txtLayer1_0", "txtLayer1_1",   "txtLayer1_2",    "txtLayer1_3",
    "txtLayer2_0", "txtLayer2_1", "txtLayer2_2", "txtLayer2_3",   "txtL_0",         "txtL_1",
    "txtL_2",      "txtL_3",      "txtL_4",      "txtL_5",        "txtFog_0",       "txtFog_1",
    "txtFog_2",    "txtResetHUB", "txtUV",       "txtMirrorRoom", "txtMirrorValue", "txtObj_0",
    "txtObj_1",    "txtObj_2",    "txtObj_3",    "txtObj_4",      "txtObj_5"};

const char* const kCombos[] = {"cmbFN",   "cmbName", "cmbLegend", "cmbCut",   "cmbFMV",
                               "cmbType", "cmbID",   "cmbCombo",  "cmbString"};

class EditingSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(programFolder.isValid() && work.isValid());
        // A pair with more strings than a level name may use, objects, cutscenes.
        ScriptDocument document = smallDocument();
        for (int i = 5; i < 300; ++i)
            document.Texts.Strings.push_back("Stringa " + std::to_string(i) + '\0');
        document.Texts.NumGeneric = 300;
        document.Levels[2].Objects = {{ObjectKind::Key, 2, 3, 0, {1, 2, 3, 4, 5, 6}},
                                      {ObjectKind::PickupCombo, 4, 280, 2, {}}};
        document.Levels[2].ResidentCuts = {{1, 5}, {2, 9}};
        document.Levels[1].MirrorEx = true;
        document.Levels[1].Mirror = {3, 4096};
        const PairFiles start = writePair(work.path(), document);
        open(start, work.path());
        ASSERT_EQ(window->document().Levels.size(), 3u);
    }

    // A new main window with `pair` loaded; saves go to `saveFolder`.
    void open(const PairFiles& pair, const QString& saveFolder) {
        scriptPath = QDir(saveFolder).filePath("OUT_SCRIPT.DAT");
        languagePath = QDir(saveFolder).filePath("OUT_ENGLISH.DAT");
        window = std::make_unique<app::frmEditor>(prompter, programFolder.path());
        window->show();
        prompter.queuePath(pair.script);
        prompter.queuePath(pair.language);
        button("Command7")->click();
        prompter.take();
        stringCount = window->document().Texts.Strings.size();
    }

    template <typename T> T* find(const char* name) const {
        T* widget = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QAbstractButton* button(const char* name) const { return find<QAbstractButton>(name); }

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    template <typename T, std::size_t N> const T& pick(const T (&items)[N]) {
        return items[static_cast<std::size_t>(below(static_cast<int>(N)))];
    }
    bool chance(double p) { return std::bernoulli_distribution(p)(random); }

    // Clicks row n of a list, scrolled into view, as the user does.
    static void clickListRow(QListWidget* list, int n) {
        QListWidgetItem* item = list->item(n);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(item).center());
    }
    static void clickTreeRow(QTreeWidget* tree, int n) {
        QTreeWidgetItem* item = tree->topLevelItem(n);
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(item).center());
    }

    void selectLevel() {
        auto* levels = find<QListWidget>("lstLevels");
        if (levels->count() > 0)
            clickListRow(levels, below(levels->count()));
    }
    void selectFileName() {
        auto* names = find<QListWidget>("lstFileNames");
        if (names->count() > 0)
            clickListRow(names, below(names->count()));
    }
    void clickRowOf(const char* tree) {
        auto* rows = find<QTreeWidget>(tree);
        if (rows->topLevelItemCount() > 0)
            clickTreeRow(rows, below(rows->topLevelItemCount()));
    }

    void typeInABox() {
        QLineEdit* box = find<QLineEdit>(pick(kBoxes));
        if (!box->isEnabled())
            return;
        const QString text = QString::fromLatin1(pick(kBoxTexts));
        if (chance(0.7))
            typeInto(box, text);
        else
            pasteInto(box, text);
    }

    void chooseInACombo() {
        auto* list = find<QComboBox>(pick(kCombos));
        if (list->isEnabled() && list->count() > 0)
            chooseEntry(list, below(list->count()));
    }

    template <typename Dialog>
    void whileOpen(const char* name, const std::function<void(Dialog&)>& drive) {
        EXPECT_TRUE(test::whileOpen<Dialog>(button(name), drive)) << name;
    }

    static void replaceText(QLineEdit* box, const QString& text) {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        typeCharacters(box, text);
    }

    void editStrings() {
        whileOpen<dialogs::frmStrings>("Command6", [this](dialogs::frmStrings& dialog) {
            auto* list = control<QListWidget>(dialog, "lstStrings");
            auto* text = control<QPlainTextEdit>(dialog, "txtString");
            for (int edits = below(3) + 1; edits > 0; --edits) {
                clickListRow(list, below(list->count()));
                text->selectAll();
                QTest::keyClick(text, Qt::Key_Delete);
                typeCharacters(text, QString::fromUtf8(pick(kStringTexts)));
                if (chance(0.3)) {
                    const char* accents[] = {"Command4", "Command5", "Command6", "Command7",
                                             "Command8"};
                    control<QAbstractButton>(dialog, pick(accents))->click();
                }
                if (chance(0.8))
                    control<QAbstractButton>(dialog, "Command1")->click(); // Applica
            }
            const char* closers[] = {"Command2", "Command3"}; // OK, Annulla
            control<QAbstractButton>(dialog, pick(closers))->click();
        });
    }

    void editOptions() {
        whileOpen<dialogs::frmOptions>("Command11", [this](dialogs::frmOptions& dialog) {
            const char* flags[] = {"chkFlags_0", "chkFlags_1", "chkFlags_2", "chkFlags_3"};
            control<QCheckBox>(dialog, pick(flags))->click();
            if (chance(0.5))
                replaceText(control<QLineEdit>(dialog, "txtFrameRate"),
                            QString::fromLatin1(pick(kBoxTexts)));
            if (chance(0.5))
                replaceText(control<QLineEdit>(dialog, "txtSec"),
                            QString::fromLatin1(pick(kBoxTexts)));
            const char* closers[] = {"Command2", "Command1"}; // OK, Annulla
            control<QAbstractButton>(dialog, pick(closers))->click();
        });
    }

    void editExtensions() {
        whileOpen<dialogs::frmEx>("Command13", [this](dialogs::frmEx& dialog) {
            const char* boxes[] = {"txtExtensions_0", "txtExtensions_1", "txtExtensions_2",
                                   "txtExtensions_3", "txtExtensions_4", "txtExtensions_5"};
            const char* texts[] = {"", "a", "tr4", "PSXX", "b\u00E9", "\u4E2D", "."};
            replaceText(control<QLineEdit>(dialog, pick(boxes)), QString::fromUtf8(pick(texts)));
            const char* closers[] = {"Command1", "Command2"}; // OK, Annulla
            control<QAbstractButton>(dialog, pick(closers))->click();
        });
    }

    static QByteArray bytesOrAbsent(const QString& path) {
        return QFileInfo(path).isFile() ? readBytes(path) : QByteArray("<absent>");
    }

    // "Salva" to the session's two files; what was saved must read back as the document
    // in memory, and sometimes "Carica" reads it back into the window.
    void saveAndCheck() {
        const ScriptDocument before = window->document();
        const QByteArray scriptBefore = bytesOrAbsent(scriptPath);
        const QByteArray languageBefore = bytesOrAbsent(languagePath);
        prompter.queuePath(scriptPath);
        prompter.queuePath(languagePath);
        button("Command15")->click();
        const std::vector<Prompt> prompts = prompter.take();
        ASSERT_GE(prompts.size(), 3u);
        // A save over files that hold more (the session's edits removed every level's
        // file, say) asks first; No writes nothing.
        const bool asked =
            prompts[2].kind == PromptKind::YesNo && prompts[2].icon == ui::MessageIcon::Warning;
        ASSERT_LE(prompts.size(), asked ? 4u : 3u);
        if (asked && prompts.size() == 3) {
            ++refusedSaves;
            EXPECT_TRUE(window->document() == before);
            EXPECT_EQ(bytesOrAbsent(scriptPath), scriptBefore);
            EXPECT_EQ(bytesOrAbsent(languagePath), languageBefore);
            return;
        }
        const Prompt& outcome = prompts.back();
        if (outcome.kind == PromptKind::Message && outcome.icon == ui::MessageIcon::Error) {
            // Refused (a table overflows, a block is too long, ...): nothing changed.
            ++refusedSaves;
            EXPECT_TRUE(outcome.text.startsWith("Errore 10")) << outcome.text.toStdString();
            EXPECT_TRUE(window->document() == before);
            EXPECT_EQ(bytesOrAbsent(scriptPath), scriptBefore);
            EXPECT_EQ(bytesOrAbsent(languagePath), languageBefore);
            return;
        }
        ASSERT_EQ(outcome.title, QStringLiteral("Salvataggio completato"))
            << outcome.text.toStdString();
        ++saves;
        // What the user edited is as it was; only what a save recomputes changed.
        EXPECT_TRUE(editedContent(window->document()) == editedContent(before));

        const ScriptDocument reread =
            readScriptPair(bytesOf(readBytes(scriptPath)), bytesOf(readBytes(languagePath)));
        const ScriptDocument expected = savedForm(window->document());
        EXPECT_TRUE(savedForm(reread) == expected);
        EXPECT_TRUE(reread.Header == expected.Header);
        EXPECT_EQ(reread.FileNames, expected.FileNames);
        EXPECT_EQ(reread.Texts, expected.Texts);
        for (std::size_t i = 0; i < std::min(reread.Levels.size(), expected.Levels.size()); ++i) {
            SCOPED_TRACE("level " + std::to_string(i));
            EXPECT_EQ(reread.Levels[i], expected.Levels[i]);
        }

        if (mayReload && chance(0.5)) {
            prompter.queuePath(scriptPath);
            prompter.queuePath(languagePath);
            button("Command7")->click();
            EXPECT_EQ(prompter.take().size(), 2u); // the two dialogs, no message
            EXPECT_TRUE(window->document() == reread);
            ++reloads;
        }
    }

    // A dialog of "Carica" or "Salva" cancelled: nothing changes.
    // "Carica" with unsaved edits asks first; whatever the answer, the next dialog is
    // cancelled (no path is queued), and so nothing is saved or loaded.
    void cancelLoadOrSave() {
        const ScriptDocument before = window->document();
        const bool load = chance(0.5);
        const bool asks = load && window->hasUnsavedChanges();
        button(load ? "Command7" : "Command15")->click();
        const auto prompts = prompter.take();
        ASSERT_FALSE(prompts.empty());
        if (asks) {
            EXPECT_EQ(prompts[0].kind, PromptKind::YesNoCancel);
            EXPECT_LE(prompts.size(), 2u);
        } else {
            EXPECT_EQ(prompts.size(), 1u);
        }
        EXPECT_TRUE(window->document() == before);
    }

    void checkInvariants() {
        const ScriptDocument& document = window->document();
        ASSERT_FALSE(prompter.pathsLeft());
        ASSERT_GE(document.Levels.size(), 1u);
        ASSERT_LE(document.Levels.size(), kMaxLevels);
        ASSERT_LE(document.FileNames.size(), kMaxFileNames);
        ASSERT_EQ(document.Texts.Strings.size(), stringCount);
        for (const Text& name : document.FileNames)
            ASSERT_TRUE(endsWithZero(name));
        for (const Text& text : document.Texts.Strings)
            ASSERT_TRUE(endsWithZero(text));
        for (const Extension& extension :
             {document.Extensions.PSXLevel, document.Extensions.PSXFMV, document.Extensions.PSXCut,
              document.Extensions.PCLevel, document.Extensions.PCFMV, document.Extensions.PCCut}) {
            ASSERT_EQ(extension[0], '.');
            ASSERT_NE(std::find(extension.begin() + 1, extension.end(), 0), extension.end());
        }
        for (std::size_t i = 0; i < document.Levels.size(); ++i) {
            SCOPED_TRACE("level " + std::to_string(i));
            const LevelRecord& level = document.Levels[i];
            ASSERT_LE(level.Objects.size(), kMaxObjects);
            for (const ObjectEntry& entry : level.Objects)
                ASSERT_TRUE(isComplete(entry)) << static_cast<int>(entry.Kind) << " "
                                               << int{entry.ID} << " " << int{entry.Piece};
            ASSERT_LE(level.ResidentCuts.size(), 4u);
            for (std::size_t k = 0; k < level.ResidentCuts.size(); ++k)
                ASSERT_EQ(level.ResidentCuts[k].ID, k + 1);
        }
        // The window shows the document.
        ASSERT_EQ(find<QListWidget>("lstLevels")->count(),
                  static_cast<int>(document.Levels.size()));
        ASSERT_EQ(find<QListWidget>("lstFileNames")->count(),
                  static_cast<int>(document.FileNames.size()));
        ASSERT_EQ(find<QComboBox>("cmbFN")->count(), static_cast<int>(document.FileNames.size()));
        ASSERT_EQ(find<QComboBox>("cmbName")->count(), static_cast<int>(stringCount));
        const int shown = find<QListWidget>("lstLevels")->currentRow();
        ASSERT_LT(shown, static_cast<int>(document.Levels.size()));
        if (shown >= 0) {
            ASSERT_EQ(
                find<QTreeWidget>("lstObj")->topLevelItemCount(),
                static_cast<int>(document.Levels[static_cast<std::size_t>(shown)].Objects.size()));
            ASSERT_EQ(find<QTreeWidget>("lstCuts")->topLevelItemCount(),
                      static_cast<int>(
                          document.Levels[static_cast<std::size_t>(shown)].ResidentCuts.size()));
            // The ResetHUB and UVRotate ticks show what a save writes: ResetHUB's opcode
            // and bit 0x0400 (half when they disagree), UVRotate's opcode.
            const LevelRecord& level = document.Levels[static_cast<std::size_t>(shown)];
            const bool hubOpcode = level.ResetHUBEx || level.ResetHUB != 0;
            const bool hubBit =
                (static_cast<std::uint16_t>(level.Info.Flags) & LevelFlag::ResetHub) != 0;
            ASSERT_EQ(find<QCheckBox>("check1")->checkState(),
                      hubOpcode != hubBit ? Qt::PartiallyChecked
                                          : (hubOpcode ? Qt::Checked : Qt::Unchecked));
            ASSERT_EQ(find<QCheckBox>("chkUV")->isChecked(), level.UVRotate != 0);
        }
    }

    struct Action {
        const char* name;
        int weight;
        std::function<void()> run;
    };

    std::vector<Action> actions() {
        const auto clickButton = [this](const char* name) {
            return [this, name] {
                button(name)->click();
            };
        };
        return {
            {"select a level", 12,
             [this] {
                 selectLevel();
             }},
            {"click a check box", 12,
             [this] {
                 if (auto* box = find<QCheckBox>(pick(kCheckBoxes)); box->isEnabled())
                     box->click();
             }},
            {"type in a box", 20,
             [this] {
                 typeInABox();
             }},
            {"choose in a list", 14,
             [this] {
                 chooseInACombo();
             }},
            {"add a level", 3, clickButton("cmdAddLevel")},
            {"remove a level", 2,
             [this] {
                 selectLevel();
                 button("cmdLevelDelete")->click();
             }},
            {"add a file name", 3, clickButton("Command1")},
            {"remove a file name", 2,
             [this] {
                 if (chance(0.8))
                     selectFileName();
                 button("Command2")->click();
             }},
            {"change a file name", 2,
             [this] {
                 if (chance(0.8))
                     selectFileName();
                 button("Command16")->click();
             }},
            {"add a cutscene", 3, clickButton("Command3")},
            {"remove a cutscene", 2,
             [this] {
                 clickRowOf("lstCuts");
                 button("Command4")->click();
             }},
            {"mirror", 2, clickButton("Command10")},
            {"click an object", 5,
             [this] {
                 clickRowOf("lstObj");
             }},
            {"add an object", 4,
             [this] {
                 // Mostly of a kind, ID and piece the user chose first.
                 if (chance(0.7)) {
                     for (const char* name : {"cmbType", "cmbID", "cmbCombo"})
                         if (auto* list = find<QComboBox>(name); list->isEnabled())
                             chooseEntry(list, below(list->count()));
                 }
                 button("Command5")->click();
             }},
            {"change an object", 3, clickButton("Command12")},
            {"remove an object", 8,
             [this] {
                 clickRowOf("lstObj");
                 button("Command14")->click();
             }},
            {"copy an object", 2, clickButton("Command17")},
            {"paste an object", 2, clickButton("Command18")},
            {"strings", 2,
             [this] {
                 editStrings();
             }},
            {"options", 2,
             [this] {
                 editOptions();
             }},
            {"extensions", 2,
             [this] {
                 editExtensions();
             }},
            {"backup", 1, clickButton("Check2")},
            {"about", 1, clickButton("cmdHelp")},
            {"cancel a load or a save", 1,
             [this] {
                 cancelLoadOrSave();
             }},
            {"save", 3,
             [this] {
                 saveAndCheck();
             }},
        };
    }

    std::mt19937 random{static_cast<std::uint32_t>(environmentNumber("QUILLMARK_SESSION_SEED", 4))};
    RandomPrompter prompter{random};
    QTemporaryDir programFolder;
    QTemporaryDir work;
    QString scriptPath, languagePath;
    std::unique_ptr<app::frmEditor> window;
    std::size_t stringCount = 0;
    int saves = 0, refusedSaves = 0, reloads = 0;
    bool mayReload = true; // a load starts the history afresh
};

TEST_F(EditingSessionTest, RandomActionsKeepTheDocumentWithinItsLimitsAndSaveFaithfully) {
    const int length = environmentNumber("QUILLMARK_LONG_SESSION", 300);
    const std::vector<Action> all = actions();
    std::vector<int> weights;
    for (const Action& action : all)
        weights.push_back(action.weight);
    std::discrete_distribution<std::size_t> choose(weights.begin(), weights.end());
    std::vector<int> counts(all.size());

    int done = 0;
    for (; done < length; ++done) {
        const std::size_t which = choose(random);
        SCOPED_TRACE("action " + std::to_string(done) + ": " + all[which].name);
        all[which].run();
        ++counts[which];
        checkInvariants();
        prompter.take();
        if (HasFailure())
            break;
    }
    // The session ends with a save, so that every session checks one.
    if (!HasFailure()) {
        SCOPED_TRACE("final save");
        saveAndCheck();
    }
    std::cout << "[ session ] seed " << environmentNumber("QUILLMARK_SESSION_SEED", 4) << ": "
              << done << " actions, " << saves << " saves (" << reloads << " reloaded), "
              << refusedSaves << " refused saves\n[ session ]";
    for (std::size_t i = 0; i < all.size(); ++i)
        std::cout << ' ' << all[i].name << ' ' << counts[i] << ';';
    std::cout << '\n';
}

// "Annulla" and "Ripeti" over long random sessions on the real pairs: undoing every
// edit gives back the loaded files byte for byte, and redoing every edit gives back the
// files saved before the undoing. The session saves now and then (which moves the
// point the caption's "*" counts from) but never loads, which would start the history
// afresh; among its actions are undos and redos, after which new edits drop what could
// have been redone.
class UndoEditingSessionTest : public EditingSessionTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(programFolder.isValid() && work.isValid());
        mayReload = false;
    }

    // "Salva" to the session's files; whatever the outcome, the session goes on.
    void save(const QString& script, const QString& language) {
        prompter.queuePath(script);
        prompter.queuePath(language);
        button("Command15")->click();
        prompter.take();
        ASSERT_FALSE(prompter.pathsLeft());
    }
    // True when the save into new files named `name` succeeded, with both in `saved`.
    bool saveTo(const QString& name, std::pair<QByteArray, QByteArray>& saved) {
        const QString script = QFileInfo(scriptPath).dir().filePath(name + "_SCRIPT.DAT");
        const QString language = QFileInfo(scriptPath).dir().filePath(name + "_LANGUAGE.DAT");
        EXPECT_FALSE(QFileInfo::exists(script) || QFileInfo::exists(language));
        save(script, language);
        if (!QFileInfo(script).isFile() || !QFileInfo(language).isFile())
            return false;
        saved = {readBytes(script), readBytes(language)};
        return true;
    }

    std::vector<Action> undoActions() {
        std::vector<Action> all = actions();
        for (Action& action : all)
            if (std::string_view(action.name) == "save")
                action.run = [this] {
                    save(scriptPath, languagePath);
                };
        all.push_back({"undo", 6, [this] {
                           window->undoAction()->trigger();
                       }});
        all.push_back({"redo", 3, [this] {
                           window->redoAction()->trigger();
                       }});
        return all;
    }
};

TEST_F(UndoEditingSessionTest, UndoingEveryEditGivesBackTheLoadedFilesAndRedoingGivesBackTheEdits) {
    const auto pairs = realPairs();
    if (pairs.empty())
        GTEST_SKIP() << "no real pairs at " << realScriptsFolder().toStdString();
    const int length = environmentNumber("QUILLMARK_LONG_SESSION", 300);
    const int baseSeed = environmentNumber("QUILLMARK_SESSION_SEED", 4);
    for (std::size_t p = 0; p < pairs.size(); ++p) {
        const PairFiles& pair = pairs[p];
        const auto seed = static_cast<std::uint32_t>(baseSeed) + static_cast<std::uint32_t>(p);
        // Pair p runs with QUILLMARK_SESSION_SEED + p.
        SCOPED_TRACE(pair.script.toStdString() + ", seed " + std::to_string(seed));
        random.seed(seed);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        open(pair, folder.path());
        const ScriptDocument loaded = window->document();
        const QByteArray loadedScript = readBytes(pair.script);
        const QByteArray loadedLanguage = readBytes(pair.language);

        const std::vector<Action> all = undoActions();
        std::vector<int> weights;
        for (const Action& action : all)
            weights.push_back(action.weight);
        std::discrete_distribution<std::size_t> choose(weights.begin(), weights.end());
        for (int done = 0; done < length && !HasFailure(); ++done) {
            const std::size_t which = choose(random);
            SCOPED_TRACE("action " + std::to_string(done) + ": " + all[which].name);
            all[which].run();
            checkInvariants();
            prompter.take();
        }
        ASSERT_FALSE(HasFailure());
        // What redo could still bring back belongs to the session's end.
        while (window->redoAction()->isEnabled())
            window->redoAction()->trigger();
        std::pair<QByteArray, QByteArray> before;
        const bool editedSaves = saveTo("EDITED", before);
        // As the save left it: a save brings the extension block's control record up to
        // date with the level count and the options word.
        const ScriptDocument edited = window->document();

        int undone = 0;
        while (window->undoAction()->isEnabled()) {
            window->undoAction()->trigger();
            ++undone;
            ASSERT_LT(undone, 100000);
        }
        EXPECT_GT(undone, 0);
        // A session longer than the history's bound undoes its newest entries only; the
        // way back to the loaded pair is then the redo below.
        EXPECT_LE(undone, app::EditHistory::kMaxEntries);
        if (undone < app::EditHistory::kMaxEntries) {
            EXPECT_TRUE(editedContent(window->document()) == editedContent(loaded));
            std::pair<QByteArray, QByteArray> undoneFiles;
            ASSERT_TRUE(saveTo("UNDONE", undoneFiles));
            EXPECT_TRUE(undoneFiles.first == loadedScript) << "SCRIPT.DAT differs after undoing";
            EXPECT_TRUE(undoneFiles.second == loadedLanguage) << "the language file differs";
        } else {
            EXPECT_TRUE(window->hasUnsavedChanges());
        }

        int redone = 0;
        while (window->redoAction()->isEnabled()) {
            window->redoAction()->trigger();
            ++redone;
        }
        EXPECT_EQ(redone, undone);
        EXPECT_TRUE(withoutHiddenMirrors(window->document()) == withoutHiddenMirrors(edited));
        std::pair<QByteArray, QByteArray> redoneFiles;
        EXPECT_EQ(saveTo("REDONE", redoneFiles), editedSaves);
        if (editedSaves) {
            EXPECT_TRUE(redoneFiles.first == before.first) << "SCRIPT.DAT differs after redoing";

            EXPECT_TRUE(redoneFiles.second == before.second) << "the language file differs";
        }
        std::cout << "[ undo ] " << pair.script.toStdString() << ", seed " << seed << ": " << undone
                  << " edits undone and redone; the edited pair "
                  << (editedSaves ? "saved" : "refused by the save") << "\n";
        if (HasFailure())
            return;
    }
}

} // namespace
} // namespace quillmark::test
