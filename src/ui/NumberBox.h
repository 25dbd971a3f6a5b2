#pragma once

// Boxes that show numbers are laid out for Tahoma; in another font, or for the widest
// value of a wide field, the box could scroll its text and show "147483648" for
// -2147483648: another number. Each such box is made wide enough for the widest text
// its field can show, in the font it has.

#include <QString>
#include <functional>

class QLineEdit;

namespace quillmark::ui {

// The widest texts of the usual fields.
inline const QString kWidestByte = QStringLiteral("255");
inline const QString kWidestInt16 = QStringLiteral("-32768");
inline const QString kWidestInt32 = QStringLiteral("-2147483648");
inline const QString kWidestHex32 =
    QStringLiteral("DDDDDDDD"); // D is the widest hex digit in most fonts

// Widens `box` (never narrows it) so that `widest` shows whole, without scrolling.
void makeRoomFor(QLineEdit& box, const QString& widest);

// Runs `commit` when the user is done with what they typed into `box`: when the box
// loses the focus to another control, or on Enter, once after each run of edits. A
// message box that opens, or another window taking the focus, is no such end. The box
// stores as it is typed into; the commit shows what was stored and says what is wrong.
void onCommit(QLineEdit& box, std::function<void()> commit);

} // namespace quillmark::ui
