#pragma once

// What every run of the program's windows sets up first, the editor itself and the
// programs that drive its windows (tests, benchmarks, the screenshot tool) alike.

class QApplication;

namespace quillmark::app {

// The program's name, its font, its icon, its style (Fusion, on Windows too), and Qt's
// own Italian texts for the standard dialogs and buttons ("Sì", "Annulla", "Nome
// file:"), so that every word the user reads is Italian. A missing translation leaves
// those texts in English.
void setUpApplication(QApplication& application);

} // namespace quillmark::app
