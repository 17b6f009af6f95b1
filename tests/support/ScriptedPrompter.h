#pragma once
// A prompter for tests: answers from a script and records every question.
#include "platform/Prompter.h"

#include <QQueue>
#include <QStringList>

class ScriptedPrompter : public Prompter {
public:
    // The results to give, in order; without a scripted answer the first
    // button's result is given.
    QQueue<int> answers;
    QQueue<std::optional<QString>> textAnswers;

    QList<Message> messages;
    QStringList systemErrors;
    QStringList textPrompts;

    int showMessage(const Message& message) override {
        messages.append(message);
        if (!answers.isEmpty())
            return answers.dequeue();
        return message.buttons.isEmpty() ? 0 : message.buttons.front().result;
    }
    std::optional<QString> askText(const QString&, const QString& prompt, const QString&) override {
        textPrompts.append(prompt);
        return textAnswers.isEmpty() ? std::nullopt : textAnswers.dequeue();
    }
    void showSystemError(const QString&, const QString& text) override { systemErrors.append(text); }
};
