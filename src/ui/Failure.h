#pragma once

// Why a command failed, in the form the user reads it: "Errore <number>", an empty
// line and a description that names the file and the fault. Format faults come from
// the script core as ScriptError; file faults carry the operating system's number.

#include "script/ScriptError.h"
#include "ui/Prompter.h"

#include <QString>

namespace quillmark::ui {

struct Failure {
    int number = 0;
    QString description;
    // A Level or Title opcode without its End: shown in the game's own wording,
    // without icon and without "Errore".
    bool missingEnd = false;
    // A request the program turns down before trying it (no fault of a file or of
    // the system): shown as its description alone, like every refusal of user input.
    bool refusal = false;
    // The file the failure is about, when it is one file of a pair; "" otherwise.
    QString file = {};
};

Failure refusalOf(const QString& text);

Failure failureOf(const ScriptError& error);

// "Errore " + number + two line feeds + description; a refusal's description alone.
QString errorMessageText(const Failure& failure);

void showFailure(Prompter& prompter, const Failure& failure);

} // namespace quillmark::ui
