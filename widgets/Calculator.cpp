/*
 * Implements a desk calculator. CalculatorEngine keeps the typed entry, an accumulator, one
 * pending operator, a memory value, an error flag and a printed tape, and press() changes them one
 * key at a time. Calculator is the Qt widget around it: a tape view, a read-only display and a 6x4
 * key grid. Clicks and keystrokes both become key strings passed to Calculator::press, which
 * forwards them to the engine and then redraws from its state.
 */
#include "widgets/Calculator.h"

#include "core/Formats.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Uses the "0.00" pattern for every tape line, and for the display whenever no number is being
// typed.
QString twoDecimals(double v) {
    return formats::formatFloat(QStringLiteral("0.00"), v);
}
} // namespace

// Reads the value back from the entry string, so results take part in arithmetic only after
// passing through entry_.
double CalculatorEngine::current() const {
    return entry_.toDouble();
}

// Beyond this the two-decimal display no longer shows the value exactly.
constexpr double kLargest = 1e15;

// Non-finite or too-large values go to the error state. Otherwise the value becomes the entry, and
// clearing entering_ makes the next digit start a new number.
void CalculatorEngine::showValue(double value) {
    if (!std::isfinite(value) || std::fabs(value) >= kLargest) {
        fail();
        return;
    }
    entry_ = formats::sqlNumber(value);
    entering_ = false;
}

// Division by zero or a result too large: "E" until C or CE.
void CalculatorEngine::fail() {
    error_ = true;
    accumulator_ = 0;
    pending_.clear();
    entry_ = QStringLiteral("0");
    entering_ = false;
}

// Folds the entry into the accumulator with the operator chosen earlier. With none pending, the
// entry simply becomes the accumulator. Division by zero fails before dividing.
void CalculatorEngine::applyPending() {
    const double x = current();
    if (pending_ == QStringLiteral("+"))
        accumulator_ += x;
    else if (pending_ == QStringLiteral("-"))
        accumulator_ -= x;
    else if (pending_ == QStringLiteral("*"))
        accumulator_ *= x;
    else if (pending_ == QStringLiteral("/") && x == 0)
        return fail();
    else if (pending_ == QStringLiteral("/"))
        accumulator_ = accumulator_ / x;
    else
        accumulator_ = x;
}

void CalculatorEngine::press(const QString& key) {
    // While in error, every key except C and CE is ignored. Those two clear the flag and then run
    // their normal branch below.
    if (error_) {
        if (key != QStringLiteral("C") && key != QStringLiteral("CE"))
            return;
        error_ = false;
    }
    if (key.size() == 1 && key[0].isDigit()) {
        // Replaces a finished value or a lone "0", so typing 0 then 5 gives "5", not "05".
        if (!entering_ || entry_ == QStringLiteral("0"))
            entry_.clear();
        entry_ += key;
        entering_ = true;
    } else if (key == QStringLiteral(".")) {
        if (!entering_)
            entry_ = QStringLiteral("0");
        if (!entry_.contains(u'.'))
            entry_ += u'.';
        entering_ = true;
    } else if (key == QStringLiteral("+") || key == QStringLiteral("-") || key == QStringLiteral("*") ||
               key == QStringLiteral("/")) {
        // Operators chain left to right: 7 + 3 * prints "7.00 +" and "3.00 *", leaves the
        // accumulator at 10 after the second operator, and makes * pending.
        tape_ << twoDecimals(current()) + u' ' + key;
        applyPending();
        if (error_)
            return;
        pending_ = key;
        showValue(accumulator_);
    } else if (key == QStringLiteral("=")) {
        tape_ << twoDecimals(current()) + QStringLiteral(" =");
        applyPending();
        if (error_)
            return;
        pending_.clear();
        showValue(accumulator_);
        // Only a result that passed showValue's checks is printed as the total line.
        if (!error_)
            tape_ << twoDecimals(accumulator_) + QStringLiteral(" *");
    } else if (key == QStringLiteral("%")) {
        // Takes a percent of the accumulator: after 200 + 15, this shows 30 while + stays pending,
        // so = then gives 230.
        showValue(accumulator_ * current() / 100);
    } else if (key == QStringLiteral("±")) {
        showValue(-current());
    } else if (key == QStringLiteral("C")) {
        accumulator_ = 0;
        pending_.clear();
        showValue(0);
        tape_ << QStringLiteral("0.00 C");
    } else if (key == QStringLiteral("CE")) {
        showValue(0);
    } else if (key == QStringLiteral("←")) {
        // Only digits being typed can be erased; a shown result is left unchanged.
        if (entering_) {
            entry_.chop(1);
            if (entry_.isEmpty() || entry_ == QStringLiteral("-"))
                entry_ = QStringLiteral("0");
        }
    } else if (key == QStringLiteral("MC")) {
        memory_ = 0;
    } else if (key == QStringLiteral("MR")) {
        showValue(memory_);
    } else if (key == QStringLiteral("M+")) {
        memory_ += current();
        // Ends typing, so the next digit starts a new number instead of extending this one.
        entering_ = false;
    } else if (key == QStringLiteral("M-")) {
        memory_ -= current();
        entering_ = false;
    }
}

// Shows the raw typed text while entering, so a trailing "." stays visible; otherwise shows the
// value with two decimals.
QString CalculatorEngine::display() const {
    if (error_)
        return QStringLiteral("E");
    return entering_ ? entry_ : twoDecimals(current());
}

Calculator::Calculator(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OvcCalculator1"));
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    tape_ = new QPlainTextEdit(this);
    tape_->setObjectName(QStringLiteral("tape"));
    tape_->setReadOnly(true);
    tape_->setMinimumHeight(60);
    layout->addWidget(tape_, 1);
    display_ = new QLineEdit(this);
    display_->setObjectName(QStringLiteral("display"));
    display_->setReadOnly(true);
    display_->setAlignment(Qt::AlignRight);
    layout->addWidget(display_);
    auto* keys = new QGridLayout;
    keys->setSpacing(2);
    const char* rows[6][4] = {{"MC", "MR", "M+", "M-"}, {"C", "CE", "←", "/"}, {"7", "8", "9", "*"},
                              {"4", "5", "6", "-"},     {"1", "2", "3", "+"},  {"0", ".", "±", "="}};
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c) {
            const QString key = QString::fromUtf8(rows[r][c]);
            auto* b = new QPushButton(key, this);
            // Buttons never take focus, so keyboard input keeps reaching this widget's
            // keyPressEvent after a click.
            b->setFocusPolicy(Qt::NoFocus);
            b->setMinimumWidth(30);
            b->setObjectName(QStringLiteral("key ") + key);
            // key is captured by value, so each button sends its own label.
            connect(b, &QPushButton::clicked, this, [this, key] { press(key); });
            keys->addWidget(b, r, c);
        }
    layout->addLayout(keys);
    // Fills the display and tape from the engine's starting state.
    refresh();
}

void Calculator::press(const QString& key) {
    engine_.press(key);
    refresh();
}

void Calculator::refresh() {
    display_->setText((engine_.hasMemory() ? QStringLiteral("M  ") : QString()) + engine_.display());
    tape_->setPlainText(engine_.tape().join(u'\n'));
    // The whole tape is rewritten on each press; moving to the end keeps the newest line in view.
    tape_->moveCursor(QTextCursor::End);
}

void Calculator::keyPressEvent(QKeyEvent* event) {
    const QString t = event->text();
    // Enter, Backspace and Escape map to =, ← and C, and a comma types the decimal point. Single
    // digit or operator characters, including % which has no button, pass through as keys;
    // anything else goes to the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        press(QStringLiteral("="));
    else if (event->key() == Qt::Key_Backspace)
        press(QStringLiteral("←"));
    else if (event->key() == Qt::Key_Escape)
        press(QStringLiteral("C"));
    else if (t == QStringLiteral(","))
        press(QStringLiteral("."));
    else if (t.size() == 1 && QStringLiteral("0123456789.+-*/=%").contains(t))
        press(t);
    else
        QWidget::keyPressEvent(event);
}
