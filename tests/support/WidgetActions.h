#pragma once

// What a user does to a widget, done through the widget's own event handling, so that
// the program sees the same signals as from a real keyboard and mouse.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

namespace quillmark::test {

// Replaces the box's text by typing it, one key at a time.
inline void typeInto(QLineEdit* box, const QString& text) {
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    else
        QTest::keyClicks(box, text);
}

// Enter in the box: the user is done with what they typed, as when they leave the box.
inline void finishTyping(QLineEdit* box) {
    QTest::keyClick(box, Qt::Key_Return);
}

// Replaces the box's text in one edit, as a paste does.
inline void pasteInto(QLineEdit* box, const QString& text) {
    box->selectAll();
    box->insert(text);
}

// Opens the list and picks entry n with the keyboard: the combo reports one choice by
// the user, even of the entry it already shows.
inline void chooseEntry(QComboBox* list, int n) {
    list->showPopup();
    QAbstractItemView* popup = list->view();
    popup->setCurrentIndex(popup->model()->index(n, 0));
    QTest::keyClick(popup, Qt::Key_Return);
}

// Clicks a button that opens a modal dialog of type Dialog and drives the dialog from
// inside its own event loop. Whatever `drive` does, no dialog is left open. True when
// the dialog opened.
template <typename Dialog>
bool whileOpen(QAbstractButton* opener, const std::function<void(Dialog&)>& drive) {
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            opened = true;
            drive(*dialog);
        }
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
                dialog->reject();
    });
    opener->click();
    return opened;
}

} // namespace quillmark::test
