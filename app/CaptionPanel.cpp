/*
 * Builds a framed panel with a caption bar over a content widget that takes all spare height.
 * Folding hides the content and caps the panel's height at the caption bar, and unfolding lifts
 * the cap. When the parent is a QSplitter, the height freed or needed is moved to or from a
 * neighbouring pane.
 */
#include "app/CaptionPanel.h"

#include "app/CaptionBar.h"

#include <QApplication>
#include <QSplitter>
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
        // The one button toggles, using folded_ to choose between fold and unfold.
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
    // Two pixels more than the bar, for the layout's one-pixel margins above and below.
    return bar_->sizeHint().height() + 2;
}

void CaptionPanel::fold(int stepPixels) {
    if (folded_)
        return;
    folded_ = true;
    heightBeforeFold_ = height();
    auto* splitter = qobject_cast<QSplitter*>(parentWidget());
    const int target = captionHeight();
    if (stepPixels > 0) {
        // Each step lowers the height cap and lets the window repaint. The steps stop above the
        // caption height, which is set exactly after the loop.
        for (int h = height() - stepPixels; h > target; h -= stepPixels) {
            setMaximumHeight(h);
            QApplication::processEvents();
        }
    }
    content_->hide();
    setMaximumHeight(target);
    if (splitter) {
        QList<int> sizes = splitter->sizes();
        const int i = splitter->indexOf(this);
        // The freed height goes to the pane above, or to the one below when this is the first
        // pane. Sizes 300 and 200, with this panel second and a target of 22, become 478 and 22.
        const int freed = sizes[i] - target;
        sizes[i] = target;
        sizes[i == 0 ? 1 : i - 1] += freed;
        splitter->setSizes(sizes);
    }
    if (foldButton_)
        foldButton_->setArrowType(Qt::UpArrow);
}

void CaptionPanel::unfold() {
    if (!folded_)
        return;
    folded_ = false;
    content_->show();
    setMaximumHeight(QWIDGETSIZE_MAX);
    if (auto* splitter = qobject_cast<QSplitter*>(parentWidget())) {
        QList<int> sizes = splitter->sizes();
        const int i = splitter->indexOf(this);
        // Asks for at least 150 pixels, taken from the same neighbour that received the height
        // when the panel folded.
        const int wanted = std::max(heightBeforeFold_, 150);
        const int gained = wanted - sizes[i];
        sizes[i] = wanted;
        sizes[i == 0 ? 1 : i - 1] -= gained;
        splitter->setSizes(sizes);
    }
    if (foldButton_)
        foldButton_->setArrowType(Qt::DownArrow);
}
