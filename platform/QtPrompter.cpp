#include "platform/QtPrompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon toQtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Stop:
        return QMessageBox::Critical;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

int QtPrompter::showMessage(const Message& message) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(message.caption);
    box.setText(message.text);
    box.setIcon(toQtIcon(message.icon));
    QList<QPair<QAbstractButton*, int>> results;
    for (const MessageButton& b : message.buttons)
        results.append({box.addButton(b.caption, QMessageBox::AcceptRole), b.result});
    if (results.isEmpty())
        results.append({box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), 1});
    box.setEscapeButton(results.back().first);
    box.setDefaultButton(qobject_cast<QPushButton*>(results.front().first));
    box.exec();
    for (const auto& [button, result] : results)
        if (box.clickedButton() == button)
            return result;
    return results.back().second;
}

std::optional<QString> QtPrompter::askText(const QString& caption, const QString& prompt,
                                           const QString& initialText) {
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), caption, prompt,
                                               QLineEdit::Normal, initialText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

void QtPrompter::showSystemError(const QString& title, const QString& text) {
    QMessageBox::critical(QApplication::activeWindow(), title, text);
}
