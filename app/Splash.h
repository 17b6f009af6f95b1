#pragma once
// The splash window shown while the program starts without an argument.
#include <QDateTime>
#include <QWidget>

class Clock;

class Splash : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinimumMs = 3000;

    explicit Splash(Clock& clock);
    // Shows the window and starts counting from now.
    void start();
    // Closes (and destroys) the window once three whole seconds have passed
    // since start(), by a timer: the caller goes on at once.
    void closeWhenDue();
    qint64 elapsedMs() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Clock& clock_;
    QDateTime shownAt_;
};
