/*
 * A framed panel stacks a caption bar over a content widget. Folding hides the content and caps
 * the panel's maximum height at the caption height, either at once or shrinking every 10 ms.
 * Inside a QSplitter, the height a fold frees goes to a neighbouring pane, and unfolding takes it
 * back. The fold button, when there is one, toggles between the two and flips its arrow.
 */
#include "widgets/CaptionPanel.h"

#include "widgets/CaptionBar.h"

#include <QApplication>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

CaptionPanel::CaptionPanel(const QString& caption, bool foldable, QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);
    bar_ = new CaptionBar(caption, this);
    if (foldable) {
        foldButton_ = new QToolButton(bar_);
        foldButton_->setObjectName(QStringLiteral("foldButton"));
        foldButton_->setArrowType(Qt::DownArrow);
        foldButton_->setAutoRaise(true);
        foldButton_->setFixedSize(16, 16);
        connect(foldButton_, &QToolButton::clicked, this, [this] { folded_ ? unfold() : fold(); });
        bar_->addButton(foldButton_);
    }
    outer->addWidget(bar_);
    content_ = new QWidget(this);
    outer->addWidget(content_, 1);
}

QString CaptionPanel::caption() const {
    return bar_->caption();
}

int CaptionPanel::captionHeight() const {
    // The 2 covers the outer layout's 1-pixel top and bottom margins.
    return bar_->sizeHint().height() + 2;
}

void CaptionPanel::fold(int stepPixels) {
    if (folded_)
        return;
    folded_ = true;
    // Taken before any shrinking, so unfold can restore the full height.
    heightBeforeFold_ = height();
    if (stepPixels <= 0)
        return finishFold();
    // The steps run on a timer, so no click is handled in the middle of
    // whatever asked for the fold.
    stepPixels_ = stepPixels;
    stepHeight_ = height();
    if (!stepTimer_) {
        stepTimer_ = new QTimer(this);
        stepTimer_->setInterval(10);
        connect(stepTimer_, &QTimer::timeout, this, &CaptionPanel::foldStep);
    }
    stepTimer_->start();
}

void CaptionPanel::foldStep() {
    stepHeight_ -= stepPixels_;
    // Heights 200, step 50, caption 20: the panel shows 150, 100 and 50, then 0 ≤ 20 finishes the
    // fold. A cleared folded_ means unfold cancelled the fold midway, so the timer stops without
    // finishing it.
    if (!folded_ || stepHeight_ <= captionHeight()) {
        stepTimer_->stop();
        if (folded_)
            finishFold();
        return;
    }
    setMaximumHeight(stepHeight_);
}

void CaptionPanel::finishFold() {
    const int target = captionHeight();
    content_->hide();
    setMaximumHeight(target);
    if (auto* splitter = qobject_cast<QSplitter*>(parentWidget())) {
        QList<int> sizes = splitter->sizes();
        const int i = splitter->indexOf(this);
        // The freed height goes to the pane above, or to the one below for the first pane; for
        // sizes {300, 200}, i = 1 and target 20, the result is {480, 20}.
        const int freed = sizes[i] - target;
        sizes[i] = target;
        sizes[i == 0 ? 1 : i - 1] += freed;
        splitter->setSizes(sizes);
    }
    if (foldButton_)
        foldButton_->setArrowType(Qt::UpArrow);
    // Set only here, so a stepped fold reports done only after its last step.
    foldDone_ = true;
    Q_EMIT folded();
}

void CaptionPanel::unfold() {
    if (!folded_)
        return;
    folded_ = false;
    foldDone_ = false;
    if (stepTimer_)
        stepTimer_->stop();
    content_->show();
    // Lifts the height cap set by the fold.
    setMaximumHeight(QWIDGETSIZE_MAX);
    if (auto* splitter = qobject_cast<QSplitter*>(parentWidget())) {
        QList<int> sizes = splitter->sizes();
        const int i = splitter->indexOf(this);
        // Restores at least 150 pixels; with heightBeforeFold_ 80 and sizes {480, 20}, gained is
        // 130 and the sizes become {350, 150}.
        const int wanted = std::max(heightBeforeFold_, 150);
        const int gained = wanted - sizes[i];
        sizes[i] = wanted;
        sizes[i == 0 ? 1 : i - 1] -= gained;
        splitter->setSizes(sizes);
    }
    if (foldButton_)
        foldButton_->setArrowType(Qt::DownArrow);
}
