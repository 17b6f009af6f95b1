/*
 * The side panel is either open at openWidth_, showing its caption bar and content, or folded to a
 * kFoldedWidth strip with a pointing cursor and the caption as tooltip. applyState turns open_
 * into that look. The pin button on the caption starts checked and mirrors pinned_ through
 * setPinned. A click on the folded strip pops the panel out. An unpinned panel folds back 400 ms
 * after the mouse leaves, unless the mouse has come back.
 */
#include "widgets/SidePanel.h"

#include "widgets/CaptionBar.h"

#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

SidePanel::SidePanel(const QString& caption, int openWidth, QWidget* parent)
    : QFrame(parent), openWidth_(openWidth) {
    setFrameShape(QFrame::StyledPanel);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    bar_ = new CaptionBar(caption, this);
    pin_ = new QToolButton(bar_);
    pin_->setObjectName(QStringLiteral("pin"));
    pin_->setCheckable(true);
    pin_->setChecked(true);
    pin_->setText(QStringLiteral("⊙"));
    pin_->setToolTip(QStringLiteral("Připnout panel"));
    pin_->setAutoRaise(true);
    connect(pin_, &QToolButton::toggled, this, &SidePanel::setPinned);
    bar_->addButton(pin_);
    outer->addWidget(bar_);

    content_ = new QWidget(this);
    outer->addWidget(content_, 1);
    // The panel starts open and pinned.
    applyState();
}

QString SidePanel::caption() const {
    return bar_->caption();
}

void SidePanel::setOpenWidth(int width) {
    openWidth_ = width;
    applyState();
}

void SidePanel::applyState() {
    bar_->setVisible(open_);
    content_->setVisible(open_);
    // The width is fixed, so the surrounding layout cannot stretch or squeeze the panel.
    setFixedWidth(open_ ? openWidth_ : kFoldedWidth);
    setCursor(open_ ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setToolTip(open_ ? QString() : bar_->caption().trimmed());
}

void SidePanel::popOut() {
    if (open_)
        return;
    open_ = true;
    applyState();
    Q_EMIT poppedOut();
}

void SidePanel::foldBack() {
    if (!open_)
        return;
    open_ = false;
    applyState();
    Q_EMIT foldedBack();
}

void SidePanel::setPinned(bool pinned) {
    pinned_ = pinned;
    // The button changes only when it differs, so its toggled signal re-enters at most once, with
    // the same value.
    if (pin_->isChecked() != pinned)
        pin_->setChecked(pinned);
    // Unpinning does not fold the panel; that waits for the mouse to leave.
    if (pinned)
        popOut();
}

void SidePanel::mousePressEvent(QMouseEvent* event) {
    if (!open_ && event->button() == Qt::LeftButton)
        popOut();
    // The base handler runs as well, after any pop-out.
    QFrame::mousePressEvent(event);
}

void SidePanel::leaveEvent(QEvent* event) {
    QFrame::leaveEvent(event);
    // An unpinned panel folds back once the mouse has left it.
    if (!pinned_ && open_)
        QTimer::singleShot(400, this, [this] {
            // Checked again after the delay, so pinning or returning the mouse within 400 ms keeps
            // the panel open.
            if (!pinned_ && !underMouse())
                foldBack();
        });
}
