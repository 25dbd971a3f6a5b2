#pragma once

// A message too long for a message box: the compiler's warnings of a large source,
// what an export cannot say. A plain QMessageBox grows with its text until its OK
// button leaves the screen; this box keeps the first paragraph as its message, puts
// the rest in a scrolling, selectable text, and fits the screen it opens on.

#include "ui/Prompter.h"

#include <QDialog>
#include <QMessageBox>
#include <vector>

class QPlainTextEdit;
class QTreeWidget;

namespace quillmark::ui {

// Whether `text` needs the long box rather than a message box.
bool isLongMessage(const QString& text);

class LongMessageBox final : public QDialog {
public:
    LongMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                   QWidget* parent = nullptr);

    // The part of the text below the first paragraph, as the scrolling box shows it.
    const QPlainTextEdit& details() const { return *details_; }

private:
    QPlainTextEdit* details_ = nullptr;
};

// A report: its text as the message, and below it the lines grouped by kind in a
// tree that fits the screen, each captioned group ("37 comandi dell'estensione
// ignorati") closed until the user opens it; lines without a group stand alone.
class ReportBox final : public QDialog {
public:
    ReportBox(QMessageBox::Icon icon, const QString& title, const QString& text,
              const std::vector<MessageGroup>& groups, QWidget* parent = nullptr);

    const QTreeWidget& tree() const { return *tree_; }

private:
    QTreeWidget* tree_ = nullptr;
};

} // namespace quillmark::ui
