#pragma once

#include <QTimer>
#include <QWidget>
#include <memory>

namespace Ui {
class Form1;
}

namespace quillmark::app {

// The splash window: a picture and the program version, shown for two seconds with
// the hourglass pointer, then closed; `timeUp` tells the program to open the editor.
class Form1 final : public QWidget {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

signals:
    void timeUp();

private:
    void Timer1_Timer();

    std::unique_ptr<Ui::Form1> ui_;
    QTimer Timer1{this}; // a child, so that it is found by its name
};

} // namespace quillmark::app
