#pragma once
// The bill report in Czech.
#include <QWidget>

class TQRLabelsForm : public QWidget {
    Q_OBJECT
public:
    explicit TQRLabelsForm(QWidget* parent = nullptr);
};
