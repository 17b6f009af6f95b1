#pragma once
// The splash window shown while the program starts without an argument.
#include <QElapsedTimer>
#include <QWidget>

class Splash : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinimumMs = 3000;

    Splash();
    // Shows the window and starts counting from now.
    void start();
    // Keeps processing window messages until three whole seconds have
    // passed since start(), then closes (and destroys) the window.
    void closeWhenDue();
    qint64 elapsedMs() const { return shownAt_.elapsed(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QElapsedTimer shownAt_;
};
