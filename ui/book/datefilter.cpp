/*
 * A filter date field made of a line edit and a button that opens a popup calendar. Typed text is
 * read as an ISO date by parseDate. dateChanged fires only when the trimmed text becomes empty or
 * a whole date that differs from the last one announced. Leaving the field with anything else
 * shows a tooltip explaining the format. A date picked in the calendar is written into the field
 * as text and takes the same textChanged path.
 */
#include "datefilter.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace norq::ui::book {

namespace {

// Dates are read and written one way only, whatever the locale: 2026-10-01 (2026-10-1 also reads).
QDate parseDate(const QString& text) {
    const QString trimmed = text.trimmed();
    QDate date = QDate::fromString(trimmed, Qt::ISODate);
    if (!date.isValid()) {
        // The fallback format accepts one-digit months and days, so "2026-10-1" reads as the first
        // of October.
        date = QDate::fromString(trimmed, QStringLiteral("yyyy-M-d"));
    }
    return date;
}

const QString Hint = QStringLiteral("A date as 2026-10-01; empty for no limit. Alt+Down opens a calendar");

} // namespace

DateFilter::DateFilter(const QString& name, QWidget* parent) : QWidget(parent) {
    field_ = new QLineEdit(this);
    field_->setAccessibleName(name);
    field_->setAccessibleDescription(Hint);
    field_->setPlaceholderText(QStringLiteral("Any"));
    field_->setClearButtonEnabled(true);
    // Ten characters is exactly the length of a whole date such as 2026-10-01.
    field_->setMaxLength(10);
    field_->installEventFilter(this);
    // The minimum width fits a full date plus two wide letters of slack.
    const int digits = field_->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00MM"));
    field_->setMinimumWidth(digits);
    button_ = new QToolButton(this);
    button_->setText(QStringLiteral("▾"));
    button_->setAccessibleName(name + QStringLiteral(" calendar"));
    button_->setFocusPolicy(Qt::NoFocus); // the field's Alt+Down is the keyboard's way
    setFocusProxy(field_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(field_);
    layout->addWidget(button_);

    // As a Qt::Popup, the calendar closes by itself when the user clicks outside it.
    popup_ = new QWidget(this, Qt::Popup);
    calendar_ = new QCalendarWidget(popup_);
    calendar_->setAccessibleName(name + QStringLiteral(" calendar"));
    calendar_->setGridVisible(true);
    auto* popupLayout = new QVBoxLayout(popup_);
    popupLayout->setContentsMargins(0, 0, 0, 0);
    popupLayout->addWidget(calendar_);

    connect(button_, &QToolButton::clicked, this, &DateFilter::openCalendar);
    connect(calendar_, &QCalendarWidget::activated, this, &DateFilter::pick);
    connect(calendar_, &QCalendarWidget::clicked, this, &DateFilter::pick);
    // What is typed and is no date filters nothing; the punter is told so on leaving the field.
    connect(field_, &QLineEdit::editingFinished, this, [this] {
        const QString problem = isValid()
                                    ? QString()
                                    : QStringLiteral("“%1” is not a date: write it as 2026-10-01, or leave "
                                                     "the field empty for no limit.")
                                          .arg(field_->text().trimmed());
        field_->setToolTip(problem);
        // Once the text is valid again, the general hint replaces the last complaint.
        field_->setAccessibleDescription(problem.isEmpty() ? Hint : problem);
        if (!problem.isEmpty()) {
            QToolTip::showText(field_->mapToGlobal(QPoint(0, field_->height())), problem, field_);
        }
    });
    connect(field_, &QLineEdit::textChanged, this, [this] {
        // A half typed date filters nothing yet; an empty field or a whole date does at once.
        if (isValid() && field_->text().trimmed() != lastApplied_) {
            lastApplied_ = field_->text().trimmed();
            emit dateChanged();
        }
    });
}

QDate DateFilter::date() const {
    return parseDate(field_->text());
}

bool DateFilter::isValid() const {
    return field_->text().trimmed().isEmpty() || date().isValid();
}

QString DateFilter::text() const {
    return field_->text();
}

void DateFilter::openCalendar() {
    // With neither a typed date nor a start month, the calendar keeps whatever page it last
    // showed.
    const QDate shown = date().isValid() ? date() : calendarStart_;
    if (shown.isValid()) {
        calendar_->setSelectedDate(shown);
        calendar_->setCurrentPage(shown.year(), shown.month());
    }
    popup_->adjustSize();
    popup_->move(mapToGlobal(QPoint(0, height())));
    popup_->show();
    calendar_->setFocus(Qt::PopupFocusReason);
}

void DateFilter::pick(QDate date) {
    popup_->hide();
    // Setting the text fires textChanged, so a picked date applies the filter exactly as typing it
    // would.
    field_->setText(date.toString(Qt::ISODate));
    field_->setFocus(Qt::PopupFocusReason);
}

bool DateFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // F4 or Alt+Down opens the calendar, and the key is consumed so the line edit never sees
        // it.
        if (key->key() == Qt::Key_F4 ||
            (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier))) {
            openCalendar();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace norq::ui::book
