/*
 * Puts the program's questions and messages on screen as modal Qt dialogs and turns each outcome
 * into a plain value. Every call picks its parent window at that moment, blocks until the user
 * answers, and keeps nothing for the next call. Closing or cancelling becomes the cautious answer:
 * No, Cancel, an empty string or no value. The file dialogs build their filter lists from the kind
 * of file, and a saved name is also tidied before it is returned.
 */
#include "ui/QtPrompter.h"

#include "ui/LongMessageBox.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace quillmark::ui {
namespace {

// A modal dialog comes first, so that a question raised from inside it opens above it rather than
// behind. With no active window the result is null and the dialog opens without a parent.
QWidget* dialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::None:
        // None leaves the switch and gets NoIcon below, as would a value outside the enumeration.
        break;
    }
    return QMessageBox::NoIcon;
}

const QString kPairFilter = QStringLiteral("Tomb Raider IV DAT files (*.dat)");
const QString kTextFilter = QStringLiteral("Tomb Raider IV script sources (*.txt)");
const QString kAllFilter = QStringLiteral("All files (*)");

QString suffixOf(FileKind kind) {
    return kind == FileKind::Pair ? QStringLiteral(".dat") : QStringLiteral(".txt");
}

} // namespace

QString openFilter(FileKind kind) {
    const QStringList filters = kind == FileKind::Pair
                                    ? QStringList{kPairFilter, kTextFilter, kAllFilter}
                                    : QStringList{kTextFilter, kPairFilter, kAllFilter};
    // Qt separates the filters of one dialog with ";;".
    return filters.join(QStringLiteral(";;"));
}

QString saveFilter(FileKind kind) {
    return QStringList{kind == FileKind::Pair ? kPairFilter : kTextFilter, kAllFilter}.join(
        QStringLiteral(";;"));
}

// Only an exact lower-case suffix is taken off, and only when the rest still ends with the same
// suffix in some case. For a pair, "Script.DAT.dat" becomes "Script.DAT", while "Script.dat"
// leaves the stem "Script" and so is returned whole.
QString withoutDoubledExtension(const QString& path, FileKind kind) {
    const QString suffix = suffixOf(kind);
    if (!path.endsWith(suffix))
        return path;
    const QString stem = path.chopped(suffix.size());
    return stem.endsWith(suffix, Qt::CaseInsensitive) ? stem : path;
}

void QtPrompter::message(MessageIcon icon, const QString& title, const QString& text) {
    // Long texts get a box of their own; both branches block until the user closes the box.
    if (isLongMessage(text)) {
        LongMessageBox box(boxIcon(icon), title, text, dialogParent());
        box.exec();
        return;
    }
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, dialogParent());
    box.exec();
}

void QtPrompter::report(MessageIcon icon, const QString& title, const QString& text,
                        const std::vector<MessageGroup>& groups) {
    ReportBox box(boxIcon(icon), title, text, groups, dialogParent());
    box.exec();
}

bool QtPrompter::askYesNo(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                    dialogParent());
    return box.exec() == QMessageBox::Yes;
}

bool QtPrompter::askRisky(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No,
                    dialogParent());
    box.setDefaultButton(QMessageBox::No);
    // Escape and the close box also answer No, so just a deliberate Yes returns true.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

Answer QtPrompter::askYesNoCancel(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Question, title, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, dialogParent());
    // The program's own words, whether or not Qt's Italian translation is installed.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Sì"));
    box.button(QMessageBox::No)->setText(QStringLiteral("No"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Annulla"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    // The new captions leave the standard button codes unchanged, so exec() can still be compared
    // with them. The default case takes Cancel, which includes Escape and the close box.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

std::optional<int> QtPrompter::askRiskyChoice(const QString& title, const QString& text,
                                              const QStringList& choices) {
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, dialogParent());
    // Kept in the order of the choices, so that a button's position here is the index to return.
    // The box owns the buttons; these pointers are for comparison only and must not be deleted.
    std::vector<QPushButton*> buttons;
    for (const QString& choice : choices)
        buttons.push_back(box.addButton(choice, QMessageBox::AcceptRole));
    QPushButton* cancel = box.addButton(QStringLiteral("Annulla"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    // Custom buttons have no standard code, so the clicked button itself is looked up instead of
    // using the result of exec(). With two choices, the second gives 1; "Annulla" is not in the
    // list and gives no value.
    const auto taken = std::ranges::find(buttons, box.clickedButton());
    if (taken == buttons.end())
        return std::nullopt;
    return static_cast<int>(taken - buttons.begin());
}

QString QtPrompter::askText(const QString& title, const QString& prompt, const QString& proposed) {
    bool accepted = false;
    QString answer = QInputDialog::getText(dialogParent(), title, prompt, QLineEdit::Normal,
                                           proposed, &accepted);
    // An accepted empty entry and a cancelled dialog both come back as empty text, so callers
    // cannot tell them apart with isEmpty().
    return accepted ? answer : QString();
}

std::optional<QString> QtPrompter::openPath(const QString& title, const QString& proposed,
                                            FileKind kind) {
    const QString path =
        QFileDialog::getOpenFileName(dialogParent(), title, proposed, openFilter(kind));
    // Qt reports a cancelled file dialog as an empty path.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> QtPrompter::folderPath(const QString& title, const QString& proposed) {
    const QString path = QFileDialog::getExistingDirectory(dialogParent(), title, proposed);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> QtPrompter::savePath(const QString& title, const QString& proposed,
                                            FileKind kind) {
    // The program asks its own one question for every file a command would replace.
    const QString path =
        QFileDialog::getSaveFileName(dialogParent(), title, proposed, saveFilter(kind), nullptr,
                                     QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return std::nullopt;
    // The path can name an existing file, as the dialog did not ask about replacing it. Callers
    // must check this returned name, which may differ from the one the dialog gave.
    return withoutDoubledExtension(path, kind);
}

} // namespace quillmark::ui
