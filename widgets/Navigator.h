#pragma once
// The navigator of the working table: first, prior, next, last, insert and
// delete.
#include <QWidget>

class QToolButton;

class Navigator : public QWidget {
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last, Insert, Delete };
    explicit Navigator(QWidget* parent = nullptr);
    QToolButton* button(Button b) const { return buttons_[b]; }

Q_SIGNALS:
    void clicked(Navigator::Button button);

private:
    QToolButton* buttons_[6];
};
