// Month calendars: the days shown as selected, the user's pick of a day, and the day texts.
#include <QCalendarWidget>
#include <QPalette>
#include <QTextCharFormat>

#include "platform/ui/window.h"
#include "platform/ui/window_impl.h"

namespace platform::ui {

namespace {

// The last day of a calendar's selection, kept on the widget: the widget itself selects one day.
constexpr const char* kLastDay = "lastDay";

} // namespace

QDate DayOf(const std::string& text)
{
    return QDate::fromString(Q(text), Qt::ISODate);
}

std::string FirstDayText(const QCalendarWidget* calendar)
{
    return S(calendar->selectedDate().toString(Qt::ISODate));
}

void SelectDays(QCalendarWidget* calendar, const QDate& first, const QDate& last)
{
    const QDate end = last.isValid() && last > first ? last : first;
    calendar->setSelectedDate(first);
    calendar->setCurrentPage(first.year(), first.month());
    calendar->setProperty(kLastDay, end);
    // Qt's calendar highlights one day; the days after it are painted as the selection is.
    calendar->setDateTextFormat(QDate(), QTextCharFormat());
    QTextCharFormat selected;
    selected.setBackground(calendar->palette().brush(QPalette::Highlight));
    selected.setForeground(calendar->palette().brush(QPalette::HighlightedText));
    for (QDate day = first.addDays(1); day <= end; day = day.addDays(1)) {
        calendar->setDateTextFormat(day, selected);
    }
}

void Window::Impl::connectCalendar(QCalendarWidget* calendar, const std::string& name)
{
    calendar->setProperty(kLastDay, calendar->selectedDate());
    const auto chosen = [this, calendar, name] {
        if (blockSignals) {
            return;
        }
        SelectDays(calendar, calendar->selectedDate(), calendar->selectedDate());
        // A double click reports its second click as an activation: one choice, one event.
        if (!queue.empty() && queue.back().kind == EventKind::Accepted && queue.back().control == name) {
            return;
        }
        push(MakeEvent(EventKind::Accepted, name));
    };
    // Only a click or Enter chooses: moving through the days with the keys does not.
    QObject::connect(calendar, &QCalendarWidget::clicked, this, chosen);
    QObject::connect(calendar, &QCalendarWidget::activated, this, chosen);
}

bool Window::setDayRange(const std::string& name, const std::string& first, const std::string& last)
{
    Impl& d = *impl_;
    auto* calendar = qobject_cast<QCalendarWidget*>(d.findWidget(name));
    if (calendar == nullptr) {
        d.fault("\"" + name + "\" is not a calendar");
        return false;
    }
    const QDate from = DayOf(first);
    if (!from.isValid()) {
        return false;
    }
    d.blockSignals = true;
    SelectDays(calendar, from, DayOf(last));
    d.blockSignals = false;
    return true;
}

std::string Window::lastDay(const std::string& name) const
{
    auto* calendar = qobject_cast<QCalendarWidget*>(impl_->findWidget(name));
    if (calendar == nullptr) {
        impl_->fault("\"" + name + "\" is not a calendar");
        return {};
    }
    return S(calendar->property(kLastDay).toDate().toString(Qt::ISODate));
}

} // namespace platform::ui
