#pragma once

#include "script/ScriptDocument.h"
#include "ui/Prompter.h"

#include <QIcon>
#include <QWidget>
#include <array>
#include <cstddef>
#include <memory>
#include <optional>

class QLineEdit;
class QTreeWidgetItem;

namespace Ui {
class ObjectPanel;
}

namespace quillmark::objects {

// The small picture of a kind in the rows: 1 two cogwheels (puzzle kinds), 2 a key
// (key kinds), 3 a pick beside a ball (pickup kinds and Examine). `number` is 1 to 3;
// the same picture is returned every time.
QIcon objectIcon(int number);

// The frame "Oggetti": the inventory objects of one level, one row each, and the edit
// row (kind, ID, piece, name, six values) from which objects are added, changed,
// copied and pasted. The panel works on the level's flat object list only.
//
// Commands that change the number of objects ("Aggiungi", "Incolla", "Rimuovi") end
// with refreshRequested(): the main window then refreshes the whole level, which
// rebuilds the rows through FillObjectList(). "Modifica" rewrites its row in place.
class ObjectPanel final : public QWidget {
    Q_OBJECT
public:
    // The clipboard belongs to the main window and lives for the whole run, so that an
    // object copied on one level, or in one pair, can be pasted into another.
    ObjectPanel(ui::Prompter& prompter, ObjectClipboard& clipboard, QWidget* parent = nullptr);
    ~ObjectPanel() override;

    // The document whose levels the panel shows; null before the first load. Shows no
    // level until the next FillObjectList().
    void setDocument(ScriptDocument* document);

    // Refills the name selector with every string, in table order, so that an item's
    // position is a string index. Run after a load and after the string editor.
    void fillStrings();

    // Rebuilds the rows from the level's objects, enables "Copia", "Modifica" and
    // "Rimuovi" when there is at least one and "Incolla" when something was copied, and
    // resets the edit row to Puzzle, ID 1, piece 1 (the value boxes keep their texts).
    // The last step of the level refresh.
    void FillObjectList(std::size_t levelIndex);

    // What a load enables for the rest of the run: the list, "Aggiungi", "Modifica"
    // and "Rimuovi".
    void enableCommands();

    // The panel's controls in reading order, for the keyboard.
    QList<QWidget*> readingOrder() const;

signals:
    // The level's list changed length: the whole level must be shown again.
    void refreshRequested();
    // A command that may have changed the level's objects ran; `action` names it for
    // "Annulla" and "Ripeti" ("aggiunta di un oggetto").
    void edited(const QString& action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LevelRecord* level();
    void connectHandlers();

    void chooseKind(int kind);
    void showSelectedRow();
    void showRow(QTreeWidgetItem& row, const ObjectEntry& entry, std::size_t index) const;
    QString nameOf(std::int16_t stringIndex) const;
    ObjectEntry editedEntry() const;
    std::optional<std::size_t> selectedIndex() const;
    // Refuses, with a message, an entry that the level's list or its kind has no room
    // for.
    bool refuseWhenFull(const LevelRecord& level, const ObjectEntry& entry);
    void showPasteState();

    void add();
    void change();
    void remove();
    void copy();
    void paste();

    std::unique_ptr<Ui::ObjectPanel> ui_;
    ui::Prompter& prompter_;
    ObjectClipboard& clipboard_;
    ScriptDocument* document_ = nullptr;
    std::optional<std::size_t> levelIndex_;
    bool refilling_ = false;

    std::array<QLineEdit*, 6> values_{};
};

} // namespace quillmark::objects
