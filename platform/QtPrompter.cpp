/*
 * Shows messages and one-line text input as modal Qt dialogs over the visible window, in plain
 * text and capped at the screen's available size. A long message is shortened, with the full text
 * in the details, and the clicked button is mapped back to its result by pointer.
 */
#include "platform/QtPrompter.h"

#include "platform/DialogParent.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStringList>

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
    // None, and any value outside the enum, fall through to no icon.
    return QMessageBox::NoIcon;
}

// A text that would make the box taller or wider than the screen is cut:
// the box shows its beginning, the details its whole.
constexpr int kMaxLines = 25;
constexpr int kMaxLineLength = 200;

// For example, 30 lines keep only the first 25, and a 250-character line becomes 200 characters
// plus an ellipsis; either cut adds a final line holding only an ellipsis.
QString fitted(const QString& text, bool* cut) {
    QStringList lines = text.split(u'\n');
    *cut = false;
    if (lines.size() > kMaxLines) {
        lines = lines.mid(0, kMaxLines);
        *cut = true;
    }
    for (QString& line : lines) {
        if (line.size() > kMaxLineLength) {
            line = line.left(kMaxLineLength) + QStringLiteral("…");
            *cut = true;
        }
    }
    if (*cut)
        lines.append(QStringLiteral("…"));
    return lines.join(u'\n');
}

void keepOnScreen(QWidget& box) {
    if (const QScreen* screen = box.screen())
        box.setMaximumSize(screen->availableGeometry().size());
}

} // namespace

int QtPrompter::showMessage(const Message& message) {
    QMessageBox box(dialogparent::visibleParent());
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(message.caption);
    bool cut = false;
    box.setText(fitted(message.text, &cut));
    if (cut)
        box.setDetailedText(message.text);
    box.setIcon(toQtIcon(message.icon));
    keepOnScreen(box);
    QList<QPair<QAbstractButton*, int>> results;
    for (const MessageButton& b : message.buttons)
        results.append({box.addButton(b.caption, QMessageBox::AcceptRole), b.result});
    if (results.isEmpty())
        results.append({box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), 1});
    // Escape maps to the last button and Enter to the first.
    box.setEscapeButton(results.back().first);
    box.setDefaultButton(qobject_cast<QPushButton*>(results.front().first));
    dialogparent::bringToFrontWhenShown(box);
    box.exec();
    for (const auto& [button, result] : results)
        if (box.clickedButton() == button)
            return result;
    // This is reached only when no listed button was clicked, and the last button's result stands.
    return results.back().second;
}

std::optional<QString> QtPrompter::askText(const QString& caption, const QString& prompt,
                                           const QString& initialText) {
    QInputDialog dialog(dialogparent::visibleParent());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initialText);
    // The dialog's labels are reachable only as its children, and making them plain text keeps the
    // prompt from being read as markup.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    keepOnScreen(dialog);
    dialogparent::bringToFrontWhenShown(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}
