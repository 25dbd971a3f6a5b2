#pragma once

#include "app/PairFiles.h"
#include "app/ProgramPlaces.h"
#include "app/ProjectSave.h"
#include "app/RecentFiles.h"
#include "script/ScriptDocument.h"
#include "ui/Prompter.h"

#include <QMainWindow>
#include <memory>
#include <optional>

class QAction;
class QListWidget;
class QMenu;

namespace Ui {
class frmEditor;
}

namespace quillmark::panel {
class LevelPanel;
}
namespace quillmark::objects {
class ObjectPanel;
}
namespace quillmark::ui {
class EntrySizes;
}
namespace quillmark::files {
class DiskFaults;
}

namespace quillmark::app {

class EditHistory;

// The main window. It owns the one ScriptDocument of the run and the object
// clipboard; its handlers gather what the user chose, call one operation and show
// the result. A QMainWindow, so that assistive technology sees a window named by its
// caption; the form is its central widget.
class frmEditor final : public QMainWindow {
    Q_OBJECT
public:
    // SETTINGS.DAT and the scratch file of the save go beside the program in
    // `programFolder`, or to the user's folders when that is not the place for them.
    frmEditor(ui::Prompter& prompter, const QString& programFolder, QWidget* parent = nullptr);
    ~frmEditor() override;

    // Shows the selected level in the level panel and its objects in the object
    // panel. Does nothing before the first load.
    void Update3();

    ScriptDocument& document() { return document_; }
    ObjectClipboard& clipboard() { return clipboard_; }

    // Lets a test make chosen steps of the save fail on the disk; the program sets none.
    void setDiskFaults(files::DiskFaults* faults) { diskFaults_ = faults; }

    // "Annulla" and "Ripeti" (Ctrl+Z; Ctrl+Y and Ctrl+Shift+Z): their texts name the
    // edit they would undo or redo.
    QAction* undoAction() const { return undoAction_; }
    QAction* redoAction() const { return redoAction_; }
    // Whether the pair differs from what was last loaded or saved.
    bool hasUnsavedChanges() const;

    // Files given from outside (the program's arguments, a drop on the window): a
    // SCRIPT.DAT or SCRIPT.TXT, with or without its language file (then found as "Carica"
    // finds it, or asked for), loaded as "Carica" loads, after the unsaved-edits question.
    void openFiles(const QStringList& paths);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void loadCommand();
    // The load of "Carica" once SCRIPT.DAT (or SCRIPT.TXT) is chosen: its language file
    // asked for when not given.
    void loadChosen(const QString& scriptPath, std::optional<QString> languagePath);
    void setUpFileMenu();
    void rebuildRecentMenu();
    void openRecent(const RecentPair& pair);
    bool saveCommand();
    // How to save lines of files several levels include, as the user answers; nothing: not.
    std::optional<project::SharedLines> askAboutSharedLines(const SharedLinesQuestion& question);
    bool mayLeaveEdits(const QString& question);
    std::optional<QString> choosePluginFolder();
    void setUpHistory();
    void recordEdits();
    void showCaption();
    void showDocumentAgain(int level);
    int shownLevel() const;
    QString titleFileWarning() const;
    // `preface`: what the question says first (a project's lines changed).
    bool confirmReplacing(const QString& doing, const QStringList& targets,
                          const std::vector<FileLoss>& losses, const QString& preface = {});
    void showLoadNotices(const QString& scriptPath, const QString& languagePath);
    void showAbout();
    void addLevel();
    void removeLevel();
    void addFileName();
    void removeFileName();
    void changeFileName();
    void openStringEditor();
    void openOptions();
    void openExtensions();
    void exportCommand();
    void openNgCommands();
    void fillStringLists();
    void refillStringLists();

    void showLoadedDocument(ScriptDocument document, const QString& scriptPath,
                            const QString& languagePath);
    void setReadingOrder();
    void rebuildLevelList();
    QString levelEntry(std::size_t level) const;
    QString levelLine(std::size_t level) const;
    void rebuildFileNameList();
    void rebuildFileNameCombo();
    void reselectLevel();
    int selectedFileName() const;
    void refuse(const QString& text);
    std::optional<Text> fileText(const QString& name);
    void showSaved(const QString& saved);
    QString projectScript() const;
    bool exportIntoProject(const QString& scriptPath, const ProjectSave& save);

    std::unique_ptr<Ui::frmEditor> ui_;
    ui::Prompter& prompter_;
    QString programFolder_;
    ProgramPlaces places_;
    ScriptDocument document_;
    ObjectClipboard clipboard_;
    EditHistory* history_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    QString captionPath_;                         // the SCRIPT.DAT (or SCRIPT.TXT) of the caption
    panel::LevelPanel* levelPanel_ = nullptr;     // owned by Frame3
    objects::ObjectPanel* objectPanel_ = nullptr; // owned by the level panel's Frame6
    // Set by the first successful load; until then the level panel shows nothing.
    bool loaded_ = false;
    // What the file dialogs propose, each for its own file of the pair, so that
    // accepting both proposals never puts one file over the other: "Carica" the files
    // last loaded or saved, "Salva" the binary files last loaded or saved (beside the
    // text sources when the pair was compiled from them).
    QString loadedScript_;
    QString loadedLanguage_;
    QString savedScript_;
    QString savedLanguage_;
    files::DiskFaults* diskFaults_ = nullptr;
    // The text project loaded, when "Carica" opened a SCRIPT.TXT with its own language
    // source: "Salva" then writes into its sources, and the pair beside them.
    std::optional<OpenProject> project_;
    // The sizes of the entries of the lists that show the pair's texts: the level list,
    // the file-name list and the string editor's list.
    std::shared_ptr<ui::EntrySizes> entrySizes_;
    RecentFiles recent_;
    QMenu* recentMenu_ = nullptr;
};

} // namespace quillmark::app
