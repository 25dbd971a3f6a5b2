#pragma once

#include "script/ScriptDocument.h"
#include "ui/NumberValidator.h"
#include "ui/Prompter.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLineEdit;

namespace Ui {
class LevelPanel;
}

namespace quillmark::panel {

// The level panel: every attribute of the selected level, shown by showLevel() and
// stored into the level's record by the handlers of the user's own edits. Filling a
// control never stores, with one exception the file format's editor has always had:
// the mirror value box carries Mirror.Value, which follows its text whatever sets it.
class LevelPanel final : public QWidget {
    Q_OBJECT
public:
    explicit LevelPanel(ui::Prompter& prompter, QWidget* parent = nullptr);
    ~LevelPanel() override;

    // The document whose levels the panel shows; null before the first load.
    void setDocument(ScriptDocument* document);

    // Refill the lists from the document: cmbFN from the file names; cmbName and
    // cmbLegend ("Nessuna" first) from the strings.
    void fillFileNames();
    void fillStrings();

    // Shows the level at `levelIndex` in every control of the panel (the object
    // list is the object panel's). The index must be a level of the document.
    void showLevel(std::size_t levelIndex);

    // Enables the commands that need a loaded pair: the mirror dialog and the
    // resident-cutscene buttons.
    void enableCommands();

    // The frame "Oggetti", where the object panel lives.
    QGroupBox* objectFrame() const;

    // The panel's controls in reading order, for the keyboard: the top rows, the
    // column of options, the column beside it, the sky rows, then "Filmati".
    QList<QWidget*> readingOrder() const;

signals:
    // The user did something to a control of the panel (a press, a choice, a command),
    // which may have changed the level; `action` names it for "Annulla" and "Ripeti"
    // ("modifica della nebbia"). Emitted after the control's own handler.
    void edited(const QString& action);
    // A keystroke in a text box of the panel, after it was stored. The keystrokes in one
    // box make one edit, until typingDone().
    void typed(const QString& action, const QObject* box);
    // The user is done with the box they typed into (it lost the focus, or Enter).
    void typingDone();
    // The selected level's name changed: the level list must be rebuilt.
    void levelNameChanged();
    // A command changed the level behind the panel's back: the whole level must be
    // shown again (the main window's refresh, which includes the object list).
    void refreshRequested();

private:
    // A box that holds a number of the level: the rule and range of its field, and the
    // field's value as the box shows it.
    struct NumberBoxField {
        QLineEdit* box;
        ui::NumberField field;
        std::function<std::int64_t(const LevelRecord&)> value;
    };

    LevelRecord* level();
    void connectHandlers();
    void reportEdits();
    void setUpNumberBoxes();
    void commitNumber(const NumberBoxField& number);

    void invertFlag(std::uint16_t bit);
    void storeTrack();
    void storeCamera();
    void storeLayer(const std::array<QLineEdit*, 4>& boxes, SkyLayer& layer);
    void storeLensFlare();
    void storeFog(std::size_t editedBox);
    void pressResetHub();
    void storeResetHub();
    void showResetHub(const LevelRecord& lvl);
    void showTick(QCheckBox* box, Qt::CheckState state);
    void pressUVRotate(bool checked);
    void storeUVRotate();
    void showUVRotate(const LevelRecord& lvl);
    void storeMirrorRoom();
    void storeMirrorValue();
    void chooseName(int entry);
    void chooseLegend(int entry);
    void askMirror();
    void addResidentCut();
    void removeResidentCut();
    void showResidentCuts();
    void refuse(const QString& text);

    std::unique_ptr<Ui::LevelPanel> ui_;
    ui::Prompter& prompter_;
    ScriptDocument* document_ = nullptr;
    std::size_t levelIndex_ = 0;

    std::array<QLineEdit*, 7> camera_{};
    std::array<QLineEdit*, 4> layer1_{};
    std::array<QLineEdit*, 4> layer2_{};
    std::array<QLineEdit*, 6> lensFlare_{};
    std::array<QLineEdit*, 3> fog_{};
    std::vector<NumberBoxField> numberBoxes_;
};

} // namespace quillmark::panel
