#pragma once
// The bill report in English.
#include <QWidget>

class TQRLabelsForma : public QWidget {
    Q_OBJECT
public:
    explicit TQRLabelsForma(QWidget* parent = nullptr);
};
