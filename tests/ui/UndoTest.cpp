// "Annulla" and "Ripeti" of the main window, the "*" of its caption while edits are
// unsaved, and the question "Esci" asks about them.

#include "DialogTesting.h"
#include "EditorFixture.h"
#include "app/EditHistory.h"
#include "dialogs/frmEx.h"
#include "dialogs/frmOptions.h"
#include "dialogs/frmStrings.h"
#include "support/WidgetActions.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <functional>

namespace quillmark::test {
namespace {

const QString kExitQuestion = QStringLiteral("Salvare le modifiche prima di uscire?");

// The answers to the question "Esci" and "Carica" ask before unsaved edits go, and what
// each must do: go on (quit, load) and whether the pair was saved first.
struct LeaveCase {
    const char* name;
    ui::Answer answer;
    bool cancelSave; // "Sì", then "Annulla" in the file dialog
    bool goesOn;
    bool saved;
};
const LeaveCase kLeaveCases[] = {
    {"Annulla", ui::Answer::Cancel, false, false, false},
    {"No", ui::Answer::No, false, true, false},
    {"Sì", ui::Answer::Yes, false, true, true},
    {"Sì, and the save cancelled", ui::Answer::Yes, true, false, false},
};

class UndoTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        pair = writeSmallPair();
        load(pair);
        ASSERT_TRUE(loadMessages.empty());
    }

    QAction* undo() const { return window->undoAction(); }
    QAction* redo() const { return window->redoAction(); }
    QLineEdit* box(const char* name) const { return find<QLineEdit>(name); }
    QString caption(bool modified, const QString& script = {}) const {
        return QStringLiteral("Quillmark - ") +
               QDir::toNativeSeparators(script.isEmpty() ? pair.script : script) +
               (modified ? QStringLiteral("*") : QString());
    }
    // Types into a box of the panel and leaves it with Enter.
    void typeAndFinish(const char* name, const QString& text) {
        typeInto(box(name), text);
        finishTyping(box(name));
    }
    // Quits through "Esci": true when the window closed.
    bool exit() {
        click("Command8");
        return !window->isVisible();
    }
    QString settingsPath() const { return QDir(programFolder.path()).filePath("settings.dat"); }

    PairFiles pair;
};

// Each kind of edit is one entry named after it; undoing it gives back the whole
// document as it was and shows the level it was made on, redoing it the edited one.
TEST_F(UndoTest, EachEditIsOneEntryNamedForItThatUndoesAndRedoesExactly) {
    struct Case {
        const char* action; // the text after "Annulla " and "Ripeti "
        std::function<void()> edit;
    };
    const auto chooseName = [this] {
        chooseEntry(combo("cmbName"), 3);
    };
    const Case cases[] = {
        {"modifica del nome del livello", chooseName},
        {"modifica del file del livello",
         [this] {
             chooseEntry(combo("cmbFN"), 0);
         }},
        {"modifica della traccia audio",
         [this] {
             typeAndFinish("txtTrack", "42");
         }},
        {"modifica della telecamera di caricamento",
         [this] {
             typeAndFinish("txtCamera_4", "-1234");
         }},
        {"modifica dell'opzione Temporale",
         [this] {
             find<QCheckBox>("chkLight")->click();
         }},
        {"modifica di Layer1",
         [this] {
             find<QCheckBox>("chkLayer1")->click();
         }},
        {"modifica di ResetHUB",
         [this] {
             typeAndFinish("txtResetHUB", "12");
         }},
        {"modifica dello specchio",
         [this] {
             find<QCheckBox>("chkMirror")->click();
         }},
        {"modifica della legenda",
         [this] {
             chooseEntry(combo("cmbLegend"), 2);
         }},
        {"modifica dell'FMV",
         [this] {
             chooseEntry(combo("cmbFMV"), 40);
         }},
        {"aggiunta di una cutscene",
         [this] {
             prompter.answerText("7");
             click("Command3");
             prompter.take();
         }},
        {"aggiunta di un livello",
         [this] {
             click("cmdAddLevel");
         }},
        {"rimozione di un livello",
         [this] {
             prompter.answerYes();
             click("cmdLevelDelete");
             prompter.take();
         }},
        {"aggiunta di un nome file",
         [this] {
             prompter.answerText("NUOVO");
             click("Command1");
             prompter.take();
         }},
        {"modifica di un nome file",
         [this] {
             clickRow("lstFileNames", 1);
             prompter.answerText("DATA\\ALTRO");
             click("Command16");
             prompter.take();
         }},
        {"aggiunta di un oggetto",
         [this] {
             click("Command5");
         }},
        {"modifica della stringa 2",
         [this] {
             EXPECT_TRUE(whileOpen<dialogs::frmStrings>(
                 find<QAbstractButton>("Command6"), [](dialogs::frmStrings& dialog) {
                     control<QListWidget>(dialog, "lstStrings")->setCurrentRow(2);
                     control<QPlainTextEdit>(dialog, "txtString")->setPlainText("Santuario");
                     control<QAbstractButton>(dialog, "Command1")->click();
                     control<QAbstractButton>(dialog, "Command3")->click();
                 }));
         }},
        {"modifica delle opzioni principali",
         [this] {
             EXPECT_TRUE(whileOpen<dialogs::frmOptions>(
                 find<QAbstractButton>("Command11"), [](dialogs::frmOptions& dialog) {
                     control<QCheckBox>(dialog, "chkFlags_2")->click();
                     control<QAbstractButton>(dialog, "Command2")->click();
                 }));
         }},
        {"modifica delle estensioni",
         [this] {
             EXPECT_TRUE(whileOpen<dialogs::frmEx>(
                 find<QAbstractButton>("Command13"), [](dialogs::frmEx& dialog) {
                     auto* box = control<QLineEdit>(dialog, "txtExtensions_4");
                     box->selectAll();
                     QTest::keyClicks(box, "XYZ");
                     control<QAbstractButton>(dialog, "Command1")->click();
                 }));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        SetUp();
        clickRow("lstLevels", 2);
        const ScriptDocument loaded = window->document();
        EXPECT_FALSE(undo()->isEnabled());
        EXPECT_EQ(undo()->text(), QStringLiteral("Annulla"));

        c.edit();
        const ScriptDocument edited = window->document();
        const int editedLevel = list("lstLevels")->currentRow();
        ASSERT_FALSE(edited == loaded);
        EXPECT_EQ(undo()->text(), QStringLiteral("Annulla ") + QString::fromUtf8(c.action));
        EXPECT_EQ(window->windowTitle(), caption(true));

        // Another level shown: undoing shows the level of the edit again.
        clickRow("lstLevels", 0);
        undo()->trigger();
        EXPECT_TRUE(window->document() == loaded);
        EXPECT_EQ(list("lstLevels")->currentRow(), 2);
        EXPECT_EQ(list("lstLevels")->count(), static_cast<int>(loaded.Levels.size()));
        EXPECT_EQ(list("lstFileNames")->count(), static_cast<int>(loaded.FileNames.size()));
        EXPECT_FALSE(undo()->isEnabled());
        EXPECT_EQ(redo()->text(), QStringLiteral("Ripeti ") + QString::fromUtf8(c.action));
        EXPECT_EQ(window->windowTitle(), caption(false));

        redo()->trigger();
        EXPECT_TRUE(window->document() == edited);
        EXPECT_EQ(list("lstLevels")->currentRow(), editedLevel);
        EXPECT_EQ(window->windowTitle(), caption(true));
        EXPECT_TRUE(prompter.take().empty());
    }
}

// What changes nothing makes no entry: choosing a level, a refused command, a value
// typed again, a dialog closed with "Annulla".
TEST_F(UndoTest, WhatChangesNothingIsNoEdit) {
    clickRow("lstLevels", 1);
    prompter.answerYes();
    clickRow("lstLevels", 0);
    click("cmdLevelDelete"); // the title level cannot go
    EXPECT_EQ(prompter.take().size(), 2u);
    typeAndFinish("txtTrack", "0");
    EXPECT_TRUE(whileOpen<dialogs::frmOptions>(
        find<QAbstractButton>("Command11"), [](dialogs::frmOptions& dialog) {
            control<QCheckBox>(dialog, "chkFlags_1")->click();
            control<QAbstractButton>(dialog, "Command1")->click();
        }));
    click("Command17"); // "Copia" fills the clipboard, which is not the pair's
    EXPECT_FALSE(undo()->isEnabled());
    EXPECT_EQ(window->windowTitle(), caption(false));
}

// The keys typed into one box are one edit until the user leaves the box (or presses
// Enter); keys in another box are another edit.
TEST_F(UndoTest, TheKeysOfOneBoxAreOneEdit) {
    clickRow("lstLevels", 1);
    const ScriptDocument loaded = window->document();
    box("txtTrack")->selectAll();
    QTest::keyClicks(box("txtTrack"), "123");
    const ScriptDocument typed = window->document();
    EXPECT_EQ(typed.Levels[1].Info.AudioTrack, 123);
    QTest::keyClicks(box("txtCamera_0"), "9");
    finishTyping(box("txtCamera_0"));
    box("txtTrack")->selectAll();
    QTest::keyClicks(box("txtTrack"), "45");
    finishTyping(box("txtTrack"));
    box("txtTrack")->selectAll();
    QTest::keyClicks(box("txtTrack"), "6"); // after Enter: a new edit
    EXPECT_EQ(window->document().Levels[1].Info.AudioTrack, 6);

    undo()->trigger(); // "6"
    EXPECT_EQ(window->document().Levels[1].Info.AudioTrack, 45);
    EXPECT_EQ(box("txtTrack")->text(), QStringLiteral("45"));
    undo()->trigger(); // "45"
    EXPECT_EQ(window->document().Levels[1].Info.AudioTrack, 123);
    undo()->trigger(); // the camera
    EXPECT_TRUE(window->document() == typed);
    EXPECT_EQ(box("txtCamera_0")->text(), QStringLiteral("0"));
    undo()->trigger(); // "123", its three keys at once
    EXPECT_TRUE(window->document() == loaded);
    EXPECT_EQ(box("txtTrack")->text(), QStringLiteral("0"));
    EXPECT_FALSE(undo()->isEnabled());
}

// The history keeps its newest entries only: past the bound the oldest go, what is
// kept still undoes exactly, and the pair as loaded, no longer reachable, stays unsaved.
TEST_F(UndoTest, TheHistoryKeepsItsNewestEntriesWithinItsBound) {
    clickRow("lstLevels", 1);
    constexpr int kEdits = app::EditHistory::kMaxEntries + 3;
    std::vector<ScriptDocument> states = {window->document()};
    for (int i = 0; i < kEdits; ++i) {
        find<QCheckBox>("chkY")->click(); // each click one entry
        states.push_back(window->document());
    }
    int undone = 0;
    while (undo()->isEnabled()) {
        undo()->trigger();
        ++undone;
    }
    EXPECT_EQ(undone, app::EditHistory::kMaxEntries);
    EXPECT_TRUE(window->document() == states[kEdits - app::EditHistory::kMaxEntries]);
    EXPECT_TRUE(window->hasUnsavedChanges());
    EXPECT_EQ(window->windowTitle(), caption(true));
    while (redo()->isEnabled())
        redo()->trigger();
    EXPECT_TRUE(window->document() == states.back());
}

// Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo, wherever the focus is in the window but a
// text box (which undoes its own typing); the menu "Modifica" holds both.
TEST_F(UndoTest, TheKeysAndTheMenu) {
    clickRow("lstLevels", 1);
    const ScriptDocument loaded = window->document();
    find<QCheckBox>("chkTrain")->click();
    const ScriptDocument edited = window->document();
    QApplication::setActiveWindow(window.get());
    list("lstLevels")->setFocus();
    const auto key = [this](Qt::KeyboardModifiers modifiers, Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k, modifiers);
    };
    key(Qt::ControlModifier, Qt::Key_Z);
    EXPECT_TRUE(window->document() == loaded);
    key(Qt::ControlModifier, Qt::Key_Y);
    EXPECT_TRUE(window->document() == edited);
    key(Qt::ControlModifier, Qt::Key_Z);
    key(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
    EXPECT_TRUE(window->document() == edited);

    const QList<QAction*> menus = window->menuBar()->actions();
    ASSERT_EQ(menus.size(), 3); // "File", "Modifica", "Strumenti"
    EXPECT_EQ(menus[1]->text(), QStringLiteral("&Modifica"));
    EXPECT_EQ(menus[1]->menu()->actions(), (QList<QAction*>{undo(), redo()}));
}

// The "*" follows the saved state: on after an edit, off when undoing comes back to
// what was loaded or saved, off after a save, on again when undoing past a save; a
// load starts afresh, without history. The caption names the files saved last.
TEST_F(UndoTest, TheCaptionMarksUnsavedEdits) {
    EXPECT_EQ(window->windowTitle(), caption(false));
    EXPECT_FALSE(window->hasUnsavedChanges());
    clickRow("lstLevels", 1);
    find<QCheckBox>("chkY")->click();
    EXPECT_EQ(window->windowTitle(), caption(true));
    undo()->trigger();
    EXPECT_EQ(window->windowTitle(), caption(false));
    redo()->trigger();
    EXPECT_EQ(window->windowTitle(), caption(true));

    const QString savedScript = QDir(work.path()).filePath("SAVED.DAT");
    const QString savedLanguage = QDir(work.path()).filePath("SAVED_ENGLISH.DAT");
    const auto saved = save(savedScript, savedLanguage);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved.back().title, QStringLiteral("Salvataggio completato"));
    // The caption names the files just written, which hold the edits; the loaded ones
    // do not.
    EXPECT_EQ(window->windowTitle(), caption(false, savedScript));
    EXPECT_FALSE(window->hasUnsavedChanges());
    const ScriptDocument asSaved = window->document();
    undo()->trigger();
    EXPECT_EQ(window->windowTitle(), caption(true, savedScript));
    redo()->trigger();
    EXPECT_EQ(window->windowTitle(), caption(false, savedScript));
    // Back at the saved point, the document is the one saved, to the offsets the save
    // worked out.
    EXPECT_TRUE(window->document() == asSaved);

    find<QCheckBox>("chkY")->click();
    EXPECT_EQ(window->windowTitle(), caption(true, savedScript));
    prompter.answerChoice(ui::Answer::No); // "Carica" asks first: the edit goes
    prompter.answerPath(pair.script);
    prompter.answerPath(pair.language);
    click("Command7");
    prompter.take();
    EXPECT_EQ(window->windowTitle(), caption(false));
    EXPECT_FALSE(undo()->isEnabled());
    EXPECT_FALSE(redo()->isEnabled());
}

// With unsaved edits "Carica" asks first, as "Esci" does: "Annulla" stays with the
// edits and opens no dialog; "No" loads the pair chosen; "Sì" saves as "Salva" does and
// loads only once the pair is written.
TEST_F(UndoTest, LoadWithUnsavedEditsAsksFirst) {
    const QString kLoadQuestion =
        QStringLiteral("Salvare le modifiche prima di caricare un'altra coppia?");
    for (const LeaveCase& c : kLeaveCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        clickRow("lstLevels", 1);
        find<QCheckBox>("chkY")->click();
        const ScriptDocument edited = window->document();
        const QByteArray scriptBefore = readBytes(pair.script);

        prompter.answerChoice(c.answer);
        if (c.answer == ui::Answer::Yes) {
            if (c.cancelSave) {
                prompter.cancelPath();
            } else {
                prompter.answerPath(pair.script);
                prompter.answerPath(pair.language);
                prompter.answerYes(); // the pair's own files, replaced
            }
        }
        if (c.goesOn) {
            prompter.answerPath(pair.script);
            prompter.answerPath(pair.language);
        }
        click("Command7");

        const auto prompts = prompter.take();
        ASSERT_FALSE(prompts.empty());
        EXPECT_EQ(prompts[0], threeWayQuestion(QStringLiteral("Conferma"), kLoadQuestion));
        EXPECT_EQ(readBytes(pair.script) != scriptBefore, c.saved);
        const bool openedDialog = std::ranges::any_of(
            prompts, [](const Prompt& p) { return p.title == QStringLiteral("Apri SCRIPT.DAT"); });
        EXPECT_EQ(openedDialog, c.goesOn);
        EXPECT_EQ(window->hasUnsavedChanges(), !c.goesOn);
        // What is shown: the edited pair where nothing was loaded, else the file as it is
        // now on disk (with the edit where "Sì" saved it).
        EXPECT_EQ(window->document().Levels[1].Info.Flags == edited.Levels[1].Info.Flags,
                  !c.goesOn || c.saved);
    }
}

// Every input of the level panel that changes the level makes an entry of the history,
// whatever the input is called: the "*" shows, and undoing gives the level back.
TEST_F(UndoTest, EveryInputOfTheLevelPanelThatChangesTheLevelIsAnEdit) {
    clickRow("lstLevels", 2);
    QWidget* panel = find<QWidget>("Frame3");
    int changed = 0;
    for (QWidget* input : panel->findChildren<QWidget*>()) {
        if (!input->isEnabled() || !input->isVisibleTo(window.get()) ||
            input->objectName().isEmpty() || input->objectName().startsWith(u'q'))
            continue; // Qt's own parts of a control, and what the level cannot change now
        const ScriptDocument before = window->document();
        SCOPED_TRACE(input->objectName().toStdString());
        if (auto* line = qobject_cast<QLineEdit*>(input)) {
            typeInto(line, QStringLiteral("7"));
            finishTyping(line);
        } else if (auto* tick = qobject_cast<QCheckBox*>(input)) {
            tick->click();
        } else if (auto* list = qobject_cast<QComboBox*>(input)) {
            if (list->count() < 2)
                continue;
            list->setCurrentIndex((list->currentIndex() + 1) % list->count());
            emit list->activated(list->currentIndex());
        } else {
            continue; // buttons ask first, and their edits are named by their own tests
        }
        prompter.take(); // what a box says of the number typed
        if (window->document() == before)
            continue;
        ++changed;
        EXPECT_TRUE(undo()->isEnabled());
        EXPECT_TRUE(window->windowTitle().endsWith(u'*'));
        undo()->trigger();
        EXPECT_TRUE(window->document() == before);
        clickRow("lstLevels", 2);
    }
    EXPECT_GT(changed, 30); // the walk reached the panel's inputs
}

// Without unsaved edits "Esci" quits at once, as it always did.
TEST_F(UndoTest, ExitWithoutUnsavedEditsAsksNothing) {
    find<QCheckBox>("chkY")->click();
    undo()->trigger(); // back to what was loaded
    QFile::remove(settingsPath());
    EXPECT_TRUE(exit());
    EXPECT_TRUE(prompter.take().empty());
    EXPECT_TRUE(QFileInfo::exists(settingsPath()));
}

// With unsaved edits "Esci" and the close box ask first. "Annulla" stays; "No" quits and
// leaves the files as they were; "Sì" saves as "Salva" does and quits once the pair is
// written, and stays when it is not.
TEST_F(UndoTest, ExitWithUnsavedEditsAsksFirst) {
    for (const bool closeBox : {false, true}) {
        for (const LeaveCase& c : kLeaveCases) {
            SCOPED_TRACE(std::string(c.name) + (closeBox ? ", close box" : ", Esci"));
            SetUp();
            clickRow("lstLevels", 1);
            find<QCheckBox>("chkY")->click();
            const QByteArray scriptBefore = readBytes(pair.script);
            // "Crea backup" changed, so that SETTINGS.DAT changes when the program ends.
            const QByteArray settingsBefore = readBytes(settingsPath());
            click("Check2");

            prompter.answerChoice(c.answer);
            if (c.answer == ui::Answer::Yes) {
                if (c.cancelSave) {
                    prompter.cancelPath();
                } else {
                    prompter.answerPath(pair.script);
                    prompter.answerPath(pair.language);
                    prompter.answerYes(); // the pair's own files, replaced
                }
            }
            if (closeBox)
                window->close();
            else
                click("Command8");

            const auto prompts = prompter.take();
            ASSERT_FALSE(prompts.empty());
            EXPECT_EQ(prompts[0], threeWayQuestion(QStringLiteral("Conferma"), kExitQuestion));
            EXPECT_EQ(!window->isVisible(), c.goesOn);
            // SETTINGS.DAT is written when the program ends, and only then.
            EXPECT_EQ(readBytes(settingsPath()) != settingsBefore, c.goesOn);
            EXPECT_EQ(readBytes(pair.script) != scriptBefore, c.saved);
            if (c.saved) {
                EXPECT_EQ(prompts.back(), savedMessage(pair.script, pair.language));
            }
            EXPECT_EQ(window->hasUnsavedChanges(), !c.saved);
        }
    }
}

} // namespace
} // namespace quillmark::test
