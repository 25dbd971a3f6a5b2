#pragma once

// The history of the edits of the open pair, for "Annulla" and "Ripeti".
//
// Each entry is one action of the user and holds the whole document as it was before
// and after it, so that undoing gives back exactly what was there, byte for byte,
// whatever the action touched: a level, the lists, the strings, the extension block.
// A pair is small (a few tens of kilobytes), and entries next to each other share the
// copy between them. The window reports each action after it ran; an action that
// changed nothing (refused, cancelled, the same value again) makes no entry.

#include "script/ScriptDocument.h"

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <memory>

namespace quillmark::app {

class EditHistory final : public QObject {
    Q_OBJECT
public:
    // The entries kept: the oldest goes when one more is made. A real pair's document is
    // tens of kilobytes, and each entry holds at most one copy of its own, so the history
    // stays within some tens of megabytes however long the session.
    static constexpr int kMaxEntries = 500;

    EditHistory(ScriptDocument& document, QObject* parent);
    // The stack empties itself as it goes and would say so (cleanChanged): to a window
    // that is going too. It says nothing.
    ~EditHistory() override;

    QUndoStack& stack() { return stack_; }

    // The document was loaded: no history, nothing unsaved, `level` shown.
    void startAfresh(int level);
    // The document was saved: nothing unsaved. (A save also brings what only describes
    // the file, offsets and lengths, up to date.)
    void markSaved();
    bool hasUnsavedChanges() const { return !stack_.isClean(); }

    // After a user action named `action` ("aggiunta di un livello"), with `level` shown
    // afterwards: an entry when the document changed.
    void record(const QString& action, int level);
    // After a keystroke in `box` that was stored: the keystrokes in one box make one
    // entry, until endTyping() or an entry of another kind.
    void recordTyping(const QString& action, const QObject* box, int level);
    void endTyping();
    // The user chose level `level`: the level that undoing the next action shows.
    void levelShown(int level);

signals:
    // Undo or redo put back `document`: everything shown must be shown again, with
    // level `level` selected.
    void documentReplaced(int level);

private:
    using Snapshot = std::shared_ptr<const ScriptDocument>;
    class Entry;

    void push(const QString& action, int level, int mergeId);
    void restore(const Snapshot& snapshot, int level);
    void catchUp();

    ScriptDocument& document_;
    QUndoStack stack_;
    // The document as the newest entry (or the load or save) left it, and the level
    // shown then: the "before" of the next entry.
    Snapshot recorded_;
    int recordedLevel_ = 0;
    // The box being typed into, and the id that merges its keystrokes; 0 for none.
    const QObject* typingBox_ = nullptr;
    int typingId_ = 0;
    int lastTypingId_ = 0;
};

} // namespace quillmark::app
