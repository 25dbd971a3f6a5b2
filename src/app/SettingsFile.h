#pragma once

// SETTINGS.DAT in the program's folder: it remembers the state of "Crea backup"
// between runs. The file's name is matched without regard to case; a new one is
// created as settings.dat.

#include "ui/Prompter.h"

#include <QString>

namespace quillmark::app {

// Reads the file, telling the user when it is unusable and creating it anew when it
// is missing or unusable. Returns the state of "Crea backup". A folder or file that
// cannot be read or written never stops the program: the box is then checked.
bool readSettingsFile(const QString& folder, ui::Prompter& prompter);

// Rewrites the first 25 bytes at exit, leaving the version entries written at
// creation. Failures are ignored: the program must be able to end.
void writeSettingsFile(const QString& folder, bool backup);

} // namespace quillmark::app
