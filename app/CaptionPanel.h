#pragma once
// A panel with a caption bar over its content; it may carry a button that
// folds it to its caption bar and opens it again.
#include <QFrame>

class CaptionBar;
class QToolButton;

class CaptionPanel : public QFrame {
    Q_OBJECT
public:
    CaptionPanel(const QString& caption, bool foldable, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    QString caption() const;
    int captionHeight() const;
    bool isFolded() const { return folded_; }

    // Folds to the caption bar; with a step, in steps of that many pixels,
    // showing each.
    void fold(int stepPixels = 0);
    void unfold();

private:
    CaptionBar* bar_;
    QToolButton* foldButton_ = nullptr;
    QWidget* content_;
    bool folded_ = false;
    int heightBeforeFold_ = 0;
};
