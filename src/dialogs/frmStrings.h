#pragma once

// The string editor "Modifica stringhe": every text of the language file in one list,
// one of them in an edit box, "Applica" to write the box into the selected string.

#include "script/ScriptDocument.h"
#include "ui/Prompter.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class QPushButton;

namespace quillmark::ui {
class EntrySizes;
}

namespace Ui {
class frmStrings;
}

namespace quillmark::dialogs {

// The codes the accent buttons append: à, è, ì, ò and ù in code page 437, whose
// layout the game's font follows for the codes 128 to 173.
inline constexpr std::array<char, 5> kAccentCodes = {'\x85', '\x8A', '\x8D', '\x95', '\x97'};

// A string as the edit box shows it (its terminating zero left out), and the string the
// edit box's text stands for. The box keeps line breaks as line feeds; a carriage
// return, which a multi-line box would turn into a line break, shows as the symbol ␍
// (a character the code page has no byte for, so nothing typed is mistaken for it).
QString editBoxText(const Text& string);
QString stringOfEditBox(const QString& boxText);

struct ApplyResult {
    enum Status {
        Applied,  // the string holds the new text and its zero
        NoTarget, // no string is selected: nothing changed
        Refused,  // a character has no byte in the code page: nothing changed
    };
    Status status = NoTarget;
    char32_t refused = 0; // the character, when Refused
};

// Makes strings[index] the bytes of `text` followed by one terminating zero. An index
// outside the table (-1 when nothing is selected) changes nothing.
ApplyResult applyString(std::vector<Text>& strings, int index, const QString& text);

// "Stringa non valida" and the refused character, named and numbered.
QString refusedCharacterMessage(char32_t character);

// The search of the string editor: the first of `texts` that holds `needle` (letter case
// aside), looking from the entry after `after` on (Forward) or from the one before it
// back (Backward), round the end of the list, `after` itself last; -1 when none does
// or `needle` is empty. `after` may be -1: the search then starts at either end.
enum class FindDirection { Forward, Backward };
int findString(const QStringList& texts, const QString& needle, int after, FindDirection direction);

// The three groups of the language file, in file order.
enum class StringGroup { Generic, PSX, PC, None };
// The group of string `index` by the group sizes of the table; None beyond them.
StringGroup groupOf(const StringTable& texts, std::size_t index);
// What the editor says of the string it shows: "Indice 305 – gruppo PSX".
QString stringLabel(const StringTable& texts, std::size_t index);

class frmStrings final : public QDialog {
    Q_OBJECT
public:
    // `entrySizes`: the sizes of list entries the main window keeps for the open pair's
    // texts, so that a second opening does not measure them again; without, the dialog
    // measures for itself.
    frmStrings(StringTable& texts, ui::Prompter& prompter, QWidget* parent = nullptr,
               std::shared_ptr<ui::EntrySizes> entrySizes = nullptr);
    ~frmStrings() override;

signals:
    // "OK" was pressed: the lists that show strings must show them again. Emitted just
    // before the dialog closes; "Annulla" and the close box do not emit it.
    void stringsConfirmed();
    // "Applica" wrote string `index`: one edit of the pair.
    void stringApplied(int index);

private:
    void fillList();
    void showSelectedString(int row);
    void find(int after, FindDirection direction);
    void showFound();
    void appendAccent(char code);
    void applyCommand();
    void okCommand();
    int selectedRow() const;

    std::unique_ptr<Ui::frmStrings> ui_;
    StringTable& texts_;
    ui::Prompter& prompter_;
    QStringList shown_; // the strings as the list shows them
};

} // namespace quillmark::dialogs
