/*
 * Builds the caption bar as a bold label with stretch 1 at the left, so buttons added later sit
 * packed at the right.
 */
#include "widgets/CaptionBar.h"

#include <QHBoxLayout>
#include <QLabel>

CaptionBar::CaptionBar(const QString& caption, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("captionBar"));
    // A plain QWidget paints a stylesheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground, true);
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(4, 2, 2, 2);
    label_ = new QLabel(caption, this);
    QFont bold = label_->font();
    bold.setBold(true);
    label_->setFont(bold);
    layout_->addWidget(label_, 1);
}

QString CaptionBar::caption() const {
    return label_->text();
}

void CaptionBar::addButton(QWidget* button) {
    layout_->addWidget(button);
}
