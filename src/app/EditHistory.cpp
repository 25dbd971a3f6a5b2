#include "app/EditHistory.h"

#include <QUndoCommand>

namespace quillmark::app {

// One action: the document before and after it, and the level shown at each end. Where
// it ends is held in a place of its own (`after_`), which a save may move on while the
// stack holds the entry (and hands it out only as const).
class EditHistory::Entry final : public QUndoCommand {
public:
    Entry(EditHistory& history, const QString& action, Snapshot before, Snapshot after,
          int levelBefore, int levelAfter, int mergeId)
        : QUndoCommand(action), history_(history), before_(std::move(before)),
          after_(std::make_shared<Snapshot>(std::move(after))), levelBefore_(levelBefore),
          levelAfter_(levelAfter), mergeId_(mergeId) {}

    void undo() override { history_.restore(before_, levelBefore_); }

    // The stack runs redo() once as it takes the entry: the action has been done already.
    void redo() override {
        if (!taken_) {
            taken_ = true;
            return;
        }
        history_.restore(*after_, levelAfter_);
    }

    int id() const override { return mergeId_; }

    // Where the entry ends: a save brings it up to date.
    const std::shared_ptr<Snapshot>& end() const { return after_; }

    // Only keystrokes in one box share an id: the entry now ends where the newest does.
    bool mergeWith(const QUndoCommand* other) override {
        const auto* newer = static_cast<const Entry*>(other);
        *after_ = *newer->after_;
        levelAfter_ = newer->levelAfter_;
        return true;
    }

private:
    EditHistory& history_;
    Snapshot before_;
    std::shared_ptr<Snapshot> after_;
    int levelBefore_;
    int levelAfter_;
    int mergeId_;
    bool taken_ = false;
};

EditHistory::EditHistory(ScriptDocument& document, QObject* parent)
    : QObject(parent), document_(document),
      recorded_(std::make_shared<const ScriptDocument>(document)) {
    stack_.setUndoLimit(kMaxEntries); // only while the stack is empty
}

EditHistory::~EditHistory() {
    stack_.blockSignals(true);
}

void EditHistory::startAfresh(int level) {
    endTyping();
    stack_.clear(); // and clean
    recorded_ = std::make_shared<const ScriptDocument>(document_);
    recordedLevel_ = level;
}

void EditHistory::markSaved() {
    endTyping();
    stack_.setClean();
    catchUp();
    // A save brings what describes the file (and the extension block's control record)
    // up to date: the entry that led here now ends as the save left the document, so
    // that redoing up to this point gives back the document as it was saved.
    if (stack_.index() > 0)
        *static_cast<const Entry*>(stack_.command(stack_.index() - 1))->end() = recorded_;
}

void EditHistory::record(const QString& action, int level) {
    endTyping();
    push(action, level, -1);
}

void EditHistory::recordTyping(const QString& action, const QObject* box, int level) {
    if (box != typingBox_ || typingId_ == 0) {
        typingBox_ = box;
        typingId_ = ++lastTypingId_;
    }
    push(action, level, typingId_);
}

void EditHistory::endTyping() {
    typingBox_ = nullptr;
    typingId_ = 0;
}

void EditHistory::levelShown(int level) {
    endTyping();
    if (document_ == *recorded_)
        recordedLevel_ = level;
}

void EditHistory::push(const QString& action, int level, int mergeId) {
    if (document_ == *recorded_)
        return;
    auto after = std::make_shared<const ScriptDocument>(document_);
    stack_.push(new Entry(*this, action, recorded_, after, recordedLevel_, level, mergeId));
    recorded_ = std::move(after);
    recordedLevel_ = level;
}

void EditHistory::restore(const Snapshot& snapshot, int level) {
    endTyping();
    document_ = *snapshot;
    recorded_ = snapshot;
    recordedLevel_ = level;
    emit documentReplaced(level);
    catchUp();
}

// What showing the document stored by itself (the mirror value box stores the value it
// shows) belongs to no action: the next entry starts from it.
void EditHistory::catchUp() {
    if (document_ != *recorded_)
        recorded_ = std::make_shared<const ScriptDocument>(document_);
}

} // namespace quillmark::app
