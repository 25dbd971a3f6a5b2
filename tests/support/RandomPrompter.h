#pragma once

// A Prompter for the long random editing session: every question gets an answer
// drawn from a seeded generator (Yes or No; a text from a pool of good and bad
// answers), file dialogs take the paths the session queued and are cancelled when
// none is. Everything shown or asked is recorded, as by ScriptedPrompter.

#include "support/ScriptedPrompter.h"

#include <QString>
#include <deque>
#include <random>
#include <vector>

namespace quillmark::test {

class RandomPrompter final : public ui::Prompter {
public:
    explicit RandomPrompter(std::mt19937& random) : random_(random) {}

    void queuePath(const QString& path) { paths_.push_back(path); }
    bool pathsLeft() const { return !paths_.empty(); }

    // Everything shown or asked since the last take(), oldest first.
    std::vector<Prompt> take();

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
    std::optional<QString> nextPath();

    std::mt19937& random_;
    std::deque<QString> paths_;
    std::vector<Prompt> prompts_;
};

} // namespace quillmark::test
