#include "app/frmEditor.h"

#include "app/EditHistory.h"
#include "app/PairFiles.h"
#include "app/PluginFolders.h"
#include "app/SettingsFile.h"
#include "dialogs/frmEx.h"
#include "dialogs/frmNgCommands.h"
#include "dialogs/frmOptions.h"
#include "dialogs/frmStrings.h"
#include "objects/ObjectPanel.h"
#include "panel/LevelPanel.h"
#include "script/LevelList.h"
#include "script/PairMessages.h"
#include "text/TextExporter.h"
#include "ui/CenterForm.h"
#include "ui/Cp1252.h"
#include "ui/ListEntrySizes.h"
#include "ui/ProgramVersion.h"
#include "ui/Report.h"
#include "ui_frmEditor.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace quillmark::app {
namespace {

const QString kErrorTitle = QStringLiteral("Errore");
// The level count is one byte: 255 levels at most, the title included.
const QString kTooManyLevels = QStringLiteral("Impossibile aggiungere più di 255 livelli");
const QString kInvalidName = QStringLiteral("Nome file non valido");
const QString kDataPrefix = QStringLiteral("DATA\\");

QString textOrEmpty(const std::vector<Text>& texts, std::size_t index) {
    return index < texts.size() ? ui::shownText(texts[index]) : QString();
}

QString removalQuestion(const QString& entry) {
    return QStringLiteral("Sei sicuro di rimuovere '") + entry + QStringLiteral("'?");
}

} // namespace

frmEditor::frmEditor(ui::Prompter& prompter, const QString& programFolder, QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::frmEditor>()), prompter_(prompter),
      programFolder_(programFolder), places_(programPlaces(programFolder)),
      recent_(places_.settingsFolder) {
    auto* form = new QWidget(this);
    ui_->setupUi(form);
    setCentralWidget(form);
    setWindowTitle(form->windowTitle());
    // Movable and minimisable, never resized: no maximise button and a fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(884, 711);
    ui::CenterForm(*this);

    // Refilling a list after one of its texts changed measures only that text.
    entrySizes_ = std::make_shared<ui::EntrySizes>();
    ui::measureEntriesOnce(*ui_->lstLevels, entrySizes_);
    ui::measureEntriesOnce(*ui_->lstFileNames, entrySizes_);
    setUpFileMenu();
    setUpHistory();
    // Files dropped from a file manager load as "Carica" would load them.
    setAcceptDrops(true);

    connect(ui_->Command7, &QPushButton::clicked, this, &frmEditor::loadCommand);
    connect(ui_->Command15, &QPushButton::clicked, this, &frmEditor::saveCommand);
    connect(ui_->cmdHelp, &QPushButton::clicked, this, &frmEditor::showAbout);
    connect(ui_->Command8, &QPushButton::clicked, this, &QWidget::close);
    connect(ui_->lstLevels, &QListWidget::currentRowChanged, this, &frmEditor::Update3);
    connect(ui_->cmdAddLevel, &QPushButton::clicked, this, &frmEditor::addLevel);
    connect(ui_->cmdLevelDelete, &QPushButton::clicked, this, &frmEditor::removeLevel);
    connect(ui_->Command1, &QPushButton::clicked, this, &frmEditor::addFileName);
    connect(ui_->Command2, &QPushButton::clicked, this, &frmEditor::removeFileName);
    connect(ui_->Command16, &QPushButton::clicked, this, &frmEditor::changeFileName);
    connect(ui_->Command6, &QPushButton::clicked, this, &frmEditor::openStringEditor);
    connect(ui_->Command11, &QPushButton::clicked, this, &frmEditor::openOptions);
    connect(ui_->Command13, &QPushButton::clicked, this, &frmEditor::openExtensions);
    connect(ui_->cmdExportText, &QPushButton::clicked, this, &frmEditor::exportCommand);
    connect(ui_->cmdNgCommands, &QPushButton::clicked, this, &frmEditor::openNgCommands);

    // The level panel fills Frame3; the object panel fills its frame "Oggetti".
    levelPanel_ = new panel::LevelPanel(prompter_, ui_->Frame3);
    ui_->Frame3->layout()->addWidget(levelPanel_);
    objectPanel_ = new objects::ObjectPanel(prompter_, clipboard_, levelPanel_->objectFrame());
    auto* objectLayout = new QVBoxLayout(levelPanel_->objectFrame());
    objectLayout->setContentsMargins(6, 2, 6, 4);
    objectLayout->addWidget(objectPanel_);
    setReadingOrder();
    connect(levelPanel_, &panel::LevelPanel::levelNameChanged, this, &frmEditor::reselectLevel);
    connect(levelPanel_, &panel::LevelPanel::refreshRequested, this, &frmEditor::Update3);
    connect(objectPanel_, &objects::ObjectPanel::refreshRequested, this, &frmEditor::Update3);
    recordEdits();

    ui_->Check2->setChecked(readSettingsFile(places_.settingsFolder, prompter_));
}

frmEditor::~frmEditor() = default;

// "Esci" and the close box. With edits not yet saved the user is asked first: "Sì"
// saves as "Salva" does (and a save that does not happen keeps the window open), "No"
// leaves them, "Annulla" stays.
void frmEditor::closeEvent(QCloseEvent* event) {
    if (!mayLeaveEdits(QStringLiteral("Salvare le modifiche prima di uscire?"))) {
        event->ignore();
        return;
    }
    writeSettingsFile(places_.settingsFolder, ui_->Check2->isChecked());
    event->accept();
    QCoreApplication::quit();
}

// Before the edits not yet saved would go ("Esci", "Carica"): true to go on.
bool frmEditor::mayLeaveEdits(const QString& question) {
    if (!hasUnsavedChanges())
        return true;
    switch (prompter_.askYesNoCancel(QStringLiteral("Conferma"), question)) {
    case ui::Answer::Yes:
        return saveCommand();
    case ui::Answer::No:
        return true;
    case ui::Answer::Cancel:
        break;
    }
    return false;
}

bool frmEditor::hasUnsavedChanges() const {
    return history_->hasUnsavedChanges();
}

// The history of the pair's edits: "Annulla" and "Ripeti" in the menu "Modifica" and on
// the keyboard, their texts naming the edit; the caption's "*" while edits are unsaved.
// Set up before anything else follows the level list: undoing an edit shows the level
// that was shown before it.
void frmEditor::setUpHistory() {
    history_ = new EditHistory(document_, this);
    QUndoStack& stack = history_->stack();
    undoAction_ = stack.createUndoAction(this, QStringLiteral("Annulla"));
    undoAction_->setShortcuts(QKeySequence::Undo);
    redoAction_ = stack.createRedoAction(this, QStringLiteral("Ripeti"));
    redoAction_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // The menu "Modifica" shows them with the edit they name; the window takes their
    // keys wherever the focus is (a text box keeps Ctrl+Z for its own text).
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Modifica"));
    edit->addAction(undoAction_);
    edit->addAction(redoAction_);
    // Reachable before a pair is loaded: a SCRIPT.TXT may need its plugins to compile.
    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Strumenti"));
    QAction* plugins = tools->addAction(QStringLiteral("Cartella dei &plugin..."));
    plugins->setObjectName(QStringLiteral("actPluginFolder"));
    connect(plugins, &QAction::triggered, this, [this] { choosePluginFolder(); });

    connect(&stack, &QUndoStack::cleanChanged, this, &frmEditor::showCaption);
    connect(history_, &EditHistory::documentReplaced, this, &frmEditor::showDocumentAgain);
    connect(ui_->lstLevels, &QListWidget::currentRowChanged, history_, &EditHistory::levelShown);
}

// Each command that may change the pair makes an entry of the history once it has run
// (an entry only when it changed something), named for "Annulla" and "Ripeti".
void frmEditor::recordEdits() {
    const auto record = [this](const QString& action) {
        history_->record(action, shownLevel());
    };
    const std::pair<QAbstractButton*, const char*> commands[] = {
        {ui_->cmdAddLevel, "aggiunta di un livello"},
        {ui_->cmdLevelDelete, "rimozione di un livello"},
        {ui_->Command1, "aggiunta di un nome file"},
        {ui_->Command2, "rimozione di un nome file"},
        {ui_->Command16, "modifica di un nome file"},
        // Each "Applica" of the string editor is an entry of its own (openStringEditor).
        {ui_->Command6, "modifica delle stringhe"},
        {ui_->Command11, "modifica delle opzioni principali"},
        {ui_->Command13, "modifica delle estensioni"},
    };
    for (const auto& [command, action] : commands)
        connect(command, &QAbstractButton::clicked, this,
                [record, action = QString::fromUtf8(action)] { record(action); });
    connect(levelPanel_, &panel::LevelPanel::edited, this, record);
    connect(objectPanel_, &objects::ObjectPanel::edited, this, record);
    connect(levelPanel_, &panel::LevelPanel::typed, this,
            [this](const QString& action, const QObject* box) {
                history_->recordTyping(action, box, shownLevel());
            });
    connect(levelPanel_, &panel::LevelPanel::typingDone, history_, &EditHistory::endTyping);
}

int frmEditor::shownLevel() const {
    return ui_->lstLevels->currentRow();
}

// "Quillmark - " and the pair's SCRIPT.DAT (as the system writes paths), with "*" after
// it while edits are unsaved.
void frmEditor::showCaption() {
    if (!loaded_)
        return;
    setWindowTitle(QStringLiteral("Quillmark - ") + QDir::toNativeSeparators(captionPath_) +
                   (hasUnsavedChanges() ? QStringLiteral("*") : QString()));
}

// An undo or redo put back a whole document: every list shows it again, with the level
// the edit was made on.
void frmEditor::showDocumentAgain(int level) {
    rebuildFileNameList();
    fillStringLists();
    levelPanel_->fillFileNames();
    rebuildLevelList();
    ui_->lstLevels->setCurrentRow(std::clamp(level, 0, ui_->lstLevels->count() - 1));
}

// Tab goes through the window as it reads: the level list and its buttons, the file
// names and theirs, the level panel, "Filmati", "Oggetti", the bottom row.
void frmEditor::setReadingOrder() {
    QList<QWidget*> order = {ui_->lstLevels,    ui_->cmdAddLevel, ui_->cmdLevelDelete,
                             ui_->lstFileNames, ui_->Command1,    ui_->Command2,
                             ui_->Command16};
    order.append(levelPanel_->readingOrder());
    order.append(objectPanel_->readingOrder());
    order.append({ui_->Command7, ui_->Command15, ui_->Check2, ui_->Command6, ui_->Command13,
                  ui_->Command11, ui_->cmdExportText, ui_->cmdNgCommands, ui_->cmdHelp,
                  ui_->Command8});
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void frmEditor::Update3() {
    const int row = ui_->lstLevels->currentRow();
    if (!loaded_ || row < 0 || static_cast<std::size_t>(row) >= document_.Levels.size())
        return;
    const auto level = static_cast<std::size_t>(row);
    levelPanel_->showLevel(level);
    objectPanel_->FillObjectList(level);
}

// A level's name changed: the list shows it, and the same level stays selected.
void frmEditor::reselectLevel() {
    const int row = ui_->lstLevels->currentRow();
    rebuildLevelList();
    ui_->lstLevels->setCurrentRow(row);
}

namespace {

const QString kLeaveEditsToLoad =
    QStringLiteral("Salvare le modifiche prima di caricare un'altra coppia?");

// `name` (a path: its file name) in the folder of `path`.
QString inFolderOf(const QString& path, const QString& name) {
    return QFileInfo(path).dir().filePath(QFileInfo(name).fileName());
}

// Whether a file's name says it is the script of a pair (SCRIPT.DAT, Script.txt).
bool namesAScript(const QString& path) {
    return QFileInfo(path).fileName().startsWith(QStringLiteral("script"), Qt::CaseInsensitive);
}

} // namespace

void frmEditor::loadCommand() {
    // Another pair would replace the edits: asked first, as "Esci" asks.
    if (!mayLeaveEdits(kLeaveEditsToLoad))
        return;
    const auto scriptPath =
        prompter_.openPath(QStringLiteral("Apri SCRIPT.DAT"), loadedScript_, ui::FileKind::Pair);
    if (!scriptPath)
        return;
    loadChosen(*scriptPath, std::nullopt);
}

void frmEditor::openFiles(const QStringList& paths) {
    if (paths.isEmpty())
        return;
    if (paths.size() > 2) {
        prompter_.message(ui::MessageIcon::Error, kErrorTitle,
                          QStringLiteral("Si apre una coppia alla volta: SCRIPT.DAT con il suo "
                                         "file di lingua, o uno SCRIPT.TXT. Nessun file è stato "
                                         "caricato."));
        return;
    }
    if (!mayLeaveEdits(kLeaveEditsToLoad))
        return;
    QString script = paths.front();
    std::optional<QString> language;
    if (paths.size() == 2) {
        language = paths.back();
        if (namesAScript(*language) && !namesAScript(script))
            std::swap(script, *language);
    } else if (const QString beside = languageBeside(script); QFileInfo(beside).isFile()) {
        language = beside;
    }
    loadChosen(script, language);
}

void frmEditor::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && std::ranges::all_of(urls, &QUrl::isLocalFile))
        event->acceptProposedAction();
}

void frmEditor::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    event->acceptProposedAction();
    openFiles(paths);
}

// "File": "Carica" again, and the pairs and projects opened last ("File recenti",
// numbered for the keyboard: Alt+F, R, 1).
void frmEditor::setUpFileMenu() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* load = file->addAction(QStringLiteral("&Carica..."));
    load->setObjectName(QStringLiteral("actLoad"));
    connect(load, &QAction::triggered, this, &frmEditor::loadCommand);
    recentMenu_ = file->addMenu(QStringLiteral("File &recenti"));
    recentMenu_->setObjectName(QStringLiteral("mnuRecent"));
    rebuildRecentMenu();
}

void frmEditor::rebuildRecentMenu() {
    recentMenu_->clear();
    int number = 0;
    for (const RecentPair& pair : recent_.entries()) {
        QAction* entry = recentMenu_->addAction(
            QStringLiteral("&%1 %2 (%3)")
                .arg(++number)
                .arg(QDir::toNativeSeparators(pair.script), QFileInfo(pair.language).fileName()));
        connect(entry, &QAction::triggered, this, [this, pair] { openRecent(pair); });
    }
    recentMenu_->setEnabled(number > 0);
}

// An entry whose files are gone leaves the list, with a word.
void frmEditor::openRecent(const RecentPair& pair) {
    for (const QString& path : {pair.script, pair.language})
        if (!QFileInfo(path).isFile()) {
            recent_.remove(pair);
            rebuildRecentMenu();
            prompter_.message(ui::MessageIcon::Information, QStringLiteral("File recenti"),
                              QStringLiteral("%1 non c'è più: la voce è stata tolta dai file "
                                             "recenti.")
                                  .arg(QDir::toNativeSeparators(path)));
            return;
        }
    if (mayLeaveEdits(kLeaveEditsToLoad))
        loadChosen(pair.script, pair.language);
}

void frmEditor::loadChosen(const QString& scriptPath, std::optional<QString> languagePath) {
    // A SCRIPT.TXT is compiled in memory with its language source, and shown as a
    // loaded pair.
    const bool fromText = isTextSource(scriptPath);
    // A SCRIPT.DAT that cannot be read is said before its language file is asked for,
    // in one box with the sentence that ends every failed load.
    if (!fromText)
        if (auto fault = scriptFileFault(scriptPath)) {
            const QString notLoaded = QDir::toNativeSeparators(scriptPath) +
                                      QStringLiteral(" non è stato caricato correttamente");
            if (fault->missingEnd) { // the game's own words stand alone
                ui::showFailure(prompter_, *fault);
                refuse(notLoaded);
                return;
            }
            fault->description += QStringLiteral("\n\n") + notLoaded;
            ui::showFailure(prompter_, *fault);
            return;
        }
    // The language file of the script just chosen, never the last pair's: accepting the
    // proposal must not join one project's SCRIPT.DAT to another's strings.
    if (!languagePath)
        languagePath = prompter_.openPath(
            fromText ? QStringLiteral("Apri <language>.TXT")
                     : QStringLiteral("Apri <language>.DAT"),
            languageBeside(scriptPath), fromText ? ui::FileKind::TextSources : ui::FileKind::Pair);
    if (!languagePath)
        return;
    std::variant<ScriptDocument, ui::Failure> loaded = ui::Failure{};
    std::vector<ui::ReportLine> warnings;
    std::optional<OpenProject> project;
    if (fromText) {
        auto compiled = compileTextPair(
            scriptPath, *languagePath,
            pluginFolders(readPluginFolder(places_.settingsFolder, scriptPath), scriptPath));
        if (auto* pair = std::get_if<CompiledPair>(&compiled)) {
            if (pair->sources)
                project = OpenProject{scriptPath, *pair->sources, pair->document, *pair->sources};
            loaded = std::move(pair->document);
            warnings = pair->warnings;
        } else {
            loaded = std::get<ui::Failure>(compiled);
        }
    } else {
        loaded = loadPair(scriptPath, *languagePath);
    }
    if (const auto* failure = std::get_if<ui::Failure>(&loaded)) {
        ui::showFailure(prompter_, *failure);
        // The file at fault, as its path is written: an upper-cased path names another
        // file, or none, where names keep their case.
        const QString faulty = failure->file.isEmpty() ? scriptPath : failure->file;
        refuse(QDir::toNativeSeparators(faulty) +
               QStringLiteral(" non è stato caricato correttamente"));
        return;
    }
    showLoadedDocument(std::get<ScriptDocument>(std::move(loaded)), scriptPath, *languagePath);
    project_ = std::move(project);
    showLoadNotices(scriptPath, *languagePath);
    if (!warnings.empty())
        prompter_.report(ui::MessageIcon::Information, QStringLiteral("Avvisi del compilatore"),
                         QFileInfo(scriptPath).fileName() +
                             QStringLiteral(" è stato compilato con questi avvisi:"),
                         ui::groupedByKind(warnings));
    recent_.add({scriptPath, *languagePath});
    rebuildRecentMenu();
}

void frmEditor::showLoadedDocument(ScriptDocument document, const QString& scriptPath,
                                   const QString& languagePath) {
    document_ = std::move(document);
    entrySizes_->forget(); // the sizes of the old pair's texts
    loadedScript_ = scriptPath;
    loadedLanguage_ = languagePath;
    // Saving a pair read from its text sources proposes the binary files beside them,
    // never the sources themselves.
    if (isTextSource(scriptPath)) {
        const PairPaths compiled = compiledFilesBeside(scriptPath, document_);
        savedScript_ = compiled.script;
        savedLanguage_ = compiled.language;
    } else {
        savedScript_ = scriptPath;
        savedLanguage_ = languagePath;
    }
    clipboard_.Filled = false; // what was copied stays, but belongs to the old pair
    loaded_ = true;

    levelPanel_->setDocument(&document_);
    objectPanel_->setDocument(&document_);
    rebuildFileNameList();
    fillStringLists();
    rebuildFileNameCombo();
    rebuildLevelList();
    ui_->lstLevels->setCurrentRow(0); // shows the title level through Update3
    history_->startAfresh(0);
    captionPath_ = scriptPath;
    showCaption();

    for (QWidget* control :
         {static_cast<QWidget*>(ui_->Frame3), static_cast<QWidget*>(ui_->lstLevels),
          static_cast<QWidget*>(ui_->Command1), static_cast<QWidget*>(ui_->Command2),
          static_cast<QWidget*>(ui_->Command16), static_cast<QWidget*>(ui_->Command6),
          static_cast<QWidget*>(ui_->Command11), static_cast<QWidget*>(ui_->Command13),
          static_cast<QWidget*>(ui_->Command15), static_cast<QWidget*>(ui_->cmdExportText),
          static_cast<QWidget*>(ui_->cmdAddLevel), static_cast<QWidget*>(ui_->cmdLevelDelete)})
        control->setEnabled(true);
    // Only a pair made with the engine extension has its commands to show.
    ui_->cmdNgCommands->setEnabled(!document_.ExtensionBlock.empty());
    levelPanel_->enableCommands();
    objectPanel_->enableCommands();
}

// True when the pair (and, for a project, its sources) was written.
std::optional<project::SharedLines>
frmEditor::askAboutSharedLines(const SharedLinesQuestion& question) {
    QString text = QStringLiteral("Il salvataggio cambierebbe righe di file che più livelli "
                                  "includono:\n\n") +
                   question.lines.join(u'\n') +
                   QStringLiteral("\n\n\"Per tutti i livelli\" le cambia in quei file, per ogni "
                                  "livello che li include.\n");
    QStringList ways = {QStringLiteral("Per tutti i livelli")};
    if (!question.intoOwnSections.isEmpty()) {
        text += QStringLiteral("\"Solo in questo livello\" le lascia come sono e scrive le "
                               "impostazioni nella sezione del livello:\n") +
                question.intoOwnSections.join(u'\n') + u'\n';
        ways << QStringLiteral("Solo in questo livello");
    } else {
        text += QStringLiteral("Scriverle solo nella sezione del livello non si può:\n") +
                question.notIntoOwnSections + u'\n';
    }
    text += QStringLiteral("\n\"Annulla\" non scrive nulla.");
    const auto way = prompter_.askRiskyChoice(QStringLiteral("Conferma"), text, ways);
    if (!way)
        return std::nullopt;
    return *way == 0 ? project::SharedLines::ChangeForAll : project::SharedLines::IntoOwnSection;
}

bool frmEditor::saveCommand() {
    const auto scriptPath =
        prompter_.savePath(QStringLiteral("Salva SCRIPT.DAT"), savedScript_, ui::FileKind::Pair);
    if (!scriptPath)
        return false;
    // The language file in the folder just chosen for SCRIPT.DAT: a pair stays together.
    const auto languagePath =
        prompter_.savePath(QStringLiteral("Salva <language>.DAT"),
                           inFolderOf(*scriptPath, savedLanguage_), ui::FileKind::Pair);
    if (!languagePath)
        return false;
    // Where names differ only in case, Linux keeps two files: said plainly first.
    QStringList secondFiles;
    for (const QString& path : {*scriptPath, *languagePath})
        if (const QString other = sameNameInOtherCase(path); !other.isEmpty())
            secondFiles << QStringLiteral("- %1 (c'è già %2)")
                               .arg(QDir::toNativeSeparators(path), QFileInfo(other).fileName());
    if (!secondFiles.isEmpty() &&
        !prompter_.askRisky(QStringLiteral("Conferma"),
                            QStringLiteral("Il salvataggio scriverebbe un secondo file accanto a "
                                           "uno con lo stesso nome in maiuscole diverse:\n\n") +
                                secondFiles.join(u'\n') +
                                QStringLiteral("\n\nIl gioco e Windows li vedrebbero come un file "
                                               "solo. Scriverli comunque?")))
        return false;
    // A project's edits go into its sources first: the pair is compiled from them.
    std::optional<ProjectSave> projectSave;
    if (project_) {
        auto prepared = prepareProjectSave(*project_, document_, *scriptPath, *languagePath);
        // A line other levels read too: changed for all of them, or written into the
        // edited level's own section, only when the user says which.
        if (const auto* question = std::get_if<SharedLinesQuestion>(&prepared)) {
            const auto way = askAboutSharedLines(*question);
            if (!way)
                return false;
            prepared = prepareProjectSave(*project_, document_, *scriptPath, *languagePath, *way);
        }
        if (const auto* failure = std::get_if<ui::Failure>(&prepared)) {
            ui::showFailure(prompter_, *failure);
            return false;
        }
        projectSave = std::move(std::get<ProjectSave>(prepared));
    }
    QStringList targets = {*scriptPath, *languagePath};
    QString changes;
    if (projectSave) {
        targets.clear();
        for (const auto& file : projectSave->files)
            targets << file.first;
        if (!projectSave->changes.isEmpty())
            changes = QStringLiteral("Righe dei sorgenti cambiate:\n") +
                      projectSave->changes.join(u'\n') + QStringLiteral("\n\n");
    }
    if (!confirmReplacing(QStringLiteral("Il salvataggio"), targets,
                          lossesOfSave(document_, *scriptPath, *languagePath), changes))
        return false;
    const auto failure =
        projectSave ? writeTogether(projectSave->files, ui_->Check2->isChecked(), diskFaults_)
                    : savePair(document_, *scriptPath, *languagePath, ui_->Check2->isChecked(),
                               diskFaults_);
    if (failure) {
        ui::showFailure(prompter_, *failure);
        return false;
    }
    // Levels that read a shared line changed with it: shown as the saved files hold them,
    // one more entry of the history.
    if (projectSave && projectSave->document) {
        document_ = std::move(*projectSave->document);
        history_->record(QStringLiteral("modifica dei file condivisi"), shownLevel());
        showDocumentAgain(shownLevel());
    }
    history_->markSaved();
    savedScript_ = *scriptPath;
    savedLanguage_ = *languagePath;
    QString sources;
    if (projectSave) {
        // The caption still names SCRIPT.TXT: the project is what is open.
        project_->onDisk = std::move(projectSave->saved);
        for (std::size_t i = 0; i + 2 < projectSave->files.size(); ++i)
            sources += (i == 0 ? QStringLiteral(", con i sorgenti ") : QStringLiteral(", ")) +
                       QFileInfo(projectSave->files[i].first).fileName();
    } else {
        loadedScript_ = *scriptPath;
        loadedLanguage_ = *languagePath;
        // The caption names the files that now hold the pair as shown.
        captionPath_ = *scriptPath;
    }
    showCaption();
    leaveScratchFile(document_, places_.scratchFolder, diskFaults_);
    // Both files, as their paths are written.
    showSaved(QDir::toNativeSeparators(*scriptPath) + QStringLiteral(" e ") +
              QDir::toNativeSeparators(*languagePath) + QStringLiteral(" salvati correttamente") +
              sources);
    return true;
}

// The message after a save: what was saved, and a word on the title's file when it
// needs one.
void frmEditor::showSaved(const QString& saved) {
    const QString warning = titleFileWarning();
    if (warning.isEmpty())
        prompter_.message(ui::MessageIcon::Information, QStringLiteral("Salvataggio completato"),
                          saved);
    else
        prompter_.message(ui::MessageIcon::Warning, QStringLiteral("Salvataggio completato"),
                          saved + QStringLiteral(".\n\n") + warning);
}

// "Esporta testo" into a project's folder: asked whether to change only the lines that
// differ (Sì), to replace the sources with the export (No, the export goes on) or
// nothing (Annulla). True when the export is done with (updated, or cancelled).
bool frmEditor::exportIntoProject(const QString& scriptPath, const ProjectSave& save) {
    const QString where = QDir::toNativeSeparators(scriptPath);
    const QString lines =
        save.changes.isEmpty()
            ? QStringLiteral("I sorgenti danno già questa coppia: nessuna riga "
                             "cambia.")
            : QStringLiteral("Righe che cambierebbero:\n") + save.changes.join(u'\n');
    const ui::Answer answer = prompter_.askYesNoCancel(
        QStringLiteral("Conferma"),
        QStringLiteral("%1 è il sorgente di un progetto. Aggiornarlo cambiando solo le righe "
                       "che differiscono, invece di sostituirlo con l'esportazione?\n\n%2\n\n"
                       "Sì: aggiorna i sorgenti. No: li sostituisce con l'esportazione. "
                       "Annulla: non scrive nulla.")
            .arg(where, lines));
    if (answer == ui::Answer::No)
        return false;
    if (answer == ui::Answer::Cancel)
        return true;
    if (const auto failure = writeTogether(save.files, ui_->Check2->isChecked(), diskFaults_)) {
        ui::showFailure(prompter_, *failure);
        return true;
    }
    prompter_.message(
        ui::MessageIcon::Information, QStringLiteral("Esportazione completata"),
        save.changes.isEmpty()
            ? QStringLiteral("Nessun file è cambiato: %1 dà già questa coppia.").arg(where)
            : QStringLiteral("I sorgenti del progetto %1 sono stati aggiornati (%2 "
                             "righe cambiate).")
                  .arg(where)
                  .arg(save.changes.size()));
    return true;
}

// One question of ours before files on disk are replaced (the file dialogs ask none):
// the files, and where they hold what the new ones do not (a pair loaded from text
// sources has no extension block, a smaller project fewer levels), that first, file by
// file. The default answer, No, writes nothing; with no file to replace, nothing is asked.
bool frmEditor::confirmReplacing(const QString& doing, const QStringList& targets,
                                 const std::vector<FileLoss>& losses, const QString& preface) {
    const QStringList existing = existingFiles(targets);
    if (existing.isEmpty())
        return true;
    if (!losses.empty()) {
        QStringList lines;
        for (const FileLoss& item : losses)
            lines << QStringLiteral("- ") +
                         ui::italianText(messageOf(
                             item.loss, QDir::toNativeSeparators(item.path).toStdString()));
        return prompter_.askRisky(
            QStringLiteral("Conferma"),
            preface + doing +
                QStringLiteral(" sostituirebbe file che contengono più di quanto verrà "
                               "scritto:\n\n") +
                lines.join(u'\n') + QStringLiteral("\n\nSostituirli comunque?"));
    }
    QStringList lines;
    for (const QString& path : existing)
        lines << QStringLiteral("- ") + QDir::toNativeSeparators(path);
    return prompter_.askRisky(QStringLiteral("Conferma"),
                              preface + doing + QStringLiteral(" sostituirebbe questi file:\n\n") +
                                  lines.join(u'\n') + QStringLiteral("\n\nSostituirli?"));
}

// What the reader kept that the format has no place for: said after the load, since
// nothing of it is lost (it is written back as it was).
// Strings that SCRIPT.DAT names and the language file lacks are said too: most likely
// the language file of another project.
void frmEditor::showLoadNotices(const QString& scriptPath, const QString& languagePath) {
    QStringList parts;
    if (!document_.LoadNotices.empty()) {
        QStringList lines;
        for (const LoadNotice& notice : document_.LoadNotices) {
            const QString file = QDir::toNativeSeparators(
                notice.File == PairFile::Script ? scriptPath : languagePath);
            lines << QStringLiteral("- ") + ui::italianText(messageOf(notice, file.toStdString()));
        }
        parts << lines.join(u'\n') +
                     QStringLiteral("\n\nQuesti byte sono conservati come sono e riscritti "
                                    "invariati a ogni salvataggio.");
    }
    if (const auto missing = missingStrings(document_); !missing.empty()) {
        QStringList lines;
        for (const MissingString& string : missing)
            lines << QStringLiteral("- ") + ui::italianText(messageOf(string));
        parts << QStringLiteral("Il file di lingua %1 ha %2 stringhe e non contiene quelle che "
                                "SCRIPT.DAT nomina qui sotto: forse è il file di lingua di un "
                                "altro progetto.\n")
                         .arg(QDir::toNativeSeparators(languagePath))
                         .arg(document_.Texts.Strings.size()) +
                     lines.join(u'\n');
    }
    if (!parts.isEmpty())
        prompter_.message(ui::MessageIcon::Warning, QStringLiteral("Avvisi del caricamento"),
                          parts.join(QStringLiteral("\n\n")));
}

// What a save wrote that the game may not read as the user meant: levels on the title's
// data file (a level just added keeps file name 0), for which the game would load the
// title screen's level. Said after the save, which loses nothing; "" when none.
QString frmEditor::titleFileWarning() const {
    QStringList onTitleFile;
    const auto titleFile = document_.Levels.front().Info.FileNameID;
    for (std::size_t i = 1; i < document_.Levels.size(); ++i)
        if (document_.Levels[i].Info.FileNameID == titleFile)
            onTitleFile << levelLine(i);
    if (onTitleFile.isEmpty())
        return {};
    return QStringLiteral("Attenzione: questi livelli usano ancora il file dei titoli di testa "
                          "(%1), e il gioco caricherebbe quello al loro posto:\n")
               .arg(titleFile < document_.FileNames.size()
                        ? ui::shownFileName(document_.FileNames[titleFile])
                        : QString()) +
           onTitleFile.join(u'\n');
}

// "Esporta testo": the pair as its text sources, SCRIPT.TXT and the language .TXT, for
// the reference compiler or ours. What the text cannot say is listed after the write.
void frmEditor::exportCommand() {
    // Plugin constants by their names, from the folders "Comandi NG" looks in.
    const auto plugins = pluginNamesFor(
        document_,
        pluginFolders(readPluginFolder(places_.settingsFolder, projectScript()), loadedScript_));
    const text::ExportedText exported =
        text::exportScriptText(document_, QFileInfo(loadedScript_).fileName().toStdString(),
                               QFileInfo(loadedLanguage_).fileName().toStdString(), plugins);
    const auto scriptPath = prompter_.savePath(QStringLiteral("Esporta SCRIPT.TXT"),
                                               textBeside(savedScript_), ui::FileKind::TextSources);
    if (!scriptPath)
        return;
    // Named as SCRIPT.TXT names it, so that a compiler finds it, in the folder just
    // chosen for SCRIPT.TXT.
    const QString languageName = QString::fromStdString(exported.languageFileName);
    const auto languagePath =
        prompter_.savePath(QStringLiteral("Esporta <language>.TXT"),
                           inFolderOf(*scriptPath, languageName), ui::FileKind::TextSources);
    if (!languagePath)
        return;
    // Into a folder that holds a project's sources: offered to change only the lines
    // that differ, rather than to replace them.
    QString notSynced;
    if (const auto sync = syncProject(
            *scriptPath,
            pluginFolders(readPluginFolder(places_.settingsFolder, *scriptPath), *scriptPath),
            document_)) {
        if (const auto* save = std::get_if<ProjectSave>(&*sync)) {
            if (exportIntoProject(*scriptPath, *save))
                return;
        } else {
            notSynced = QStringLiteral("I sorgenti del progetto non si possono aggiornare riga "
                                       "per riga.\n") +
                        std::get<ui::Failure>(*sync).description + QStringLiteral("\n\n");
        }
    }
    // An author's own sources are never replaced unasked.
    if (!confirmReplacing(QStringLiteral("L'esportazione"),
                          exportedFilePaths(exported, *scriptPath, *languagePath), {}, notSynced))
        return;
    if (const auto failure = writeTextPair(exported, *scriptPath, *languagePath,
                                           ui_->Check2->isChecked(), diskFaults_)) {
        ui::showFailure(prompter_, *failure);
        return;
    }
    QString written = QDir::toNativeSeparators(*scriptPath) + QStringLiteral(" e ") +
                      QDir::toNativeSeparators(*languagePath) +
                      QStringLiteral(" esportati correttamente.");
    if (!exported.extraFiles.empty())
        written += QStringLiteral(" Accanto al file della lingua anche %1 file di testo che la "
                                  "sua sezione [ExtraNG] nomina.")
                       .arg(exported.extraFiles.size());
    if (exported.warnings.empty()) {
        prompter_.message(
            ui::MessageIcon::Information, QStringLiteral("Esportazione completata"),
            written +
                QStringLiteral("\n\nNessun avviso: il testo si ricompila negli stessi file."));
        return;
    }
    std::vector<ui::ReportLine> warnings;
    for (const text::ExportWarning& warning : exported.warnings)
        warnings.push_back({warning.message.id, QString::fromStdString(text::formatExportWarning(
                                                    warning, Language::Italian))});
    prompter_.report(ui::MessageIcon::Information, QStringLiteral("Esportazione completata"),
                     written + QStringLiteral("\n\nIl testo non può esprimere quanto segue (la "
                                              "ricompilazione darà file diversi in questi punti):"),
                     ui::groupedByKind(warnings));
}

// The SCRIPT.TXT of the project open; empty without one.
QString frmEditor::projectScript() const {
    return project_ ? project_->scriptPath : QString();
}

// "Cartella dei plugin..." (in "Comandi NG" and the menu "Strumenti", so that it can be
// chosen before a SCRIPT.TXT that needs it is loaded): a folder chosen, or a remembered
// one forgotten ("" then); nothing when the user cancels. What is chosen is remembered.
std::optional<QString> frmEditor::choosePluginFolder() {
    // With a project open, the folder is the project's own.
    const QString remembered = readPluginFolder(places_.settingsFolder, projectScript());
    const ui::Answer answer =
        remembered.isEmpty()
            ? ui::Answer::Yes
            : prompter_.askYesNoCancel(
                  QStringLiteral("Cartella dei plugin"),
                  QStringLiteral("La cartella dei plugin ricordata è %1.\n\nSceglierne "
                                 "un'altra (Sì) o dimenticarla (No)?")
                      .arg(QDir::toNativeSeparators(remembered)));
    if (answer == ui::Answer::Cancel)
        return std::nullopt;
    QString folder; // forgotten: the project's own folders alone
    if (answer == ui::Answer::Yes) {
        const auto chosen = prompter_.folderPath(QStringLiteral("Cartella dei plugin"), remembered);
        if (!chosen)
            return std::nullopt;
        folder = *chosen;
    }
    if (!writePluginFolder(places_.settingsFolder, folder, projectScript()))
        prompter_.message(ui::MessageIcon::Warning, QStringLiteral("Cartella dei plugin"),
                          QStringLiteral("La cartella scelta vale per questa volta: non si "
                                         "può ricordare in %1.")
                              .arg(QDir::toNativeSeparators(places_.settingsFolder)));
    return folder;
}

void frmEditor::showAbout() {
    const QString manual = manualPath(programFolder_);
    prompter_.message(
        ui::MessageIcon::Information, QStringLiteral("Informazioni"),
        QStringLiteral("Quillmark ") + ui::programVersionText() + QStringLiteral("\n\nHelp: ") +
            (manual.isEmpty() ? QStringLiteral("il manuale (Manuale.pdf) non è installato "
                                               "accanto a questa copia del programma")
                              : QDir::toNativeSeparators(manual)));
}

// The lists that show strings: the level's name and legend ("Nessuna" first) and the
// object's name.
void frmEditor::fillStringLists() {
    levelPanel_->fillStrings();
    objectPanel_->fillStrings();
}

// "OK" of the string editor: every list that shows a string shows it again.
void frmEditor::refillStringLists() {
    fillStringLists();
    Update3(); // selects the shown level's name and legend in the new lists
    rebuildLevelList();
}

// The string editor changes strings in place. Whichever way it closes, the level that
// was selected stays selected and is shown again: the user goes on where they were.
void frmEditor::openStringEditor() {
    dialogs::frmStrings dialog(document_.Texts, prompter_, this, entrySizes_);
    connect(&dialog, &dialogs::frmStrings::stringsConfirmed, this, &frmEditor::refillStringLists);
    connect(&dialog, &dialogs::frmStrings::stringApplied, this, [this](int index) {
        history_->record(QStringLiteral("modifica della stringa ") + QString::number(index),
                         shownLevel());
    });
    const int row = ui_->lstLevels->currentRow();
    dialog.exec();
    // "OK" rebuilt the level list, which forgets its selection.
    if (ui_->lstLevels->currentRow() == row)
        Update3();
    else
        ui_->lstLevels->setCurrentRow(row);
}

void frmEditor::openOptions() {
    dialogs::frmOptions dialog(document_.Header, prompter_, this);
    dialog.exec();
}

void frmEditor::openExtensions() {
    dialogs::frmEx dialog(document_.Extensions, this);
    dialog.exec();
}

// The levels as the list names them; the dialog opens on the one selected here.
void frmEditor::openNgCommands() {
    QStringList levelNames;
    for (int i = 0; i < ui_->lstLevels->count(); ++i)
        levelNames << ui_->lstLevels->item(i)->text();
    const QStringList folders =
        pluginFolders(readPluginFolder(places_.settingsFolder, projectScript()), loadedScript_);
    // "Cartella dei plugin...": the folder is remembered, and Carica looks there too
    // (after the project's own).
    const auto choosePlugins = [this]() -> std::optional<std::vector<ng::PluginNames>> {
        const auto folder = choosePluginFolder();
        if (!folder)
            return std::nullopt;
        return pluginNamesFor(document_, pluginFolders(*folder, loadedScript_));
    };
    dialogs::frmNgCommands dialog(document_, levelNames, ui_->lstLevels->currentRow(),
                                  pluginNamesFor(document_, folders), choosePlugins, this);
    // Each command added, changed, moved or removed is an entry of the history.
    connect(&dialog, &dialogs::frmNgCommands::edited, this,
            [this](const QString& action) { history_->record(action, shownLevel()); });
    dialog.exec();
}

void frmEditor::rebuildLevelList() {
    ui_->lstLevels->clear();
    for (std::size_t i = 0; i < document_.Levels.size(); ++i)
        ui_->lstLevels->addItem(levelEntry(i));
}

// A level as the list shows it: the title level by its role, the others by the text of
// their name string, as the file stores it.
QString frmEditor::levelEntry(std::size_t level) const {
    if (level == 0)
        return QStringLiteral("Titoli di testa");
    return textOrEmpty(document_.Texts.Strings, document_.Levels[level].Info.StringID);
}

// A level as a message lists it: its entry and, since names repeat, its number.
QString frmEditor::levelLine(std::size_t level) const {
    if (level == 0)
        return QStringLiteral("- ") + levelEntry(0);
    return QStringLiteral("- %1 (livello %2)").arg(levelEntry(level)).arg(level);
}

void frmEditor::rebuildFileNameList() {
    ui_->lstFileNames->clear();
    ui_->lstFileNames->addItems(ui::shownFileNames(document_.FileNames));
}

void frmEditor::rebuildFileNameCombo() {
    levelPanel_->fillFileNames();
    Update3(); // selects the shown level's file name in the new list
}

// The selected file name, or -1. A list can have a current row without a selection
// (keyboard focus alone sets one), so the selection decides.
int frmEditor::selectedFileName() const {
    const auto selected = ui_->lstFileNames->selectedItems();
    return selected.isEmpty() ? -1 : ui_->lstFileNames->row(selected.front());
}

void frmEditor::refuse(const QString& text) {
    prompter_.message(ui::MessageIcon::Error, kErrorTitle, text);
}

// A name as the file will hold it, with its terminating zero. The file has one byte
// per character, so a character outside its code page is refused by name.
std::optional<Text> frmEditor::fileText(const QString& name) {
    char32_t refused = 0;
    auto bytes = ui::toCp1252(name, &refused);
    if (!bytes) {
        refuse(kInvalidName + QStringLiteral("\n\nIl carattere '") +
               QString::fromUcs4(&refused, 1) +
               QStringLiteral("' non può essere scritto nel file"));
        return std::nullopt;
    }
    return *bytes + '\0';
}

void frmEditor::addLevel() {
    if (document_.Levels.size() >= kMaxLevels) {
        refuse(kTooManyLevels);
        return;
    }
    const std::size_t index = document_.Levels.size();
    try {
        quillmark::addLevel(document_);
    } catch (const ScriptError& error) {
        ui::showFailure(prompter_, ui::failureOf(error));
        return;
    }
    // Named by the string it stores (string 0), as the list will name it after a save
    // and a load: never a name that exists only on screen.
    ui_->lstLevels->addItem(levelEntry(index));
    ui_->lstLevels->setCurrentRow(ui_->lstLevels->count() - 1);
}

void frmEditor::removeLevel() {
    const int row = ui_->lstLevels->currentRow();
    if (row < 0)
        return;
    if (!prompter_.askYesNo(QStringLiteral("Conferma"),
                            removalQuestion(ui_->lstLevels->item(row)->text())))
        return;
    if (row == 0) {
        refuse(QStringLiteral("Impossibile eliminare i titoli di testa"));
        return;
    }
    try {
        quillmark::removeLevel(document_, static_cast<std::size_t>(row));
    } catch (const ScriptError& error) {
        ui::showFailure(prompter_, ui::failureOf(error));
        return;
    }
    rebuildLevelList();
    ui_->lstLevels->setCurrentRow(0);
}

void frmEditor::addFileName() {
    if (document_.Levels.size() >= kMaxLevels) {
        refuse(kTooManyLevels);
        return;
    }
    // The table's count is one byte.
    if (document_.FileNames.size() >= kMaxFileNames) {
        refuse(QStringLiteral("Impossibile aggiungere più di 255 nomi file"));
        return;
    }
    const QString answer =
        prompter_.askText(QStringLiteral("Aggiungi nome file"),
                          QStringLiteral("Inserire nome (senza ''DATA\\''):"), QString());
    if (answer.isEmpty())
        return;
    if (answer.left(5).compare(kDataPrefix, Qt::CaseInsensitive) == 0) {
        refuse(kInvalidName);
        return;
    }
    const auto name = fileText(kDataPrefix + answer);
    if (!name)
        return;
    document_.FileNames.push_back(*name);
    ui_->lstFileNames->addItem(ui::shownFileName(document_.FileNames.back()));
    rebuildFileNameCombo();
}

void frmEditor::removeFileName() {
    const int row = selectedFileName();
    if (row < 0) {
        refuse(QStringLiteral("Selezionare un nome file"));
        return;
    }
    if (!prompter_.askYesNo(QStringLiteral("Conferma"),
                            removalQuestion(ui_->lstFileNames->item(row)->text())))
        return;
    if (document_.FileNames.size() <= document_.Levels.size()) {
        refuse(QStringLiteral("Impossibile eliminare il file: i nomi file devono essere non meno "
                              "dello stesso numero dei livelli"));
        return;
    }
    if (row == 0) {
        refuse(QStringLiteral("Impossibile eliminare il file dei titoli di testa"));
        return;
    }
    const auto removed = static_cast<std::size_t>(row);
    QStringList users;
    for (std::size_t i = 0; i < document_.Levels.size(); ++i)
        if (static_cast<std::size_t>(document_.Levels[i].Info.FileNameID) == removed)
            users << levelLine(i);
    if (!users.isEmpty()) {
        refuse(QStringLiteral("Impossibile eliminare '") + ui_->lstFileNames->item(row)->text() +
               QStringLiteral("': è il file di questi livelli:\n\n") + users.join(u'\n') +
               QStringLiteral("\n\nScegliere prima un altro file per ciascuno di essi."));
        return;
    }
    quillmark::removeFileName(document_, removed);
    rebuildFileNameList();
    rebuildFileNameCombo();
}

void frmEditor::changeFileName() {
    const int row = selectedFileName();
    if (row < 0) {
        refuse(QStringLiteral("Selezionare un nome file"));
        return;
    }
    const QString answer =
        prompter_.askText(QStringLiteral("Aggiungi nome file"), QStringLiteral("Inserire nome:"),
                          ui_->lstFileNames->item(row)->text());
    if (answer.isEmpty())
        return;
    const QString upper = answer.toUpper();
    if (upper == kDataPrefix) {
        refuse(kInvalidName);
        return;
    }
    if (!upper.startsWith(kDataPrefix)) {
        refuse(kInvalidName +
               QStringLiteral("\n\nDevi usare il seguente formato: DATA\\<nome file>"));
        return;
    }
    const auto name = fileText(answer);
    if (!name)
        return;
    document_.FileNames[static_cast<std::size_t>(row)] = *name;
    rebuildFileNameCombo();
    rebuildFileNameList();
}

} // namespace quillmark::app
