#pragma once
// A date box in the "dd.mm.yyyy" form that may also be empty (it then shows
// blanks).
#include <QDate>
#include <QLineEdit>

class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);
    // An invalid date for an empty box or an impossible date.
    QDate date() const;
    void setDate(const QDate& date); // an invalid date empties the box
    bool isEmpty() const;
};
