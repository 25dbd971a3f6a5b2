#pragma once

// "Comandi NG": the engine extension's commands of a loaded pair, read only. The
// options chunk and each level's chunk of SCRIPT.DAT's block, one command per line in
// the extension's dialect, and the language file's extension strings.

#include "script/ScriptDocument.h"

#include <QDialog>
#include <QStringList>
#include <memory>
#include <vector>

namespace Ui {
class frmNgCommands;
}

namespace quillmark::dialogs {

// What the dialog shows, decoded once from the document's two blocks.
struct NgCommandsView {
    // The lines of each section: the options chunk first, then one per level chunk, in
    // block order (level chunk k belongs to level k, the title being 0).
    std::vector<QStringList> Sections;
    // The language file's extension strings, "N: text".
    QStringList ExtraStrings;
};

NgCommandsView ngCommandsView(const ScriptDocument& document);

// The lines of section `index` (0 the options, k + 1 level k): a level past the block's
// chunks has none to show and says so.
QStringList sectionLines(const NgCommandsView& view, std::size_t index);

class frmNgCommands final : public QDialog {
    Q_OBJECT
public:
    // `levelNames` as the main window's level list shows them; the selector starts on
    // `selectedLevel`.
    frmNgCommands(const ScriptDocument& document, const QStringList& levelNames, int selectedLevel,
                  QWidget* parent = nullptr);
    ~frmNgCommands() override;

private:
    void showSection(int index);

    std::unique_ptr<Ui::frmNgCommands> ui_;
    NgCommandsView view_;
};

} // namespace quillmark::dialogs
