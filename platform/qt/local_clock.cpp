/*
 * Reads the hour and minute of the wall clock through Qt, and derives the separator between hours
 * and minutes from the system locale's short time format, falling back to ":" when that format
 * yields none.
 */
#include "local_clock.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTime>

namespace harrowgate {

TimeOfDay LocalClock::Now() const {
    const QTime now = QTime::currentTime();
    return {now.hour(), now.minute()};
}

std::string LocalClock::TimeSeparator() const {
    return SeparatorOfTimeFormat(QLocale::system().timeFormat(QLocale::ShortFormat));
}

std::string SeparatorOfTimeFormat(const QString& format) {
    const auto hour = format.indexOf(QRegularExpression("[hH]"));
    if (hour < 0) return ":";
    qsizetype start = hour;
    while (start < format.size() && (format[start] == 'h' || format[start] == 'H')) ++start;
    qsizetype end = start;
    while (end < format.size() && format[end] != 'm' && format[end] != 'M') ++end;
    // For "h.mm AP" the hour run ends at index 1 and the scan stops at "m", giving "."; quotes are
    // dropped, so "HH'h'mm" gives "h".
    const QString separator = format.mid(start, end - start).remove('\'');
    return separator.isEmpty() ? ":" : separator.toLocal8Bit().toStdString();
}

}  // namespace harrowgate
