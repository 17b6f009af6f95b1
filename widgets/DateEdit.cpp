/*
 * A masked dd.mm.yyyy line edit, sized to fit ten characters; date and setDate convert through the
 * shared short-date format.
 */
#include "widgets/DateEdit.h"

#include "core/Formats.h"

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) {
    setInputMask(QStringLiteral("99.99.9999; "));
    setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")) + 10);
}

QDate DateEdit::date() const {
    return formats::parseShortDate(text());
}

void DateEdit::setDate(const QDate& date) {
    setText(formats::shortDate(date));
}

bool DateEdit::isEmpty() const {
    // Empty when only the mask's dots and blanks remain.
    return text().remove(u'.').trimmed().isEmpty();
}
