#pragma once

#include <QFont>

namespace quillmark::ui {

// The font every window uses: Tahoma 8.25 pt where it exists (installed, or the copy
// of Debian's fonts-wine, loaded for the program), otherwise a
// metrically close fallback sized so that the fixed-size windows keep every caption
// whole.
QFont programFont();

} // namespace quillmark::ui
