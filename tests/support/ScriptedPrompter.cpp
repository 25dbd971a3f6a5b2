/*
 * The free functions build Prompt values, and the prompter uses the same functions to record what
 * it is asked, so a test can compare its expected list with the recorded one by ==. Questions go
 * through next(), which records the prompt, takes the oldest queued answer and checks its type;
 * the override then turns a missing answer into a cancel or a No. The destructor reports what is
 * left over on either side, so a test has to use up its answers and take() its prompts first.
 */
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace quillmark::test {

// The values follow the member order of Prompt: kind, icon, title, text, proposed, choices,
// fileKind. The empty braces at the end value-initialise the enum and do not use the member's own
// default.
Prompt message(ui::MessageIcon icon, const QString& title, const QString& text) {
    return {PromptKind::Message, icon, title, text, {}, {}, {}};
}

Prompt error(const QString& text) {
    return message(ui::MessageIcon::Error, QStringLiteral("Errore"), text);
}

Prompt question(const QString& title, const QString& text) {
    return {PromptKind::YesNo, ui::MessageIcon::Question, title, text, {}, {}, {}};
}

// Has the same kind as question(); only the icon tells them apart in a comparison.
Prompt riskyQuestion(const QString& title, const QString& text) {
    return {PromptKind::YesNo, ui::MessageIcon::Warning, title, text, {}, {}, {}};
}

Prompt threeWayQuestion(const QString& title, const QString& text) {
    return {PromptKind::YesNoCancel, ui::MessageIcon::Question, title, text, {}, {}, {}};
}

Prompt riskyChoice(const QString& title, const QString& text, const QStringList& choices) {
    return {PromptKind::Choice, ui::MessageIcon::Warning, title, text, {}, choices, {}};
}

Prompt input(const QString& title, const QString& prompt, const QString& proposed) {
    return {PromptKind::Text, ui::MessageIcon::None, title, prompt, proposed, {}, {}};
}

// The file kind takes part in the comparison, so a dialog for text sources does not match one
// expected for a pair.
Prompt openDialog(const QString& title, const QString& proposed, ui::FileKind kind) {
    return {PromptKind::OpenPath, ui::MessageIcon::None, title, {}, proposed, {}, kind};
}

Prompt saveDialog(const QString& title, const QString& proposed, ui::FileKind kind) {
    return {PromptKind::SavePath, ui::MessageIcon::None, title, {}, proposed, {}, kind};
}

Prompt folderDialog(const QString& title, const QString& proposed) {
    return {PromptKind::FolderPath, ui::MessageIcon::None, title, {}, proposed, {}, {}};
}

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// Prompt. Both tables are indexed by the enum's number: a new or moved enumerator needs the same
// change here, or the text is wrong or read past the end.
void PrintTo(const Prompt& prompt, std::ostream* out) {
    static const char* const kinds[] = {"message", "yes/no", "yes/no/cancel", "choice",
                                        "text",    "open",   "save",          "folder"};
    static const char* const icons[] = {"none", "information", "question", "warning", "error"};
    *out << "{" << kinds[static_cast<int>(prompt.kind)] << ", "
         << icons[static_cast<int>(prompt.icon)] << ", \"" << prompt.title.toStdString() << "\", \""
         << prompt.text.toStdString() << "\"";
    if (!prompt.proposed.isEmpty())
        *out << ", proposed \"" << prompt.proposed.toStdString() << "\"";
    if (prompt.kind == PromptKind::OpenPath || prompt.kind == PromptKind::SavePath)
        *out << (prompt.fileKind == ui::FileKind::Pair ? ", pair" : ", text sources");
    // The separator closes and reopens the quotes, so choices A and B print as "A", "B".
    if (!prompt.choices.isEmpty())
        *out << ", choices \"" << prompt.choices.join(QStringLiteral("\", \"")).toStdString()
             << "\"";
    *out << "}";
}

// These checks record a failure and carry on, so unused answers and each untaken prompt are all
// reported in one run.
ScriptedPrompter::~ScriptedPrompter() {
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " queued answers were never asked for";
    // Every prompt must be looked at: one the test did not take was not expected.
    for (const Prompt& prompt : prompts_)
        ADD_FAILURE() << "prompt not checked by the test: " << ::testing::PrintToString(prompt);
}

std::vector<Prompt> ScriptedPrompter::take() {
    return std::exchange(prompts_, {});
}

// T must be exactly one of the variant's types, as the overrides choose it. The prompt is recorded
// before the queue is looked at, so even an unanswered one shows up in prompts().
template <typename T> std::optional<T> ScriptedPrompter::next(const Prompt& prompt) {
    prompts_.push_back(prompt);
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected prompt: " << ::testing::PrintToString(prompt);
        return std::nullopt;
    }
    // Copied before the pop destroys it. An answer of the wrong type is used up as well: a text
    // queued for a yes/no question is dropped, and the next question gets the answer after it.
    Answer answer = answers_.front();
    answers_.pop_front();
    if (!std::holds_alternative<T>(answer)) {
        ADD_FAILURE() << "queued answer of another kind for " << ::testing::PrintToString(prompt);
        return std::nullopt;
    }
    return std::get<T>(answer);
}

void ScriptedPrompter::message(ui::MessageIcon icon, const QString& title, const QString& text) {
    // A message needs no answer; the test checks the recorded list instead.
    prompts_.push_back(test::message(icon, title, text));
}

bool ScriptedPrompter::askYesNo(const QString& title, const QString& text) {
    return next<bool>(question(title, text)).value_or(false);
}

bool ScriptedPrompter::askRisky(const QString& title, const QString& text) {
    return next<bool>(riskyQuestion(title, text)).value_or(false);
}

ui::Answer ScriptedPrompter::askYesNoCancel(const QString& title, const QString& text) {
    return next<ui::Answer>(threeWayQuestion(title, text)).value_or(ui::Answer::Cancel);
}

std::optional<int> ScriptedPrompter::askRiskyChoice(const QString& title, const QString& text,
                                                    const QStringList& choices) {
    // The result is an optional inside an optional: the outer one is empty when no fitting answer
    // was queued, the inner one when the test queued "Annulla". value_or folds both into nothing,
    // while answerWay(1) comes out as 1.
    return next<std::optional<int>>(riskyChoice(title, text, choices)).value_or(std::nullopt);
}

QString ScriptedPrompter::askText(const QString& title, const QString& prompt,
                                  const QString& proposed) {
    return next<QString>(input(title, prompt, proposed)).value_or(QString());
}

std::optional<QString> ScriptedPrompter::openPath(const QString& title, const QString& proposed,
                                                  ui::FileKind kind) {
    // Paths are queued as optional<QString>, which keeps them distinct from the plain QString of
    // askText. The three path methods accept the same type, so only the recorded prompt shows
    // which dialog used up a path.
    return next<std::optional<QString>>(openDialog(title, proposed, kind)).value_or(std::nullopt);
}

std::optional<QString> ScriptedPrompter::savePath(const QString& title, const QString& proposed,
                                                  ui::FileKind kind) {
    return next<std::optional<QString>>(saveDialog(title, proposed, kind)).value_or(std::nullopt);
}

std::optional<QString> ScriptedPrompter::folderPath(const QString& title, const QString& proposed) {
    return next<std::optional<QString>>(folderDialog(title, proposed)).value_or(std::nullopt);
}

} // namespace quillmark::test
