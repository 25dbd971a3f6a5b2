#pragma once

// The main window over a temporary program folder, shown offscreen, with a scripted
// prompter; helpers to reach its controls by name and to read what they show.

#include "app/frmEditor.h"
#include "support/ScriptedPrompter.h"
#include "support/TestPairs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace quillmark::test {

// What a save that succeeded shows: both files, their paths as written.
inline Prompt savedMessage(const QString& script, const QString& language) {
    return message(ui::MessageIcon::Information, QStringLiteral("Salvataggio completato"),
                   QDir::toNativeSeparators(script) + QStringLiteral(" e ") +
                       QDir::toNativeSeparators(language) +
                       QStringLiteral(" salvati correttamente"));
}

class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(programFolder.isValid() && work.isValid());
        openWindow();
    }

    void openWindow() {
        window = std::make_unique<app::frmEditor>(prompter, programFolder.path());
        window->show();
        proposedScript.clear();
        proposedLanguage.clear();
    }

    template <typename T> T* find(const char* name) const {
        T* widget = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QListWidget* list(const char* name) const { return find<QListWidget>(name); }
    QComboBox* combo(const char* name) const { return find<QComboBox>(name); }
    void click(const char* name) const { find<QAbstractButton>(name)->click(); }

    // Clicks an entry of a list with the mouse, as the user selects it.
    void clickRow(const char* name, int row) const {
        QListWidget* widget = list(name);
        const QRect rect = widget->visualItemRect(widget->item(row));
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, rect.center());
    }

    static QStringList entries(const QListWidget* widget) {
        QStringList texts;
        for (int i = 0; i < widget->count(); ++i)
            texts << widget->item(i)->text();
        return texts;
    }
    static QStringList entries(const QComboBox* widget) {
        QStringList texts;
        for (int i = 0; i < widget->count(); ++i)
            texts << widget->itemText(i);
        return texts;
    }

    PairFiles writeSmallPair() { return writePair(work.path(), smallDocument()); }

    // "Aggiungi" under the levels, then a file of its own for the new level (file name
    // 1), so that the save has nothing to warn about: an edit that changes both files.
    void addLevelWithItsOwnFile() {
        click("cmdAddLevel");
        window->document().Levels.back().Info.FileNameID = 1;
    }

    // "Carica" with both paths answered; the prompts of the two dialogs are checked
    // and dropped, so what remains are the load's own messages. A load that fails
    // keeps the proposals of the pair loaded before. Unsaved edits are let go: "No" to
    // the question "Carica" asks first.
    void load(const PairFiles& pair) {
        const bool asks = window->hasUnsavedChanges();
        if (asks)
            prompter.answerChoice(ui::Answer::No);
        prompter.answerPath(pair.script);
        prompter.answerPath(pair.language);
        click("Command7");
        auto prompts = prompter.take();
        if (asks && !prompts.empty()) {
            EXPECT_EQ(prompts.front().kind, PromptKind::YesNoCancel);
            prompts.erase(prompts.begin());
        }
        ASSERT_GE(prompts.size(), 2u);
        EXPECT_EQ(prompts[0], openDialog(QStringLiteral("Apri SCRIPT.DAT"), proposedScript));
        // The language dialog proposes the file the chosen SCRIPT.DAT names (its own
        // tests check which); here only that it is the language dialog.
        EXPECT_EQ(prompts[1].kind, PromptKind::OpenPath);
        EXPECT_EQ(prompts[1].title, QStringLiteral("Apri <language>.DAT"));
        loadMessages.assign(prompts.begin() + 2, prompts.end());
        // A load fails with error messages (or the game's own, without icon); warnings
        // come after a load that succeeded.
        const bool failed =
            std::any_of(loadMessages.begin(), loadMessages.end(), [](const Prompt& shown) {
                return shown.icon == ui::MessageIcon::Error || shown.icon == ui::MessageIcon::None;
            });
        if (!failed) {
            proposedScript = pair.script;
            proposedLanguage = pair.language;
        }
    }

    // "Salva" with both paths answered, and the question the save asks first, if it
    // asks one; returns the messages after the two dialogs (that question included).
    // Without `confirm`, the plain question before files on disk are replaced is
    // answered "Sì" and left out of the messages (PairSafetyTest checks it).
    std::vector<Prompt> save(const QString& scriptPath, const QString& languagePath,
                             std::optional<bool> confirm = std::nullopt) {
        prompter.answerPath(scriptPath);
        prompter.answerPath(languagePath);
        const bool replaces = QFileInfo(scriptPath).isFile() || QFileInfo(languagePath).isFile();
        if (!confirm && replaces)
            confirm = true;
        if (confirm) {
            if (*confirm)
                prompter.answerYes();
            else
                prompter.answerNo();
        }
        click("Command15");
        auto prompts = prompter.take();
        EXPECT_GE(prompts.size(), 2u);
        if (prompts.size() < 2)
            return {};
        EXPECT_EQ(prompts[0], saveDialog(QStringLiteral("Salva SCRIPT.DAT"), proposedScript));
        // The language file proposed in the folder just chosen for SCRIPT.DAT.
        EXPECT_EQ(
            prompts[1],
            saveDialog(
                QStringLiteral("Salva <language>.DAT"),
                QFileInfo(scriptPath).dir().filePath(QFileInfo(proposedLanguage).fileName())));
        std::vector<Prompt> messages(prompts.begin() + 2, prompts.end());
        std::erase_if(messages, [](const Prompt& shown) {
            return shown.kind == PromptKind::YesNo &&
                   shown.text.startsWith(
                       QStringLiteral("Il salvataggio sostituirebbe questi file:\n\n"));
        });
        if (!messages.empty() &&
            messages.back().title == QStringLiteral("Salvataggio completato")) {
            proposedScript = scriptPath;
            proposedLanguage = languagePath;
        }
        return messages;
    }

    QTemporaryDir programFolder;
    QTemporaryDir work;
    ScriptedPrompter prompter;
    std::vector<Prompt> loadMessages;
    // What the file dialogs propose: the pair last loaded or saved successfully.
    QString proposedScript;
    QString proposedLanguage;
    std::unique_ptr<app::frmEditor> window;
};

} // namespace quillmark::test
