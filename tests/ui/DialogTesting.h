#pragma once

// Helpers for driving the global dialogs without exec(): find a control by its name,
// and type any text into a box (QTest::keyClicks types Latin-1 only).

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

namespace quillmark::test {

template <typename T> T* control(const QWidget& window, const char* name) {
    T* widget = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// One key press and release per character, carrying the character as its text, as a
// keyboard or an input method delivers it.
inline void typeCharacters(QWidget* widget, const QString& text) {
    for (const char32_t character : text.toUcs4()) {
        const QString one = QString::fromUcs4(&character, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, one);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, one);
        QApplication::sendEvent(widget, &release);
    }
}

} // namespace quillmark::test
