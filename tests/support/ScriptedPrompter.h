#pragma once

// A Prompter for tests: it records everything the program shows or asks, in order,
// and answers questions from a queue the test fills beforehand. A question without a
// queued answer, or an answer of the wrong kind, fails the test (and is answered as
// a cancel, so the program does not block); answers left unused fail it too.

#include "ui/Prompter.h"

#include <QString>
#include <deque>
#include <optional>
#include <ostream>
#include <variant>
#include <vector>

namespace quillmark::test {

enum class PromptKind { Message, YesNo, YesNoCancel, Choice, Text, OpenPath, SavePath, FolderPath };

struct Prompt {
    PromptKind kind = PromptKind::Message;
    ui::MessageIcon icon = ui::MessageIcon::None;
    QString title;
    QString text;        // the message, question or input prompt; empty for file dialogs
    QString proposed;    // the input box's proposed text, the file dialog's proposed path
    QStringList choices; // a choice's ways to go on, "Annulla" aside
    ui::FileKind fileKind = ui::FileKind::Pair; // an open or save dialog's

    friend bool operator==(const Prompt&, const Prompt&) = default;
};

Prompt message(ui::MessageIcon icon, const QString& title, const QString& text);
Prompt error(const QString& text); // error icon, title "Errore"
Prompt question(const QString& title, const QString& text);
// A question about losing data: Yes/No, warning icon, No by default.
Prompt riskyQuestion(const QString& title, const QString& text);
// A question with "Sì", "No" and "Annulla".
Prompt threeWayQuestion(const QString& title, const QString& text);
// Ways to go on named by their buttons, and "Annulla": warning icon, "Annulla" by default.
Prompt riskyChoice(const QString& title, const QString& text, const QStringList& choices);
Prompt input(const QString& title, const QString& prompt, const QString& proposed);
Prompt openDialog(const QString& title, const QString& proposed = {},
                  ui::FileKind kind = ui::FileKind::Pair);
Prompt saveDialog(const QString& title, const QString& proposed = {},
                  ui::FileKind kind = ui::FileKind::Pair);
Prompt folderDialog(const QString& title, const QString& proposed = {});

void PrintTo(const Prompt& prompt, std::ostream* out);

class ScriptedPrompter final : public ui::Prompter {
public:
    ~ScriptedPrompter() override;

    void answerYes() { answers_.emplace_back(true); }
    void answerNo() { answers_.emplace_back(false); }
    void answerText(const QString& text) { answers_.emplace_back(text); }
    // The answer to a question with "Sì", "No" and "Annulla".
    void answerChoice(ui::Answer answer) { answers_.emplace_back(answer); }
    // The way taken at a choice (its index), or "Annulla" (nothing).
    void answerWay(std::optional<int> way) { answers_.emplace_back(way); }
    void answerPath(const QString& path) { answers_.emplace_back(std::optional<QString>(path)); }
    void cancelPath() { answers_.emplace_back(std::optional<QString>()); }

    // Everything shown or asked so far, oldest first; take() also forgets it. The
    // prompter fails the test if it is destroyed with prompts nobody took.
    const std::vector<Prompt>& prompts() const { return prompts_; }
    std::vector<Prompt> take();
    bool answersLeft() const { return !answers_.empty(); }

    void message(ui::MessageIcon icon, const QString& title, const QString& text) override;
    bool askYesNo(const QString& title, const QString& text) override;
    bool askRisky(const QString& title, const QString& text) override;
    ui::Answer askYesNoCancel(const QString& title, const QString& text) override;
    std::optional<int> askRiskyChoice(const QString& title, const QString& text,
                                      const QStringList& choices) override;
    QString askText(const QString& title, const QString& prompt, const QString& proposed) override;
    std::optional<QString> openPath(const QString& title, const QString& proposed,
                                    ui::FileKind kind) override;
    std::optional<QString> savePath(const QString& title, const QString& proposed,
                                    ui::FileKind kind) override;
    std::optional<QString> folderPath(const QString& title, const QString& proposed) override;

private:
    using Answer =
        std::variant<bool, ui::Answer, QString, std::optional<QString>, std::optional<int>>;
    template <typename T> std::optional<T> next(const Prompt& prompt);

    std::deque<Answer> answers_;
    std::vector<Prompt> prompts_;
};

} // namespace quillmark::test
