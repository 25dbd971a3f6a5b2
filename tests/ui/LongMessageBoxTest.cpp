// Long messages (the compiler's warnings of a large source, what an export cannot say)
// in a box that fits the screen and scrolls, with its OK button on screen.

#include "ui/LongMessageBox.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

namespace quillmark::ui {
namespace {

TEST(LongMessageBoxTest, OnlyLongTextsNeedIt) {
    EXPECT_FALSE(isLongMessage(QStringLiteral("SCRIPT.DAT e ENGLISH.DAT salvati correttamente")));
    EXPECT_FALSE(isLongMessage(QString(QStringLiteral("riga\n")).repeated(19)));
    EXPECT_TRUE(isLongMessage(QString(QStringLiteral("riga\n")).repeated(20)));
    EXPECT_TRUE(isLongMessage(QString(1501, u'x')));
}

TEST(LongMessageBoxTest, ThousandsOfLinesFitTheScreenAndScroll) {
    QStringList warnings;
    for (int i = 1; i <= 1500; ++i)
        warnings
            << QStringLiteral("SCRIPT.TXT:%1: warning: comando dell'estensione ignorato").arg(i);
    const QString text = QStringLiteral("SCRIPT.TXT è stato compilato con questi avvisi:\n\n") +
                         warnings.join(u'\n');
    LongMessageBox box(QMessageBox::Information, QStringLiteral("Avvisi del compilatore"), text);
    box.show();

    const QRect available = box.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(box.frameGeometry()))
        << box.frameGeometry().height() << " of " << available.height();
    // Every warning is there, to scroll through and to copy.
    EXPECT_EQ(box.details().toPlainText(), warnings.join(u'\n'));
    EXPECT_TRUE(box.details().isReadOnly());
    auto* ok = box.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isVisible());
    EXPECT_TRUE(box.rect().contains(QRect(ok->mapTo(&box, QPoint(0, 0)), ok->size())));
    ok->click();
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

} // namespace
} // namespace quillmark::ui
