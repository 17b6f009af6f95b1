#pragma once
// A side panel that folds to a narrow bar, pops out on a click on the bar
// and can be pinned open by the button on its caption.
#include <QFrame>

class CaptionBar;
class QToolButton;

class SidePanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int kFoldedWidth = 10;

    SidePanel(const QString& caption, int openWidth, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    QString caption() const;
    bool isOpen() const { return open_; }
    bool isPinned() const { return pinned_; }
    int openWidth() const { return openWidth_; }
    void setOpenWidth(int width);

    void popOut();
    void foldBack();
    void setPinned(bool pinned);

Q_SIGNALS:
    void poppedOut();
    void foldedBack();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void applyState();

    int openWidth_;
    bool open_ = true;
    bool pinned_ = true;
    CaptionBar* bar_;
    QToolButton* pin_;
    QWidget* content_;
};
