#pragma once
// The seam for modal message and input dialogs: the program describes what
// to ask, the prompter shows it and returns the chosen button's result.
// Tests put a scripted prompter in its place. Every text is shown as plain
// text, never as markup.
#include <QList>
#include <QString>
#include <optional>

enum class MessageIcon { None, Warning, Stop, Information, Question };

struct MessageButton {
    QString caption;
    int result = 0;
    bool operator==(const MessageButton&) const = default;
};

struct Message {
    QList<MessageButton> buttons;
    MessageIcon icon = MessageIcon::None;
    QString caption;
    QString text;
    QString style; // look-and-feel style name in force when the message is shown
};

class Prompter {
public:
    virtual ~Prompter() = default;
    // Returns the result of the button chosen; closing the dialog otherwise
    // counts as the last button.
    virtual int showMessage(const Message& message) = 0;
    // An input dialog with one line of text; nothing when it was cancelled.
    virtual std::optional<QString> askText(const QString& caption, const QString& prompt,
                                           const QString& initialText) = 0;
};

// A message dialog component that keeps its settings between uses: a caller
// sets what it needs and leaves the rest as the previous message left it.
// The look-and-feel style in force is filled in on every showing.
class MessageDialog {
public:
    MessageDialog(Prompter& prompter, Message initial) : prompter_(prompter), message_(std::move(initial)) {}

    Message& message() { return message_; }
    const Message& message() const { return message_; }
    void setStyle(const QString& style) { style_ = style; }

    int show() {
        message_.style = style_;
        return prompter_.showMessage(message_);
    }
    // Sets everything a message has and shows it.
    int ask(MessageIcon icon, const QString& caption, const QString& text,
            const QList<MessageButton>& buttons) {
        message_.icon = icon;
        message_.caption = caption;
        message_.text = text;
        message_.buttons = buttons;
        return show();
    }
    // Sets only the text; buttons, icon and caption stay as they were.
    int showText(const QString& text) {
        message_.text = text;
        return show();
    }

private:
    Prompter& prompter_;
    Message message_;
    QString style_;
};
