#pragma once
// The report of the list of bills.
#include <QWidget>

class Tquickreport4 : public QWidget {
    Q_OBJECT
public:
    explicit Tquickreport4(QWidget* parent = nullptr);
};
