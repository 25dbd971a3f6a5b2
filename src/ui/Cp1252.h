#pragma once

// The one converter between the 8-bit texts of the files and QString. The files hold
// Windows-1252 (the "ANSI" code page of the systems the game ran on). The five bytes
// that code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control
// characters of the same number, so that every byte survives a round trip through a
// widget. Never use fromLatin1/toLatin1 for file texts: they disagree on 0x80-0x9F.

#include "script/ScriptDocument.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark::ui {

QString fromCp1252(std::string_view bytes);

// The bytes of `text`, or nothing when one of its characters has no byte in the code
// page; that character is then stored in `refused` when it is given.
std::optional<std::string> toCp1252(const QString& text, char32_t* refused = nullptr);

// A text of the model as lists and combo boxes show it: without its terminating zero.
QString shownText(const Text& text);

// Every text of a table, shown as above, in table order: the entries of a list whose
// positions are the table's indices.
QStringList shownTexts(const std::vector<Text>& texts);

// A level file name as the game reads it: up to its first zero. The last name of a table
// padded to an even length ends with a second zero, which is no character of the name.
QString shownFileName(const Text& name);
QStringList shownFileNames(const std::vector<Text>& names);

} // namespace quillmark::ui
