#pragma once

// "Comandi NG": the engine extension's commands of a loaded pair. The options chunk and
// each level's chunk of SCRIPT.DAT's block, one command per line in the extension's
// dialect, and the language file's extension strings. A line typed in the same dialect
// adds or changes a command of the section shown; a line that does not read shows why
// under it and changes nothing. Each edit goes straight into the document's block, whose
// other chunks keep their bytes.

#include "ng/Names.h"
#include "script/ScriptDocument.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <span>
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
    // Whether each section's commands may be edited: its chunk decoded.
    std::vector<bool> Editable;
    // The language file's extension strings, "N: text".
    QStringList ExtraStrings;
};

// `plugins`: the constants of the plugins the block declares, for names in the lines.
NgCommandsView ngCommandsView(const ScriptDocument& document,
                              std::span<const ng::PluginNames> plugins = {});

// The lines of section `index` (0 the options, k + 1 level k): a level past the block's
// chunks has none to show and says so.
QStringList sectionLines(const NgCommandsView& view, std::size_t index);

class frmNgCommands final : public QDialog {
    Q_OBJECT
public:
    // `levelNames` as the main window's level list shows them; the selector starts on
    // `selectedLevel`.
    // `choosePlugins`, when given, is what "Cartella dei plugin..." does: the plugins'
    // names from the folder the user chose, or nothing when the choice was cancelled.
    using PluginChooser = std::function<std::optional<std::vector<ng::PluginNames>>()>;
    frmNgCommands(ScriptDocument& document, const QStringList& levelNames, int selectedLevel,
                  std::vector<ng::PluginNames> plugins = {}, PluginChooser choosePlugins = {},
                  QWidget* parent = nullptr);
    ~frmNgCommands() override;

signals:
    // A command of the document's block was added, changed, removed or moved: `action`
    // names it ("aggiunta di un comando NG").
    void edited(const QString& action);

private:
    enum class Edit { Add, Change, Remove, Up, Down };

    void showSection(int index);
    void showLine(int row);
    void enableRowCommands();
    void apply(Edit edit);
    void refresh(int section, int row);

    std::unique_ptr<Ui::frmNgCommands> ui_;
    ScriptDocument& document_;
    std::vector<ng::PluginNames> plugins_;
    NgCommandsView view_;
};

} // namespace quillmark::dialogs
