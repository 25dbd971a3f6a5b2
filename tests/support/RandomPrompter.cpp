/*
 * Each override first records the prompt, built by the same helpers a test uses for its
 * expectations, and then finds an answer without looking at the prompt's wording. Yes/no answers,
 * choices and texts come from the caller's generator, paths from the queue. The generator is
 * shared by reference, so each draw here also moves the sequence the caller sees, and adding or
 * dropping one changes the rest of a seeded run.
 */
#include "support/RandomPrompter.h"

#include <array>

namespace quillmark::test {
namespace {

// Answers to input boxes: numbers in and out of every range, texts that are no
// numbers, file names with and without their folder, characters no 8-bit code page
// holds, and the empty text of "Annulla".
const std::array<const char*, 27> kTexts = {
    "",           "0",          "1",           "3",
    "4",          "12",         "255",         "256",
    "-1",         "3.5",        "2,5",         "99999999999999999999",
    "-1e400",     "abc",        "12abc",       " 7 ",
    "NUOVO",      "Livello2",   "DATA\\NUOVO", "data\\altro",
    "DATA\\",     "citt\u00E0", "\u20ACuro",   "\u4E2D\u6587",
    "nome lungo", "A",          "1e10",
};

} // namespace

// The swap leaves the member empty, so the next call returns only newer prompts.
std::vector<Prompt> RandomPrompter::take() {
    std::vector<Prompt> taken;
    taken.swap(prompts_);
    return taken;
}

void RandomPrompter::message(ui::MessageIcon icon, const QString& title, const QString& text) {
    // The member function hides the free function of the same name, hence the `test::`.
    prompts_.push_back(test::message(icon, title, text));
}

bool RandomPrompter::askYesNo(const QString& title, const QString& text) {
    prompts_.push_back(question(title, text));
    // Yes comes up in about seven of ten cases.
    return std::bernoulli_distribution(0.7)(random_);
}

bool RandomPrompter::askRisky(const QString& title, const QString& text) {
    prompts_.push_back(riskyQuestion(title, text));
    return std::bernoulli_distribution(0.7)(random_);
}

ui::Answer RandomPrompter::askYesNoCancel(const QString& title, const QString& text) {
    prompts_.push_back(threeWayQuestion(title, text));
    constexpr std::array<ui::Answer, 3> answers = {ui::Answer::Yes, ui::Answer::No,
                                                   ui::Answer::Cancel};
    // The distribution includes its upper bound, so it must be the last index, not the size.
    return answers[std::uniform_int_distribution<std::size_t>(0, answers.size() - 1)(random_)];
}

std::optional<int> RandomPrompter::askRiskyChoice(const QString& title, const QString& text,
                                                  const QStringList& choices) {
    prompts_.push_back(riskyChoice(title, text, choices));
    // The range goes one past the last index, and that extra value means cancel: with two choices,
    // 0 and 1 pick a way and 2 returns nothing. With no choices the answer is always a cancel.
    const int pick =
        std::uniform_int_distribution<int>(0, static_cast<int>(choices.size()))(random_);
    return pick == choices.size() ? std::nullopt : std::optional(pick);
}

QString RandomPrompter::askText(const QString& title, const QString& prompt,
                                const QString& proposed) {
    prompts_.push_back(input(title, prompt, proposed));
    std::uniform_int_distribution<std::size_t> pick(0, kTexts.size() - 1);
    return QString::fromUtf8(kTexts[pick(random_)]);
}

// Open, save and folder dialogs share this one queue, so paths must be queued in the order the
// dialogs will appear. No random number is drawn here.
std::optional<QString> RandomPrompter::nextPath() {
    if (paths_.empty())
        return std::nullopt;
    QString path = paths_.front();
    paths_.pop_front();
    return path;
}

std::optional<QString> RandomPrompter::openPath(const QString& title, const QString& proposed,
                                                ui::FileKind kind) {
    prompts_.push_back(openDialog(title, proposed, kind));
    return nextPath();
}

std::optional<QString> RandomPrompter::savePath(const QString& title, const QString& proposed,
                                                ui::FileKind kind) {
    prompts_.push_back(saveDialog(title, proposed, kind));
    return nextPath();
}

std::optional<QString> RandomPrompter::folderPath(const QString& title, const QString& proposed) {
    prompts_.push_back(folderDialog(title, proposed));
    return nextPath();
}

} // namespace quillmark::test
