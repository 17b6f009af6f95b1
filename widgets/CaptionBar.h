#pragma once
// The caption bar of a panel: its caption at the left and small buttons at
// the right. The look-and-feel styles colour it by its object name.
#include <QWidget>

class QHBoxLayout;
class QLabel;

class CaptionBar : public QWidget {
    Q_OBJECT
public:
    CaptionBar(const QString& caption, QWidget* parent);
    QString caption() const;
    void addButton(QWidget* button);

private:
    QHBoxLayout* layout_;
    QLabel* label_;
};
