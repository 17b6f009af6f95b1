/*
 * Declares a calculator in two parts. CalculatorEngine keeps the entry text, an accumulator, a
 * pending key, memory, the tape and an error flag. Calculator is the widget: it holds one engine
 * by value and shows it in a line-edit display and a plain-text tape.
 */
#pragma once
// The on-screen calculator of the tools panel: two decimals, a paper tape
// and memory keys.
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

class CalculatorEngine {
public:
    // Keys: "0".."9", ".", "+", "-", "*", "/", "=", "%", "±", "C", "CE",
    // "←", "MC", "MR", "M+", "M-".
    void press(const QString& key);
    QString display() const;
    const QStringList& tape() const { return tape_; }
    double memory() const { return memory_; }
    // A memory holding exactly zero counts as empty.
    bool hasMemory() const { return memory_ != 0; }
    bool hasError() const { return error_; }

private:
    double current() const;
    void applyPending();
    void showValue(double value);
    void fail();

    QString entry_ = QStringLiteral("0");
    bool entering_ = false;
    double accumulator_ = 0;
    QString pending_;
    double memory_ = 0;
    QStringList tape_;
    bool error_ = false;
};

class Calculator : public QWidget {
    Q_OBJECT
public:
    explicit Calculator(QWidget* parent = nullptr);
    CalculatorEngine& engine() { return engine_; }
    void press(const QString& key);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();

    CalculatorEngine engine_;
    QLineEdit* display_;
    QPlainTextEdit* tape_;
};
