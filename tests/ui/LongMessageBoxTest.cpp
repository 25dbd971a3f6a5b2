// Long messages (the compiler's warnings of a large source, what an export cannot say)
// in a box that fits the screen and scrolls, with its OK button on screen.

#include "ui/LongMessageBox.h"

#include "ui/Report.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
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

TEST(ReportTest, LinesOfAKindMetMoreThanOnceAreOneCaptionedGroup) {
    // Skipped extension commands group under their count; a kind met once, and one the
    // catalogue never groups (Verbatim), stand alone.
    const MessageId skipped = MessageId::ExtensionCommandSkipped;
    const std::vector<ReportLine> lines = {
        {skipped, QStringLiteral("a1")},
        {MessageId::Verbatim, QStringLiteral("v1")},
        {skipped, QStringLiteral("a2")},
        {MessageId::Verbatim, QStringLiteral("v2")},
        {MessageId::LossLevels, QStringLiteral("once")},
        {skipped, QStringLiteral("a3")},
    };
    const auto groups = groupedByKind(lines);
    const QString caption = QStringLiteral("3 comandi dell'estensione ignorati");
    ASSERT_EQ(groups.size(), 2u);
    // The group stands where its kind first appears and holds all of its lines in order;
    // the others keep their order around it.
    EXPECT_EQ(groups[0],
              (MessageGroup{caption,
                            {QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3")}}));
    EXPECT_EQ(
        groups[1],
        (MessageGroup{{}, {QStringLiteral("v1"), QStringLiteral("v2"), QStringLiteral("once")}}));
    // One skipped command alone is no group.
    EXPECT_EQ(groupedByKind({{skipped, QStringLiteral("a1")}}),
              (std::vector<MessageGroup>{{{}, {QStringLiteral("a1")}}}));

    // As plain text (what a prompter without a box of its own shows): every line is there.
    EXPECT_EQ(reportText(QStringLiteral("Intro:"), groups),
              QStringLiteral("Intro:\n\n") + caption +
                  QStringLiteral(":\n    a1\n    a2\n    a3\nv1\nv2\nonce"));
}

TEST(ReportTest, ThousandsOfWarningsFitTheScreenGroupedAndClosed) {
    std::vector<MessageGroup> groups = {
        {QStringLiteral("1500 comandi dell'estensione ignorati"), {}},
        {{}, {QStringLiteral("SCRIPT.TXT:3: avviso: uno solo")}}};
    for (int i = 1; i <= 1500; ++i)
        groups[0].lines << QStringLiteral("SCRIPT.TXT:%1: avviso: comando ignorato").arg(i);
    ReportBox box(QMessageBox::Information, QStringLiteral("Avvisi del compilatore"),
                  QStringLiteral("SCRIPT.TXT è stato compilato con questi avvisi:"), groups);
    box.show();

    const QRect available = box.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(box.frameGeometry()));
    const QTreeWidget& tree = box.tree();
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    const QTreeWidgetItem* group = tree.topLevelItem(0);
    EXPECT_EQ(group->text(0), groups[0].caption);
    EXPECT_EQ(group->childCount(), 1500);
    EXPECT_EQ(group->child(1499)->text(0), groups[0].lines.back());
    EXPECT_FALSE(group->isExpanded());
    EXPECT_EQ(tree.topLevelItem(1)->text(0), groups[1].lines.front());
    EXPECT_EQ(tree.topLevelItem(1)->childCount(), 0);
    auto* ok = box.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(box.rect().contains(QRect(ok->mapTo(&box, QPoint(0, 0)), ok->size())));
}

} // namespace
} // namespace quillmark::ui
