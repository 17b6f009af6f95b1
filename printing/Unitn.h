#pragma once
// The bill report in German.
#include <QWidget>

class TQRLabelsFormn : public QWidget {
    Q_OBJECT
public:
    explicit TQRLabelsFormn(QWidget* parent = nullptr);
};
