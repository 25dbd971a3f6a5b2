#include "ui/Failure.h"

namespace quillmark::ui {

Failure failureOf(const ScriptError& error) {
    // The core writes its sentences in UTF-8 source text.
    return {error.number(), QString::fromStdString(error.description(Language::Italian)),
            error.code() == ScriptErrorCode::MissingEnd};
}

Failure refusalOf(const QString& text) {
    return {0, text, false, true};
}

QString errorMessageText(const Failure& failure) {
    if (failure.refusal)
        return failure.description;
    return QStringLiteral("Errore %1\n\n%2").arg(failure.number).arg(failure.description);
}

void showFailure(Prompter& prompter, const Failure& failure) {
    if (failure.missingEnd) {
        // The message box has no title of its own: the program's name stands there.
        prompter.message(MessageIcon::None, QStringLiteral("Quillmark"),
                         QString::fromLatin1(kMissingEndMessage));
        return;
    }
    prompter.message(MessageIcon::Error, QStringLiteral("Errore"), errorMessageText(failure));
}

} // namespace quillmark::ui
