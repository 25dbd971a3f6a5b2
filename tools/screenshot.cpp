// Draws the main window with a script pair loaded and a level selected, offscreen, and
// saves it as a PNG: the picture of the README and the manual. The file dialogs of
// "Carica" are answered with the two paths given; any other question fails the run.

#include "app/Artwork.h"
#include "app/frmEditor.h"
#include "ui/ProgramFont.h"
#include "ui/Prompter.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <deque>

namespace {

class PathPrompter final : public quillmark::ui::Prompter {
public:
    explicit PathPrompter(std::deque<QString> paths) : paths_(std::move(paths)) {}

    void message(quillmark::ui::MessageIcon, const QString& title, const QString& text) override {
        fail(title + QStringLiteral(": ") + text);
    }
    bool askYesNo(const QString& title, const QString& text) override {
        fail(title + QStringLiteral(": ") + text);
    }
    QString askText(const QString& title, const QString& prompt, const QString&) override {
        fail(title + QStringLiteral(": ") + prompt);
    }
    std::optional<QString> openPath(const QString& title, const QString&) override {
        if (paths_.empty())
            fail(title);
        QString path = paths_.front();
        paths_.pop_front();
        return path;
    }
    std::optional<QString> savePath(const QString& title, const QString&) override { fail(title); }

private:
    [[noreturn]] static void fail(const QString& what) {
        std::fprintf(stderr, "quillmark-screenshot: unexpected question: %s\n", qPrintable(what));
        std::exit(1);
    }

    std::deque<QString> paths_;
};

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: quillmark-screenshot SCRIPT.DAT LANGUAGE.DAT LEVEL OUT.png\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Quillmark"));
    application.setFont(quillmark::ui::programFont());
    application.setWindowIcon(quillmark::app::programIcon());

    // SETTINGS.DAT goes to a folder of its own, not beside this tool.
    QTemporaryDir programFolder;
    if (!programFolder.isValid())
        return 1;
    PathPrompter prompter({QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2])});
    quillmark::app::frmEditor editor(prompter, programFolder.path());
    editor.show();
    QApplication::processEvents();

    editor.findChild<QPushButton*>(QStringLiteral("Command7"))->click();
    auto* levels = editor.findChild<QListWidget*>(QStringLiteral("lstLevels"));
    const int level = QString::fromLocal8Bit(argv[3]).toInt();
    if (level < 0 || level >= levels->count()) {
        std::fprintf(stderr, "quillmark-screenshot: no level %d\n", level);
        return 1;
    }
    levels->setCurrentRow(level);
    QApplication::processEvents();

    if (!editor.grab().save(QString::fromLocal8Bit(argv[4]), "PNG")) {
        std::fprintf(stderr, "quillmark-screenshot: cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
