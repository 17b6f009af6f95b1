/*
 * Paints the picture centred and scaled to fit while keeping its proportions, and makes framed
 * copies of pictures.
 */
#include "widgets/PictureBox.h"

#include <QPainter>

void PictureBox::paintEvent(QPaintEvent*) {
    if (image_.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 400×200 image in a 300×300 box becomes 300×150 and is drawn at y = 75.
    const QSize size = image_.size().scaled(this->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    p.drawImage(target, image_);
}

QImage withFrame(const QImage& image) {
    // QPainter cannot paint on some formats, such as indexed ones, so the copy is converted first.
    QImage framed = image.convertToFormat(QImage::Format_RGB32);
    // Lines run on the last column and row, so the frame lies on the picture's own pixels.
    const int right = framed.width() - 1, bottom = framed.height() - 1;
    QPainter p(&framed);
    p.setPen(QPen(Qt::black, 1));
    // Down the left edge, along the bottom, up the right edge, back along the top.
    p.drawLine(0, 0, 0, bottom);
    p.drawLine(0, bottom, right, bottom);
    p.drawLine(right, bottom, right, 0);
    p.drawLine(right, 0, 0, 0);
    return framed;
}
