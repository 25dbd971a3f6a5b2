// The main window's commands on the largest pair the format allows, offscreen and in
// this process, driven through the window's own buttons with a prompter that answers
// the file dialogs. Every measured step ends once the window has painted what it
// shows (the posted events, paint included, are processed).
//
// Start-up and memory are measured in fresh child processes of this program (run
// with --child=...), so that neither sees what the benchmarks before it loaded.

#include "LargestPair.h"
#include "app/Form1.h"
#include "app/PairFiles.h"
#include "app/Startup.h"
#include "app/frmEditor.h"
#include "dialogs/frmNgCommands.h"
#include "dialogs/frmStrings.h"
#include "ui/Prompter.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Under callgrind (--collect-atstart=no) only the measured steps are collected, so a
// profile shows what a step costs and not the set-up around it.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define QUILLMARK_PROFILE_TOGGLE() CALLGRIND_TOGGLE_COLLECT
#else
#define QUILLMARK_PROFILE_TOGGLE()
#endif

namespace {

using namespace quillmark;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Marks the start and the end of what an iteration measures, for the profiler.
void profiledStepBegins() {
    QUILLMARK_PROFILE_TOGGLE();
}
void profiledStepEnds() {
    QUILLMARK_PROFILE_TOGGLE();
}

// Answers the file dialogs from a queue and keeps the messages the window shows.
class BenchPrompter final : public ui::Prompter {
public:
    std::deque<QString> paths;
    int errors = 0;
    QString lastTitle;
    QString lastMessage;

    void message(ui::MessageIcon icon, const QString& title, const QString& text) override {
        if (icon == ui::MessageIcon::Error)
            ++errors;
        lastTitle = title;
        lastMessage = text;
    }
    bool askYesNo(const QString&, const QString&) override { return false; }
    // "Sì" to replacing the files a save wrote before (BM_Save saves over its own files);
    // "No" to every other risk.
    bool askRisky(const QString&, const QString& text) override {
        return text.startsWith(QStringLiteral("Il salvataggio sostituirebbe questi file:"));
    }
    // "Carica" over the edits an earlier benchmark left: they are left, and the pair is
    // loaded (a Cancel would keep the edited document, and a save write it).
    ui::Answer askYesNoCancel(const QString&, const QString&) override { return ui::Answer::No; }
    std::optional<int> askRiskyChoice(const QString&, const QString&, const QStringList&) override {
        return std::nullopt;
    }
    QString askText(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> openPath(const QString&, const QString&, ui::FileKind) override {
        return next();
    }
    std::optional<QString> savePath(const QString&, const QString&, ui::FileKind) override {
        return next();
    }
    std::optional<QString> folderPath(const QString&, const QString&) override { return next(); }

private:
    std::optional<QString> next() {
        if (paths.empty())
            return std::nullopt;
        QString path = paths.front();
        paths.pop_front();
        return path;
    }
};

// Processes what the last command posted: layouts, repaints, the paint itself.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void writeFile(const QString& path, const std::vector<std::uint8_t>& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

template <typename T> T* control(const QWidget& parent, const char* name) {
    return parent.findChild<T*>(QString::fromLatin1(name));
}

// The largest pair on disk and one main window over a program folder of its own.
struct Session {
    QTemporaryDir folder;
    QString programFolder = folder.filePath(QStringLiteral("program"));
    QString script = folder.filePath(QStringLiteral("SCRIPT.DAT"));
    QString language = folder.filePath(QStringLiteral("ENGLISH.DAT"));
    BenchPrompter prompter;
    std::unique_ptr<app::frmEditor> window;

    Session() {
        QDir().mkpath(programFolder);
        const ScriptPairBytes pair = bench::largestPossiblePair();
        writeFile(script, pair.script);
        writeFile(language, pair.language);
        window = std::make_unique<app::frmEditor>(prompter, programFolder);
        window->show();
        settle();
    }

    void click(const char* name) const { control<QAbstractButton>(*window, name)->click(); }

    // "Carica" with both paths answered.
    void load() {
        prompter.paths = {script, language};
        click("Command7");
        settle();
    }
    bool titleLevelShown() const {
        return window->windowTitle().endsWith(script) &&
               control<QListWidget>(*window, "lstLevels")->currentRow() == 0 &&
               control<QListWidget>(*window, "lstLevels")->count() == 255;
    }
};

std::unique_ptr<Session> theSession;

Session& session() {
    if (!theSession)
        theSession = std::make_unique<Session>();
    return *theSession;
}

void BM_Load(benchmark::State& state) {
    Session& s = session();
    for (auto _ : state) {
        profiledStepBegins();
        s.load();
        profiledStepEnds();
    }
    if (!s.titleLevelShown() || s.prompter.errors != 0)
        state.SkipWithError("the pair did not load");
}

// Between levels 1 and 2, each with every attribute and 145 objects, by mouse clicks
// on the level list.
void BM_LevelSwitch(benchmark::State& state) {
    Session& s = session();
    s.load();
    for (std::size_t level : {1u, 2u})
        s.window->document().Levels[level].Objects = bench::fullObjectList();
    auto* levels = control<QListWidget>(*s.window, "lstLevels");
    auto* objects = control<QTreeWidget>(*s.window, "lstObj");
    int row = 1;
    for (auto _ : state) {
        row = row == 1 ? 2 : 1;
        const QRect rect = levels->visualItemRect(levels->item(row));
        profiledStepBegins();
        QTest::mouseClick(levels->viewport(), Qt::LeftButton, {}, rect.center());
        settle();
        profiledStepEnds();
    }
    if (levels->currentRow() != row || objects->topLevelItemCount() != 145)
        state.SkipWithError("the level was not shown");
}

// The floor of the window's commands: painting the whole main window once, with the
// pair loaded and a level of 145 objects shown. Whatever a command changes, showing it
// costs at most this.
void BM_RepaintFloor(benchmark::State& state) {
    Session& s = session();
    s.load();
    s.window->document().Levels[1].Objects = bench::fullObjectList();
    control<QListWidget>(*s.window, "lstLevels")->setCurrentRow(1);
    settle();
    for (auto _ : state) {
        s.window->update();
        settle();
    }
}

// Clicks "Modifica stringhe"; `inside` runs in the dialog's own event loop, once the
// dialog has painted, and must close it.
bool withStringEditor(Session& s, const std::function<void(QDialog&)>& inside) {
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        opened = true;
        settle();
        inside(*dialog);
    });
    s.click("Command6");
    settle();
    return opened;
}

// Opening again: the list's entries were measured by the first opening after the load.
void BM_StringEditorOpenClose(benchmark::State& state) {
    Session& s = session();
    s.load();
    bool opened = true;
    for (auto _ : state) {
        profiledStepBegins();
        opened = withStringEditor(s, [](QDialog& dialog) { dialog.reject(); }) && opened;
        profiledStepEnds();
    }
    if (!opened)
        state.SkipWithError("the string editor did not open");
}

// The first opening after a load, when no entry of the 1024 has been measured yet.
void BM_StringEditorFirstOpenClose(benchmark::State& state) {
    Session& s = session();
    bool opened = true;
    for (auto _ : state) {
        s.load();
        const auto start = Clock::now();
        profiledStepBegins();
        opened = withStringEditor(s, [](QDialog& dialog) { dialog.reject(); }) && opened;
        profiledStepEnds();
        state.SetIterationTime(secondsSince(start));
    }
    if (!opened)
        state.SkipWithError("the string editor did not open");
}

// The bare counterpart of opening and closing the string editor: the same dialog over a
// language file without strings, shown modally, painted and closed.
void BM_EmptyStringEditorOpenCloseFloor(benchmark::State& state) {
    Session& s = session();
    StringTable noStrings;
    bool opened = true;
    for (auto _ : state) {
        dialogs::frmStrings dialog(noStrings, s.prompter, s.window.get());
        bool shown = false;
        QTimer::singleShot(0, &dialog, [&] {
            shown = true;
            settle();
            dialog.reject();
        });
        dialog.exec();
        settle();
        opened = opened && shown;
    }
    if (!opened)
        state.SkipWithError("the dialog did not open");
}

// From "Applica" on a changed string to the main window showing the title level with
// the new lists, after "OK". The opening is not timed.
void BM_StringEditorApplyOk(benchmark::State& state) {
    Session& s = session();
    s.load();
    bool opened = true;
    int round = 0;
    QString text;
    for (auto _ : state) {
        Clock::time_point start;
        text = QStringLiteral("Tempio sommerso %1").arg(++round % 2);
        opened = withStringEditor(
                     s,
                     [&](QDialog& dialog) {
                         auto* list = control<QListWidget>(dialog, "lstStrings");
                         const QRect rect = list->visualItemRect(list->item(1));
                         QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
                         control<QPlainTextEdit>(dialog, "txtString")->setPlainText(text);
                         start = Clock::now();
                         profiledStepBegins();
                         control<QAbstractButton>(dialog, "Command1")->click();
                         settle();
                         control<QAbstractButton>(dialog, "Command2")->click();
                     }) &&
                 opened;
        state.SetIterationTime(secondsSince(start));
        profiledStepEnds();
    }
    if (!opened || s.window->document().Texts.Strings[1] != text.toStdString() + '\0')
        state.SkipWithError("the string was not applied");
}

// One key typed into the audio track box of a level of the largest pair: the panel
// stores it and the edit history takes a copy of the whole document (the keys of one
// box make one entry, whose end each key moves).
void BM_KeyInABox(benchmark::State& state) {
    Session& s = session();
    s.load();
    control<QListWidget>(*s.window, "lstLevels")->setCurrentRow(1);
    settle();
    auto* box = control<QLineEdit>(*s.window, "txtTrack");
    int round = 0;
    for (auto _ : state) {
        box->selectAll();
        profiledStepBegins();
        QTest::keyClick(box, ++round % 2 == 0 ? Qt::Key_1 : Qt::Key_2);
        profiledStepEnds();
    }
    if (s.window->document().Levels[1].Info.AudioTrack != (round % 2 == 0 ? 1 : 2) ||
        !s.window->undoAction()->isEnabled())
        state.SkipWithError("the key was not stored");
}

// "Annulla" and "Ripeti" of a level's name on the largest pair: the document put back
// twice and every list shown again, the level list and the string lists of 1024 strings.
void BM_UndoRedo(benchmark::State& state) {
    Session& s = session();
    s.load();
    auto* levels = control<QListWidget>(*s.window, "lstLevels");
    levels->setCurrentRow(1);
    settle();
    auto* names = control<QComboBox>(*s.window, "cmbName");
    const int other = names->currentIndex() == 7 ? 8 : 7;
    names->setCurrentIndex(other);
    emit names->activated(other);
    settle();
    for (auto _ : state) {
        profiledStepBegins();
        s.window->undoAction()->trigger();
        s.window->redoAction()->trigger();
        settle();
        profiledStepEnds();
    }
    if (s.window->document().Levels[1].Info.StringID != other || levels->currentRow() != 1)
        state.SkipWithError("the edit was not undone and redone");
}

// "Salva" into a folder of its own, with the backup copies the program makes by default.
// The real extension project with the largest SCRIPT.DAT, loaded as "Carica" loads it;
// nothing when the projects are not beside the repository.
std::optional<ScriptDocument> largestExtensionPair() {
    QString largest;
    qint64 largestSize = -1;
    QDirIterator it(QStringLiteral(QUILLMARK_NGSOURCES_DIR), QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        if (file.fileName().compare(QStringLiteral("SCRIPT.DAT"), Qt::CaseInsensitive) == 0 &&
            file.size() > largestSize) {
            largest = file.filePath();
            largestSize = file.size();
        }
    }
    if (largest.isEmpty())
        return std::nullopt;
    auto loaded = app::loadPair(largest, app::languageBeside(largest));
    if (auto* document = std::get_if<ScriptDocument>(&loaded))
        return std::move(*document);
    return std::nullopt;
}

// "Comandi NG" opened on the largest extension project's first level (its chunks decoded,
// the lists filled and painted) and closed again: one frame is 16.7 ms.
void BM_NgCommandsOpenClose(benchmark::State& state) {
    const auto document = largestExtensionPair();
    if (!document || document->ExtensionBlock.empty()) {
        state.SkipWithError("no extension project beside the repository");
        return;
    }
    QStringList names;
    for (std::size_t level = 0; level < document->Levels.size(); ++level)
        names << QString::number(level);
    for (auto _ : state) {
        profiledStepBegins();
        ScriptDocument shown = *document;
        dialogs::frmNgCommands dialog(shown, names, 1);
        dialog.show();
        settle();
        dialog.reject();
        profiledStepEnds();
    }
}

void BM_Save(benchmark::State& state) {
    Session& s = session();
    s.load();
    QTemporaryDir out;
    const QString script = out.filePath(QStringLiteral("SCRIPT.DAT"));
    const QString language = out.filePath(QStringLiteral("ENGLISH.DAT"));
    int saved = 0;
    for (auto _ : state) {
        s.prompter.paths = {script, language};
        s.prompter.lastTitle.clear();
        s.click("Command15");
        settle();
        // The caption of the box a save ends with, whatever its sentence says (it names
        // both files, and may warn of levels on the title's file).
        saved += s.prompter.lastTitle == QStringLiteral("Salvataggio completato");
    }
    if (saved != static_cast<int>(state.iterations()) || s.prompter.errors != 0 ||
        readFile(script) != readFile(s.script))
        state.SkipWithError(
            ("the pair was not saved: " + s.prompter.lastMessage.toStdString()).c_str());
}

// What the file system alone costs for the same files: each target and its backup
// copy written to a temporary file, synced and renamed into place, as the save does.
void BM_SaveFileSystemFloor(benchmark::State& state) {
    Session& s = session();
    QTemporaryDir out;
    const QByteArray bytes[] = {readFile(s.script), readFile(s.language)};
    const QString paths[] = {out.filePath(QStringLiteral("SCRIPT.DAT")),
                             out.filePath(QStringLiteral("ENGLISH.DAT"))};
    for (auto _ : state) {
        for (int i = 0; i < 2; ++i) {
            for (const QString& path : {paths[i] + QStringLiteral(".bak"), paths[i]}) {
                QSaveFile file(path);
                if (!file.open(QIODevice::WriteOnly) || file.write(bytes[i]) != bytes[i].size() ||
                    !file.commit())
                    state.SkipWithError("the file system refused a write");
            }
        }
    }
}

// Warm: after the first window of the process, as a second window opens.
void BM_SplashShown(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        auto splash = std::make_unique<app::Form1>();
        splash->show();
        settle();
        state.SetIterationTime(secondsSince(start));
        splash.reset();
    }
}

void BM_MainWindowShown(benchmark::State& state) {
    Session& s = session();
    for (auto _ : state) {
        const auto start = Clock::now();
        auto window = std::make_unique<app::frmEditor>(s.prompter, s.programFolder);
        window->show();
        settle();
        state.SetIterationTime(secondsSince(start));
        window.reset();
    }
}

// ---- Child processes: cold start-up and peak resident memory ----

long statusKib(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').front().toLong();
    return -1;
}

void printMemory() {
    std::printf("anon_kib=%ld file_kib=%ld ", statusKib("RssAnon"), statusKib("RssFile"));
    std::printf("hwm_kib=%ld rss_kib=%ld\n", statusKib("VmHWM"), statusKib("VmRSS"));
}

// A bare QApplication with one empty QMainWindow; with `sized`, as large as the main
// window, whose backing store (884 x 711 pixels, 2.4 MiB) then counts on both sides.
int bareChild(int argc, char** argv, bool sized) {
    QApplication application(argc, argv);
    QMainWindow window;
    if (sized)
        window.setFixedSize(884, 711);
    window.show();
    settle();
    printMemory();
    return 0;
}

// What the program does at start (font, icon, splash, main window; the splash's two
// seconds left out), then "Carica" of the pair. Arguments: script, language, folder.
int editorChild(int argc, char** argv) {
    QApplication application(argc, argv);
    const long bareKib = statusKib("VmRSS");
    app::setUpApplication(application);
    application.setQuitOnLastWindowClosed(false);
    const long setUpKib = statusKib("VmRSS");
    const QStringList args = QCoreApplication::arguments();

    auto start = Clock::now();
    auto splash = std::make_unique<app::Form1>();
    splash->show();
    settle();
    const double splashSeconds = secondsSince(start);
    splash.reset();

    BenchPrompter prompter;
    start = Clock::now();
    app::frmEditor window(prompter, args.value(4));
    window.show();
    settle();
    const double windowSeconds = secondsSince(start);
    const long windowKib = statusKib("VmRSS");

    prompter.paths = {args.value(2), args.value(3)};
    start = Clock::now();
    control<QAbstractButton>(window, "Command7")->click();
    settle();
    const double loadSeconds = secondsSince(start);
    std::printf("splash_ms=%.3f window_ms=%.3f load_ms=%.3f loaded=%d ", 1e3 * splashSeconds,
                1e3 * windowSeconds, 1e3 * loadSeconds,
                window.document().Levels.size() == 255 && prompter.errors == 0);
    // Where the memory goes: what the program's set-up (font, translation, icon) adds to
    // a bare application, what its windows add, and what the loaded pair adds.
    std::printf("setup_kib=%ld windows_kib=%ld pair_kib=%ld ", setUpKib - bareKib,
                windowKib - setUpKib, statusKib("VmRSS") - windowKib);
    printMemory();
    return 0;
}

// Runs this program as a child and reads its "key=value" line.
std::map<std::string, double> runChild(const QStringList& args) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), args);
    child.waitForFinished(60000);
    std::map<std::string, double> values;
    for (const QByteArray& pair : child.readAllStandardOutput().trimmed().split(' ')) {
        const auto parts = pair.split('=');
        if (parts.size() == 2)
            values[parts[0].toStdString()] = parts[1].toDouble();
    }
    return values;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Each child pair once per iteration; the counters are medians over the iterations.
void BM_ColdStartAndMemory(benchmark::State& state) {
    Session& s = session();
    std::map<std::string, std::vector<double>> samples;
    bool loaded = true;
    for (auto _ : state) {
        const auto bare = runChild({QStringLiteral("--child=bare")});
        const auto sizedBare = runChild({QStringLiteral("--child=sized-bare")});
        const auto editor =
            runChild({QStringLiteral("--child=editor"), s.script, s.language, s.programFolder});
        loaded = loaded && editor.count("loaded") && editor.at("loaded") == 1;
        for (const char* key : {"splash_ms", "window_ms", "load_ms"})
            samples[key].push_back(editor.count(key) ? editor.at(key) : 0);
        for (const char* key : {"setup_kib", "windows_kib", "pair_kib", "anon_kib", "file_kib"})
            samples[std::string(key, std::strlen(key) - 4) + "_MiB"].push_back(
                editor.count(key) ? editor.at(key) / 1024 : 0);
        const double bareMib = bare.count("hwm_kib") ? bare.at("hwm_kib") / 1024 : 0;
        const double editorMib = editor.count("hwm_kib") ? editor.at("hwm_kib") / 1024 : 0;
        samples["bare_peak_MiB"].push_back(bareMib);
        samples["editor_peak_MiB"].push_back(editorMib);
        samples["extra_MiB"].push_back(editorMib - bareMib);
        const double sizedBareMib = sizedBare.count("hwm_kib") ? sizedBare.at("hwm_kib") / 1024 : 0;
        samples["extra_over_sized_bare_MiB"].push_back(editorMib - sizedBareMib);
    }
    if (!loaded)
        state.SkipWithError("a child process did not load the pair");
    for (auto& [key, values] : samples)
        state.counters[key] = median(values);
}

QtMessageHandler defaultMessageHandler = nullptr;

// The offscreen platform cannot raise a window and says so for every modal dialog.
void quietMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!text.contains(QLatin1String("does not support raise()")))
        defaultMessageHandler(type, context, text);
}

BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NgCommandsOpenClose)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelSwitch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringEditorOpenClose)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringEditorFirstOpenClose)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyStringEditorOpenCloseFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringEditorApplyOk)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyInABox)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoRedo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFileSystemFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplashShown)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartAndMemory)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && std::string_view(argv[1]) == "--child=bare")
        return bareChild(argc, argv, false);
    if (argc > 1 && std::string_view(argv[1]) == "--child=sized-bare")
        return bareChild(argc, argv, true);
    if (argc > 1 && std::string_view(argv[1]) == "--child=editor")
        return editorChild(argc, argv);

    defaultMessageHandler = qInstallMessageHandler(quietMessageHandler);
    QApplication application(argc, argv);
    app::setUpApplication(application);
    application.setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theSession.reset(); // its window goes before the application
    return 0;
}
