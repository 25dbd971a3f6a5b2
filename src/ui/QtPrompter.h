#pragma once

#include "ui/Prompter.h"

namespace quillmark::ui {

// The real dialogs. They open over the window that is active at the time, so the
// prompter needs no window of its own and can be made before any window exists.
class QtPrompter final : public Prompter {
public:
    void message(MessageIcon icon, const QString& title, const QString& text) override;
    void report(MessageIcon icon, const QString& title, const QString& text,
                const std::vector<MessageGroup>& groups) override;
    bool askYesNo(const QString& title, const QString& text) override;
    bool askRisky(const QString& title, const QString& text) override;
    Answer askYesNoCancel(const QString& title, const QString& text) override;
    std::optional<int> askRiskyChoice(const QString& title, const QString& text,
                                      const QStringList& choices) override;
    QString askText(const QString& title, const QString& prompt, const QString& proposed) override;
    std::optional<QString> openPath(const QString& title, const QString& proposed,
                                    FileKind kind) override;
    std::optional<QString> savePath(const QString& title, const QString& proposed,
                                    FileKind kind) override;
    std::optional<QString> folderPath(const QString& title, const QString& proposed) override;
};

// The file dialogs' filters: the kind's own first; an open dialog offers the other kind
// too ("Carica" opens text sources as well as a pair).
QString openFilter(FileKind kind);
QString saveFilter(FileKind kind);

// A saved name without the extension a dialog added to one that had it already in
// other case ("Script.DAT" accepted in Windows' dialog comes back "Script.DAT.dat").
QString withoutDoubledExtension(const QString& path, FileKind kind);

} // namespace quillmark::ui
