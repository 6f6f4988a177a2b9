#pragma once

#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QLineEdit;
class QToolButton;

namespace norq::ui::book {

// A date typed as 2026-10-01 or picked from a calendar; empty means no limit. The calendar
// (the button, or Alt+Down or F4 in the field) opens at the date typed, else at the month given by
// setCalendarStart (the newest bet's).
class DateFilter : public QWidget {
    Q_OBJECT
public:
    explicit DateFilter(const QString& name, QWidget* parent = nullptr);

    // The date typed; an invalid QDate when the field is empty or holds no date.
    QDate date() const;
    // Whether the field is empty (no limit) or holds a whole date.
    bool isValid() const;
    QString text() const;
    void setCalendarStart(QDate month) { calendarStart_ = month; }
    QLineEdit* field() const { return field_; }
    QCalendarWidget* calendar() const { return calendar_; }
    void openCalendar();

signals:
    // The field became empty or a whole date.
    void dateChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pick(QDate date);

    QLineEdit* field_ = nullptr;
    QToolButton* button_ = nullptr;
    QWidget* popup_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
    QDate calendarStart_;
    QString lastApplied_;
};

} // namespace norq::ui::book
