#pragma once

#include <QDate>
#include <QTime>

namespace velmora {

// A day and a time of day as a calendar and a clock read them, in no zone: what the server
// means by a date-time written without zone for a calendar day, such as a pet's birthday.
// A QDateTime in local time cannot hold every such value: where summer time starts at
// midnight (America/Santiago, America/Asuncion, America/Havana, Asia/Beirut...) that day's
// local midnight does not exist and the QDateTime is invalid. On the wire it is the ISO text
// without zone, "2021-02-28T00:00:00"; the empty value (no date) is the minimum date.
struct CivilDateTime {
    QDate date;
    QTime time = QTime(0, 0);

    static CivilDateTime midnightOf(const QDate& day) { return { day, QTime(0, 0) }; }
    bool isValid() const { return date.isValid() && time.isValid(); }
    friend bool operator==(const CivilDateTime&, const CivilDateTime&) = default;
};

} // namespace velmora
