#pragma once

// Every modal question and message of the program goes through this interface, so
// that tests can answer it from a script and check the exact words the user sees.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace quillmark::ui {

enum class MessageIcon { None, Information, Question, Warning, Error };

// What a file dialog is for: the binary pair (SCRIPT.DAT, <language>.DAT) or its text
// sources (SCRIPT.TXT, <language>.TXT). The dialog offers that kind's filter first, and
// a name of that kind keeps its one extension.
enum class FileKind { Pair, TextSources };

// The answers of a question that can also be called off.
enum class Answer { Yes, No, Cancel };

// Messages of one kind in a report: "37 comandi dell'estensione ignorati" and the 37
// lines. Without a caption the lines stand alone.
struct MessageGroup {
    QString caption;
    QStringList lines;

    friend bool operator==(const MessageGroup&, const MessageGroup&) = default;
};

// A report as plain text: `text`, an empty line, then each group's caption followed by
// its lines, indented.
QString reportText(const QString& text, const std::vector<MessageGroup>& groups);

class Prompter {
public:
    virtual ~Prompter() = default;

    // A message box with an OK button only.
    virtual void message(MessageIcon icon, const QString& title, const QString& text) = 0;
    // A message followed by a list too long to read line by line (the compiler's
    // warnings of a large source), grouped by kind; an OK button only. Shown as one
    // message box of reportText() unless the prompter has a better way.
    virtual void report(MessageIcon icon, const QString& title, const QString& text,
                        const std::vector<MessageGroup>& groups) {
        message(icon, title, reportText(text, groups));
    }
    // Yes and No buttons and the question icon; true only for Yes.
    virtual bool askYesNo(const QString& title, const QString& text) = 0;
    // Yes and No with the warning icon and No as the default button, for a step that
    // would lose data the user may not know about: Enter alone never takes it.
    virtual bool askRisky(const QString& title, const QString& text) = 0;
    // "Sì", "No" and "Annulla" with the question icon; "Sì" is the default button and
    // Escape (or the close box) answers "Annulla".
    virtual Answer askYesNoCancel(const QString& title, const QString& text) = 0;
    // Ways to go on named by their buttons (`choices`, in order) and "Annulla", with the
    // warning icon, for a step that changes more than the user may expect: "Annulla" is
    // the default button and answers Escape (or the close box), so Enter alone never
    // takes a way. The index of the way taken; nothing for "Annulla".
    virtual std::optional<int> askRiskyChoice(const QString& title, const QString& text,
                                              const QStringList& choices) = 0;
    // A one-line input box; "" when the user cancels.
    virtual QString askText(const QString& title, const QString& prompt,
                            const QString& proposed) = 0;
    // The file dialogs of "Carica" and "Salva", their name field holding `proposed`
    // (may be empty); nothing when cancelled.
    virtual std::optional<QString> openPath(const QString& title, const QString& proposed,
                                            FileKind kind) = 0;
    virtual std::optional<QString> savePath(const QString& title, const QString& proposed,
                                            FileKind kind) = 0;
    // A folder, starting at `proposed`; nothing when the user cancels.
    virtual std::optional<QString> folderPath(const QString& title, const QString& proposed) = 0;
};

} // namespace quillmark::ui
