// Lists that measure each text once must lay out exactly as Qt lays out a list that
// measures every entry every time: same entry rectangles, same scroll ranges.

#include "ui/ListEntrySizes.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <memory>

namespace quillmark::ui {
namespace {

void expectSameLayout(QListWidget& measuredOnce, QListWidget& plain) {
    QCoreApplication::processEvents();
    ASSERT_EQ(measuredOnce.count(), plain.count());
    EXPECT_EQ(measuredOnce.horizontalScrollBar()->maximum(),
              plain.horizontalScrollBar()->maximum());
    EXPECT_EQ(measuredOnce.verticalScrollBar()->maximum(), plain.verticalScrollBar()->maximum());
    for (int row = 0; row < plain.count(); ++row)
        EXPECT_EQ(measuredOnce.visualItemRect(measuredOnce.item(row)),
                  plain.visualItemRect(plain.item(row)))
            << "row " << row;
}

TEST(ListEntrySizesTest, RefilledListsLayOutAsQtMeasuresThem) {
    auto sizes = std::make_shared<EntrySizes>();
    QListWidget measuredOnce;
    QListWidget sharing; // another list of the same pair's texts
    QListWidget plain;
    measureEntriesOnce(measuredOnce, sizes);
    measureEntriesOnce(sharing, sizes);
    for (QListWidget* list : {&measuredOnce, &sharing, &plain}) {
        list->resize(120, 80);
        list->show();
    }
    // As "Applica" refills the string editor's list: one entry grows past the list's
    // width, then shrinks, and the list is emptied.
    const QStringList rounds[] = {
        {"Livello", "Citt\u00E0 perduta", "Leggenda", "A", "B", "C", "D"},
        {"Livello", "Citt\u00E0 perduta e il tempio sommerso del deserto", "Leggenda", "A"},
        {"Livello", "Citt\u00E0", "Leggenda", "A", "B"},
        {},
    };
    for (const QStringList& entries : rounds) {
        SCOPED_TRACE(entries.join(u'|').toStdString());
        for (QListWidget* list : {&measuredOnce, &sharing, &plain}) {
            list->clear();
            list->addItems(entries);
        }
        expectSameLayout(measuredOnce, plain);
        expectSameLayout(sharing, plain);
    }
}

TEST(ListEntrySizesTest, AnEntryEditedInPlaceIsMeasuredAgain) {
    QListWidget measuredOnce;
    QListWidget plain;
    measureEntriesOnce(measuredOnce, std::make_shared<EntrySizes>());
    for (QListWidget* list : {&measuredOnce, &plain}) {
        list->resize(120, 80);
        list->addItems({"Livello", "Leggenda"});
        list->show();
    }
    expectSameLayout(measuredOnce, plain);
    for (const QString& text :
         {QStringLiteral("Una leggenda molto pi\u00F9 lunga della lista"), QStringLiteral("L")}) {
        measuredOnce.item(1)->setText(text);
        plain.item(1)->setText(text);
        expectSameLayout(measuredOnce, plain);
    }
}

} // namespace
} // namespace quillmark::ui
