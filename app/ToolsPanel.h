#pragma once
// The tools panel on the right of the main window: three months of calendar
// with the "D" button, the calculator, the establishment's registration
// picture and the about pages (program, server, system).
#include "widgets/SidePanel.h"
#include "workspace/Calendar.h"

class Calculator;
class PictureBox;
class QCalendarWidget;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolBox;

class ToolsPanel : public SidePanel {
    Q_OBJECT
public:
    explicit ToolsPanel(QWidget* parent = nullptr);

    // The three months shown, and their selected days.
    CalendarMonths calendarMonths() const;
    void showMonths(const CalendarMonths& months);
    // The pages take the overview grid's background, and the page captions
    // its text colour, whatever the style's window colours are.
    void paintLikeGrid(const QColor& background, const QColor& text);

    QToolBox* rmOutlookControl1;
    // KALENDÁŘ: the month titles, "D" (back to today) and the months.
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QPushButton* suiButton10;
    QCalendarWidget* mxcalendar1;
    QCalendarWidget* mxcalendar2;
    QCalendarWidget* mxcalendar3;
    // KALKULAČKA.
    Calculator* OvcCalculator1;
    // REGISTRACE: the establishment's logo.bmp.
    PictureBox* Image2;
    // O PROGRAMU: tabs Program (OvcLabel1..5, Image1), MySql (suiMemo1) and
    // System (suiMemo2).
    QTabWidget* about;
    QLabel* OvcLabel1;
    QLabel* OvcLabel2;
    QLabel* OvcLabel3;
    QLabel* OvcLabel4;
    QLabel* OvcLabel5;
    PictureBox* Image1;
    QPlainTextEdit* suiMemo1;
    QPlainTextEdit* suiMemo2;

private:
    QWidget* buildCalendarPage();
    QWidget* buildAboutPage();
};
