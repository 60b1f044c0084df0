#pragma once

// The visitor codes the guard station tests read at the gate: a code of Lucía Hernández, at
// Av. Robles #14, valid from yesterday 10:00 to today 23:59 of the given day.

#include "LoopbackServer.h"

#include "records/AccessRecords.h"
#include "json/Json.h"

#include <QDate>

namespace velmora::test {

inline VisitCodeVigilant aGateCode(int id, const QString& code, const QString& type, const QDate& today)
{
    VisitCodeVigilant c;
    c.Id = id;
    c.Code = code;
    c.Type = type;
    c.RegisterDate = QDateTime(today.addDays(-1), QTime(10, 0));
    c.Validity = QDateTime(today, QTime(23, 59));
    ProfileUserNeighbor resident;
    resident.Id = 40 + id;
    resident.Name = QStringLiteral("Lucía");
    resident.LastName = QStringLiteral("Hernández");
    c.UserNeighbor = resident;
    NeighborProperty home;
    home.Id = 100 + id;
    home.Street = QStringLiteral("Av. Robles");
    home.NumExt = 14;
    home.StatusVisit = QStringLiteral("Disponible");
    c.Property = home;
    return c;
}

// The answer of ValidateAccessCode that lets the code in.
inline QByteArray gateCodeAnswer(const VisitCodeVigilant& code)
{
    return envelope(QStringLiteral("Success"), QStringLiteral("Code"),
        { { QStringLiteral("Code"), QString::fromUtf8(json::toJson(code)) } });
}

} // namespace velmora::test
