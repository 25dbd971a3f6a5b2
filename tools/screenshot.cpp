// Draws the main window with a script pair loaded and a level selected, offscreen, and
// saves it as a PNG: the picture of the README and the manual. The file dialogs of
// "Carica" are answered with the two paths given; any other question fails the run.
// With a folder after the picture's name, every other window is drawn into it too
// (splash, string editor, options, extensions), to look at a change of layout or font.

#include "app/Form1.h"
#include "app/Startup.h"
#include "app/frmEditor.h"
#include "dialogs/frmEx.h"
#include "dialogs/frmOptions.h"
#include "dialogs/frmStrings.h"
#include "ui/Prompter.h"

#include <QApplication>
#include <QDir>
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
    bool askRisky(const QString& title, const QString& text) override {
        fail(title + QStringLiteral(": ") + text);
    }
    quillmark::ui::Answer askYesNoCancel(const QString& title, const QString& text) override {
        fail(title + QStringLiteral(": ") + text);
    }
    std::optional<int> askRiskyChoice(const QString& title, const QString& text,
                                      const QStringList&) override {
        fail(title + QStringLiteral(": ") + text);
    }
    QString askText(const QString& title, const QString& prompt, const QString&) override {
        fail(title + QStringLiteral(": ") + prompt);
    }
    std::optional<QString> openPath(const QString& title, const QString&,
                                    quillmark::ui::FileKind) override {
        if (paths_.empty())
            fail(title);
        QString path = paths_.front();
        paths_.pop_front();
        return path;
    }
    std::optional<QString> savePath(const QString& title, const QString&,
                                    quillmark::ui::FileKind) override {
        fail(title);
    }
    std::optional<QString> folderPath(const QString& title, const QString&) override {
        fail(title);
    }

private:
    [[noreturn]] static void fail(const QString& what) {
        std::fprintf(stderr, "quillmark-screenshot: unexpected question: %s\n", qPrintable(what));
        std::exit(1);
    }

    std::deque<QString> paths_;
};

bool save(QWidget& window, const QString& path) {
    window.show();
    QApplication::processEvents();
    if (window.grab().save(path, "PNG"))
        return true;
    std::fprintf(stderr, "quillmark-screenshot: cannot write %s\n", qPrintable(path));
    return false;
}

// The other windows, each as the user first sees it, over the loaded document.
bool saveOtherWindows(quillmark::app::frmEditor& editor, quillmark::ui::Prompter& prompter,
                      const QDir& folder) {
    using namespace quillmark;
    ScriptDocument& document = editor.document();
    app::Form1 splash;
    dialogs::frmStrings strings(document.Texts, prompter, &editor);
    dialogs::frmOptions options(document.Header, prompter, &editor);
    dialogs::frmEx extensions(document.Extensions, &editor);
    return save(splash, folder.filePath(QStringLiteral("splash.png"))) &&
           save(strings, folder.filePath(QStringLiteral("strings.png"))) &&
           save(options, folder.filePath(QStringLiteral("options.png"))) &&
           save(extensions, folder.filePath(QStringLiteral("extensions.png")));
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 5 && argc != 6) {
        std::fprintf(
            stderr, "usage: quillmark-screenshot SCRIPT.DAT LANGUAGE.DAT LEVEL OUT.png [FOLDER]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    quillmark::app::setUpApplication(application);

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

    if (!save(editor, QString::fromLocal8Bit(argv[4])))
        return 1;
    if (argc == 6 && !saveOtherWindows(editor, prompter, QDir(QString::fromLocal8Bit(argv[5]))))
        return 1;
    return 0;
}
