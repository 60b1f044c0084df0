#pragma once

// What a scripted server answers the facilities screen: facilities, bookings and a day's grid
// of half-hour slots.

#include "LoopbackServer.h"

#include "community/records/ReservationRecords.h"
#include "json/Json.h"

#include <QDate>
#include <QTime>

namespace velmora::test {

inline AssociationFacility facility(int id, const QString& name, double price)
{
    AssociationFacility f;
    f.Id = id;
    f.Name = name;
    f.Description = QStringLiteral("Descripción de ") + name;
    f.Price = price;
    return f;
}

template <class T> QString jsonOf(const QList<T>& items)
{
    return QString::fromUtf8(json::toJson(JsonList<T>(items)));
}

inline QByteArray reservationsAnswer(
    const QList<AssociationFacility>& facilities, const QList<ReservationUser>& reservations)
{
    // The server may send the entries in either order.
    return envelope(QStringLiteral("Success"), {},
        { { QStringLiteral("Reservations"), jsonOf(reservations) },
            { QStringLiteral("Facilities"), jsonOf(facilities) } });
}

inline MinDisponibility slotOn(const QDate& day, const QTime& at, const QString& status)
{
    return { at.toString(QStringLiteral("HH:mm")), status, QDateTime(day, at) };
}

// Hours 9:00 to 12:30 of the day free, except the slots named busy or closed.
inline QByteArray gridAnswerOn(const QDate& day, const QList<QTime>& busy = {}, const QList<QTime>& closed = {})
{
    QList<HourDisponibility> hours;
    for (int h = 9; h <= 12; ++h) {
        HourDisponibility row;
        row.HourLabel = QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0'));
        const auto status = [&](const QTime& t) {
            return busy.contains(t)  ? SlotStatus::Busy
                : closed.contains(t) ? SlotStatus::Disabled
                                     : SlotStatus::Enabled;
        };
        row.Oclock = slotOn(day, QTime(h, 0), status(QTime(h, 0)));
        row.Half = slotOn(day, QTime(h, 30), status(QTime(h, 30)));
        hours.append(row);
    }
    return envelope(QStringLiteral("Success"), {}, { { QStringLiteral("Disponibility"), jsonOf(hours) } });
}

} // namespace velmora::test
