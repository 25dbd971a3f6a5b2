// The main window as it opens, the about box, and the splash window.

#include "EditorFixture.h"
#include "app/Form1.h"
#include "ui/ProgramVersion.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

namespace quillmark::test {
namespace {

using MainWindowTest = EditorFixture;

// Runs on the fixture's window before any pair is loaded, so it pins the initial state: controls
// are looked up by object name, and their captions and enabled flags are compared with a table.
TEST_F(MainWindowTest, OpensWithTheWrittenCaptionsAndStates) {
    struct Control {
        const char* name;
        const char* caption;
        bool enabled;
    };
    // Names are the key because captions repeat: "Aggiungi" and "Rimuovi" each occur twice. Before
    // a load, only loading, the backup check box, the information button and exit are enabled.
    const Control controls[] = {
        {"Command7", "Carica", true},       {"Command15", "Salva", false},
        {"Check2", "Crea backup", true},    {"Command6", "Modifica stringhe", false},
        {"Command13", "Estensioni", false}, {"Command11", "Opzioni principali", false},
        {"cmdHelp", "Informazioni", true},  {"Command8", "Esci", true},
        {"cmdAddLevel", "Aggiungi", false}, {"cmdLevelDelete", "Rimuovi", false},
        {"Command1", "Aggiungi", false},    {"Command2", "Rimuovi", false},
        {"Command16", "Modifica", false},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        // QAbstractButton is the common base of push buttons and check boxes, so one lookup type
        // also serves Check2.
        const auto* button = find<QAbstractButton>(c.name);
        // A missing control ends the whole test here, since the next lines dereference the
        // pointer.
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(button->isEnabled(), c.enabled);
    }
    EXPECT_EQ(find<QGroupBox>("Frame4")->title(), QStringLiteral("Livelli"));
    EXPECT_EQ(find<QGroupBox>("Frame5")->title(), QStringLiteral("Nomi file"));
    EXPECT_EQ(find<QGroupBox>("Frame7")->title(), QStringLiteral("Filmati"));
    EXPECT_EQ(find<QGroupBox>("Frame6")->title(), QStringLiteral("Oggetti"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillmark"));

    // The level panel starts disabled and holds its frames and combos.
    auto* panel = find<QWidget>("Frame3");
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_TRUE(find<QWidget>("Frame1")->isAncestorOf(panel));
    for (const char* name : {"Frame6", "Frame7", "cmbFN", "cmbName", "cmbLegend", "cmbString"})
        EXPECT_TRUE(panel->isAncestorOf(find<QWidget>(name))) << name;
    for (const char* name : {"lstLevels", "lstFileNames"})
        EXPECT_EQ(list(name)->count(), 0) << name;
    EXPECT_FALSE(list("lstLevels")->isEnabled());
    // The buddy is the control that receives focus from the label's shortcut, so each label has to
    // point at its own combo.
    EXPECT_EQ(find<QLabel>("lblFN")->buddy(), combo("cmbFN"));
    EXPECT_EQ(find<QLabel>("lblName")->buddy(), combo("cmbName"));
    EXPECT_EQ(find<QLabel>("lblLegend")->buddy(), combo("cmbLegend"));
    // Opening the window must not have prompted the user.
    EXPECT_TRUE(prompter.take().empty());
}

TEST_F(MainWindowTest, HasAFixedSizeAndNoMaximiseButton) {
    EXPECT_EQ(window->size(), QSize(884, 711));
    EXPECT_EQ(window->minimumSize(), QSize(884, 711));
    EXPECT_EQ(window->maximumSize(), QSize(884, 711));
    // With minimum and maximum equal, Qt clamps the request: asking for 1000 x 800 leaves 884 x
    // 711.
    window->resize(1000, 800);
    EXPECT_EQ(window->size(), QSize(884, 711));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
}

// Laid out at the fixed size with the program font, every caption fits its control.
TEST_F(MainWindowTest, NoCaptionIsClipped) {
    const auto controls = window->findChildren<QWidget*>();
    for (const QWidget* control : controls) {
        // isVisibleTo tells whether the control would show if the window did, so this works
        // without the window being on screen and skips only controls hidden on purpose.
        if (!control->isVisibleTo(window.get()))
            continue;
        SCOPED_TRACE(control->objectName().toStdString());
        const QFontMetrics metrics(control->font());
        if (const auto* button = qobject_cast<const QPushButton*>(control)) {
            // The 8 pixels leave room for the button's border: a caption 60 pixels wide needs a
            // button of at least 68.
            EXPECT_GE(button->width(), metrics.horizontalAdvance(button->text()) + 8);
        } else if (const auto* box = qobject_cast<const QCheckBox*>(control)) {
            // The size hint is used here because it also counts the check mark and its spacing,
            // which the text width alone would miss.
            EXPECT_GE(box->width(), box->sizeHint().width());
        } else if (const auto* label = qobject_cast<const QLabel*>(control)) {
            if (!label->text().isEmpty()) {
                EXPECT_GE(label->width(), metrics.horizontalAdvance(label->text()));
            }
        } else if (const auto* group = qobject_cast<const QGroupBox*>(control)) {
            EXPECT_GE(group->width(), metrics.horizontalAdvance(group->title()) + 16);
        }
        // Nothing sticks out of the window.
        const QRect inWindow(control->mapTo(window.get(), QPoint(0, 0)), control->size());
        // mapTo gives the position in window coordinates however deeply the control is nested; in
        // a window 884 wide, a control at x = 800 may be at most 84 wide.
        EXPECT_TRUE(window->rect().contains(inWindow));
    }
}

// The about box names the manual where this copy of the program really has it: beside
// a portable copy, or in the documentation folder of an installation.
TEST_F(MainWindowTest, AboutBoxShowsTheVersionAndWhereTheManualIs) {
    struct Case {
        const char* name;
        const char* programFolder; // inside the temporary root
        const char* manual;
    };
    for (const Case& c : {Case{"portable copy", "game", "game/Manuale.pdf"},
                          Case{"installed", "usr/bin", "usr/share/doc/quillmark/Manuale.pdf"}}) {
        SCOPED_TRACE(c.name);
        // A fresh root for each case keeps the manual of one layout from being found in the other.
        // It is declared before the editor, so it is deleted after it.
        QTemporaryDir root;
        const QDir dir(root.path());
        dir.mkpath(QString::fromLatin1(c.programFolder));
        const QString manual = dir.filePath(QString::fromLatin1(c.manual));
        dir.mkpath(QFileInfo(manual).path());
        writeBytes(manual, "%PDF-");
        // A second editor, separate from the fixture's window, is given the program folder under
        // test but shares the prompter, which therefore records its message.
        app::frmEditor copy(prompter, dir.filePath(QString::fromLatin1(c.programFolder)));
        copy.findChild<QAbstractButton*>(QStringLiteral("cmdHelp"))->click();
        // Comparing the whole list also proves that the click raised exactly one prompt. The path
        // is expected with the platform's own separators.
        EXPECT_EQ(prompter.take(),
                  std::vector<Prompt>{
                      message(ui::MessageIcon::Information, "Informazioni",
                              "Quillmark 1.0.16\n\nHelp: " + QDir::toNativeSeparators(manual))});
    }
}

TEST(SplashTest, ShowsTheVersionAndOpensTheEditorWhenItsTimerFires) {
    EXPECT_EQ(ui::programVersionText(), QStringLiteral("1.0.16"));
    app::Form1 splash;
    EXPECT_EQ(splash.size(), QSize(581, 454));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    // Masking drops hint bits such as the frameless one, leaving the window type to be compared as
    // a whole; Qt's type values share bits, so testing a single flag could match another type.
    EXPECT_EQ((splash.windowFlags() & Qt::WindowType_Mask), Qt::SplashScreen);
    const auto* label = splash.findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Versione 1.0.16"));
    EXPECT_EQ(label->geometry(), QRect(480, 432, 89, 17));
    const auto* picture = splash.findChild<QLabel*>(QStringLiteral("Image1"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->geometry(), splash.rect());
    EXPECT_FALSE(picture->pixmap().isNull());
    // The wait cursor is already set by construction, before the splash is shown.
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    auto* timer = splash.findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 2000);
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_TRUE(timer->isActive());

    // Shown first, so that being invisible after the timeout proves the timer hid it.
    splash.show();
    QSignalSpy timeUp(&splash, &app::Form1::timeUp);
    // Fire the timer now instead of waiting two seconds.
    timer->stop();
    // The signal is private to QTimer and cannot be emitted directly, so it is invoked by name. On
    // the same thread the call is direct, and its handlers have run before the checks below.
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(timeUp.count(), 1);
    EXPECT_FALSE(splash.isVisible());
    // The override cursor belongs to the whole application, so one left behind would outlast the
    // splash and reach later tests.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace quillmark::test
