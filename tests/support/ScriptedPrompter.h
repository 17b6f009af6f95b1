#pragma once
// A prompter for tests: answers from a script and records every question.
// It is strict: a message or input dialog without a scripted answer is
// recorded as unscripted, and the test base fails the test at cleanup.
#include "platform/Prompter.h"

#include <QQueue>
#include <QStringList>

class ScriptedPrompter : public Prompter {
public:
    // The results to give, in order, one per message.
    QQueue<int> answers;
    // The texts to give, in order, one per input dialog (nothing: cancelled).
    QQueue<std::optional<QString>> textAnswers;

    QList<Message> messages;
    QStringList textCaptions;
    QStringList textPrompts;
    QStringList unscripted; // what was shown without an answer

    // Scripts n messages answered with their first button.
    void expectMessages(int n, int answer = 1) {
        for (int i = 0; i < n; ++i)
            answers.enqueue(answer);
    }

    int showMessage(const Message& message) override {
        messages.append(message);
        if (answers.isEmpty()) {
            unscripted.append(QStringLiteral("message: ") + message.text);
            return message.buttons.isEmpty() ? 0 : message.buttons.back().result;
        }
        return answers.dequeue();
    }
    std::optional<QString> askText(const QString& caption, const QString& prompt, const QString&) override {
        textCaptions.append(caption);
        textPrompts.append(prompt);
        if (textAnswers.isEmpty()) {
            unscripted.append(QStringLiteral("input: ") + prompt);
            return std::nullopt;
        }
        return textAnswers.dequeue();
    }
};
