#include "app/Form1.h"

#include "app/Artwork.h"
#include "ui/CenterForm.h"
#include "ui/ProgramVersion.h"
#include "ui_Form1.h"

#include <QApplication>

namespace quillmark::app {

Form1::Form1(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::Form1>()) {
    ui_->setupUi(this);
    // A splash-screen window has no frame and no task-bar entry.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(581, 454);
    ui_->Image1->setPixmap(splashPicture(size()));
    ui_->Label1->setText(QStringLiteral("Versione ") + ui::programVersionText());
    ui::CenterForm(*this);
    QApplication::setOverrideCursor(Qt::WaitCursor);

    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setSingleShot(true);
    Timer1.setInterval(2000);
    connect(&Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    Timer1.start();
}

Form1::~Form1() {
    // Closed before its time (the tests do so): the pointer must not stay an hourglass.
    if (Timer1.isActive())
        QApplication::restoreOverrideCursor();
}

void Form1::Timer1_Timer() {
    close();
    // The arrow comes back before the editor opens, so that any message about the
    // settings file is answered with the ordinary pointer.
    QApplication::restoreOverrideCursor();
    emit timeUp();
}

} // namespace quillmark::app
