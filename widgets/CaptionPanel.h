#pragma once
// A panel with a caption bar over its content; it may carry a button that
// folds it to its caption bar and opens it again.
#include <QFrame>

class CaptionBar;
class QTimer;
class QToolButton;

class CaptionPanel : public QFrame {
    Q_OBJECT
public:
    CaptionPanel(const QString& caption, bool foldable, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    QString caption() const;
    int captionHeight() const;
    bool isFolded() const { return folded_; }
    // The fold has reached the caption bar (a stepped fold takes a moment).
    bool isFoldDone() const { return foldDone_; }

    // Folds to the caption bar; with a step, in steps of that many pixels,
    // showing each, paced by a timer.
    void fold(int stepPixels = 0);
    void unfold();

Q_SIGNALS:
    void folded();

private:
    void foldStep();
    void finishFold();

    CaptionBar* bar_;
    QToolButton* foldButton_ = nullptr;
    QWidget* content_;
    bool folded_ = false;
    int heightBeforeFold_ = 0;
    bool foldDone_ = false;
    QTimer* stepTimer_ = nullptr;
    int stepPixels_ = 0;
    int stepHeight_ = 0;
};
