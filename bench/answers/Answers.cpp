/*
 * Builds server answers in memory, deriving the records' fields from their index by remainders, so
 * that the same count gives the same records without reading a clock or a random source. Each
 * answer turns its records into JSON text and places that text as a string inside a success
 * envelope, so a reader has to parse twice. propertiesAnswer assembles its envelope by hand, the
 * others through test::envelope. recordsForSize works the other way round and finds the record
 * count for a wanted size in bytes.
 */
#include "Answers.h"

#include "LoopbackServer.h"

#include "money/records/PaymentRecords.h"
#include "records/AccessRecords.h"
#include "records/Neighbor.h"
#include "json/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace velmora::bench {

namespace {

// The literals hold accents in UTF-8, which a Latin-1 conversion would garble.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

AssociationNeighbor association(int i)
{
    AssociationNeighbor a;
    // Ids run from 1 to 7 and then repeat: index 9 gives association 3. Name and picture are made
    // from the id, so they repeat with it.
    a.Id = 1 + i % 7;
    a.Name = QStringLiteral("Asociación de Colonos Bosques de Velmora %1").arg(a.Id);
    a.Description = QStringLiteral("Fraccionamiento privado con caseta de vigilancia las 24 horas");
    a.Type = QStringLiteral("Residencial");
    a.Image = QStringLiteral("https://img.velmora.test/association/%1.png").arg(a.Id);
    a.City = QStringLiteral("Querétaro");
    a.Mun = QStringLiteral("El Marqués");
    a.Province = QStringLiteral("Querétaro");
    a.Country = QStringLiteral("México");
    a.Status = QStringLiteral("Active");
    a.EnabledFinancial = i % 3 ? QStringLiteral("Show") : QStringLiteral("HideAccounts");
    a.EnabledComments = QStringLiteral("Enabled");
    a.EnabledNameNeighbor = QStringLiteral("Hide");
    a.AddonShare = QStringLiteral("Presenta identificación oficial en caseta.");
    a.EnabledImageDashboard = QStringLiteral("Association");
    a.EnabledPreloader = QStringLiteral("Show");
    a.EnabledNeighborChat = QStringLiteral("Enabled");
    return a;
}

// The remainders pick the rarer case when they are zero. Index 0 meets all of these at once:
// Inactive, with both roles, not an owner, and Debtor.
NeighborProperty property(int i)
{
    NeighborProperty p;
    p.Id = 100000 + i;
    // The quotation marks are escaped twice in the finished answer, once in the record's text and
    // again in the envelope.
    p.Name = QStringLiteral("Casa %1 \"Los Fresnos\"").arg(i);
    p.Image = QStringLiteral("https://img.velmora.test/property/%1.png").arg(p.Id);
    p.Type = i % 50 ? QStringLiteral("Active") : QStringLiteral("Inactive");
    // Six fixed decimals keep every step visible: index 25 gives 20.588825.
    p.Latitude = QString::number(20.5888 + i * 1e-6, 'f', 6);
    p.Longuitude = QString::number(-100.3899 - i * 1e-6, 'f', 6);
    p.NumExt = 1 + i % 400;
    p.NumInt = i % 4;
    p.Street = QStringLiteral("Paseo de la Cañada");
    p.ZipCode = QStringLiteral("76269");
    p.Status = QStringLiteral("Registered");
    // The day stops at 28, so the date exists in any month. Index 100 gives 17 May 2021,
    // 04:40:40.100 UTC.
    p.RegisterDate = QDateTime(QDate(2021, 1 + i % 12, 1 + i % 28), QTime(i % 24, i % 60, i % 60, i % 1000), Qt::UTC);
    p.Assocation = association(i);
    DashboardProperty d;
    // Carries an offset of minus six hours, unlike the UTC dates around it, so both forms of date
    // occur in a record.
    d.LastUpdate = QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30), Qt::OffsetFromUTC, -6 * 3600);
    d.Payments = i % 5;
    d.TotPayments = 5;
    d.Notices = i % 9;
    d.TotNotices = 12;
    d.Access = i % 30;
    d.TotAccess = 31;
    d.Totsos = 1;
    p.Dashboard = d;
    p.RolesUser = i % 10 ? QList<QString> {} : QList<QString> { Role::Administrator, Role::Treasurer };
    p.StatusVisit = QStringLiteral("Disponible");
    p.IsOwner = i % 4 != 0;
    p.Areas = p.IsOwner ? QList<QString> {} : QList<QString> { Area::Payments, Area::Reservations };
    p.FinancialStatus = i % 6 ? QStringLiteral("Pay") : QStringLiteral("Debtor");
    Vehicle v;
    v.Id = i;
    v.Name = QStringLiteral("Auto familiar");
    v.Type = QStringLiteral("Sedán");
    v.Year = 2015 + i % 9;
    v.Model = QStringLiteral("Versa");
    v.Brand = QStringLiteral("Nissan");
    v.Color = QStringLiteral("Gris");
    // Padded to three digits and repeating after 1000: index 7 gives UAB-007-C, and 1042 gives
    // UAB-042-C.
    v.Plates = QStringLiteral("UAB-%1-C").arg(i % 1000, 3, 10, QLatin1Char('0'));
    p.Vehicules = { v };
    p.Staff = QList<StaffPerson> {};
    p.Pets = QList<Pet> {};
    return p;
}

} // namespace

QByteArray loginAnswer()
{
    ProfileUserNeighbor profile;
    profile.Id = 42;
    profile.Name = S("Lucía");
    profile.LastName = S("Hernández Robles");
    profile.BirthDay = QDateTime(QDate(1986, 4, 12), QTime(0, 0), Qt::UTC);
    profile.DateTime = QDateTime(QDate(2023, 2, 1), QTime(9, 30), Qt::UTC);
    profile.Phone = S("4421234567");
    profile.Email = S("residente@velmora.test");
    profile.Status = S("Active");
    profile.LoginType = S("System");
    profile.ImageProfile = S("https://img.velmora.test/user/42.png");
    profile.LastLogin = QDateTime(QDate(2026, 12, 22), QTime(21, 5), Qt::UTC);
    profile.Interest = JsonList<QString>({ S("Deportes"), S("Jardinería") });
    profile.Gender = S("Mujer");
    profile.AccessCode = S("7K2M9Q");
    profile.AccessCodeDate = QDateTime(QDate(2026, 12, 22), QTime(21, 5), Qt::UTC);
    return test::envelope(S("Success"), {},
        { { S("Profile"), QString::fromUtf8(json::toJson(profile)) },
            { S("LastProperty"), QString::fromUtf8(json::toJson(property(0))) } });
}

QByteArray propertiesAnswer(int records)
{
    JsonList<NeighborProperty> list;
    list.reserve(records);
    for (int i = 0; i < records; ++i)
        list.append(property(i));
    // Set by hand so that the list is marked present even with no records, when the loop appends
    // nothing.
    list.setPresent(true);
    const QJsonArray data { QJsonObject { { QStringLiteral("Name"), QStringLiteral("Properties") },
                                { QStringLiteral("Value"), QString::fromUtf8(json::toJson(list)) } },
        QJsonObject { { QStringLiteral("Name"), QStringLiteral("Total") },
            { QStringLiteral("Value"), QString::number(records) } } };
    // The list is already text at this point, and the total goes in as text too: 50 records give
    // "50".
    const QJsonObject envelope { { QStringLiteral("Type"), QStringLiteral("Success") },
        { QStringLiteral("Message"), QStringLiteral("") },
        { QStringLiteral("Source"), QStringLiteral("GetPropertiesNeighborByUser") }, { QStringLiteral("Data"), data } };
    return QJsonDocument(envelope).toJson(QJsonDocument::Compact);
}

QByteArray historyAnswer(int count)
{
    static const char* const kinds[] = { "Personal", "Servicio", "Entrega", "Fiesta", "Permanente" };
    static const char* const visitors[] = { "Juan Pérez", "Plomero de la privada", "Paquetería", "Cumpleaños de Ana",
        "Jardinero", "Técnico de internet" };
    static const char* const statuses[] = { "Validated", "GetOut", "CheckinOut", "GetOut" };
    // A fixed moment in place of the clock; all the times below count back from it.
    const QDateTime now(QDate(2026, 12, 23), QTime(18, 0));
    JsonList<VisitCodeVigilant> codes;
    for (int i = 0; i < count; ++i) {
        VisitCodeVigilant c;
        c.Id = i + 1;
        // The index in base 36, padded to five digits: 35 gives K0000Z and 36 gives K00010. Qt
        // writes these digits in lower case, hence toUpper.
        c.Code = QStringLiteral("K%1").arg(i, 5, 36, QLatin1Char('0')).toUpper();
        c.Type = S(kinds[i % 5]);
        c.Description = S(visitors[i % 6]);
        c.StatusVigilant = S(statuses[i % 4]);
        // Registration comes an hour before validation, and leaving 50 minutes after it. For index
        // 1 that is 15:00, 16:00 and 16:50.
        c.RegisterDate = now.addSecs(-3600 * (i + 2));
        c.ViglantDate = now.addSecs(-3600 * (i + 1));
        if (c.StatusVigilant == QLatin1String("GetOut"))
            c.GetOutDate = now.addSecs(-3600 * i - 600);
        c.Validity = now.addDays(2);
        ProfileUserNeighbor resident;
        resident.Name = QStringLiteral("Ana");
        resident.LastName = QStringLiteral("Robles %1").arg(i % 40);
        c.UserNeighbor = resident;
        NeighborProperty home;
        home.Street = QStringLiteral("Av. de los Pinos");
        home.NumExt = 1 + i % 90;
        c.Property = home;
        // Every seventh code, from the first on, has a second validation. It copies the code's
        // validation time, so that must be set by now.
        if (i % 7 == 0) {
            VisitCodeExtra extra;
            extra.Description = QStringLiteral("Validado en caseta norte");
            extra.ViglantDate = c.ViglantDate;
            c.ExtraValidations = JsonList<VisitCodeExtra>({ extra });
        }
        codes.append(c);
    }
    return test::envelope(S("Success"), {}, { { S("Codes"), QString::fromUtf8(json::toJson(codes)) } });
}

QByteArray statementAnswer(int chargesPerMonth)
{
    static const char* const statuses[] = { "NoPay", "ChargePending", "Partial", "Reject", "Standby", "Pay" };
    static const char* const concepts[] = { "Cuota de mantenimiento", "Fondo de reserva", "Agua", "Vigilancia",
        "Cuota extraordinaria por la reparación del portón de acceso" };
    PaymentData data;
    for (int month = 1; month <= 12; ++month) {
        DetailPaymentsUser detail;
        detail.Month = month;
        detail.Year = 2026;
        for (int c = 0; c < chargesPerMonth; ++c) {
            PaymentUser charge;
            // Ids stay distinct up to 1000 charges a month; the third charge of March is 3002.
            charge.Id = month * 1000 + c;
            charge.Name = QStringLiteral("%1 %2").arg(S(concepts[c % 5])).arg(c + 1);
            // Adding the month shifts the cycle, so that months start with different statuses:
            // January with ChargePending, May with Pay.
            charge.Status = S(statuses[(month + c) % 6]);
            charge.Payment = 450 + 12.5 * (c % 40);
            // A paid charge owes nothing, and the month's amount sums only what is owed. With two
            // charges, January owes 450 + 462.5 = 912.5, but May only 462.5, its first being paid.
            charge.PendingAmountPayment = charge.Status == QLatin1String("Pay") ? 0 : charge.Payment;
            charge.DayMonth = 10;
            charge.MonthPay = month;
            charge.YearPay = 2026;
            charge.IdPaymentAssociation = 1 + c % 5;
            detail.Payments.append(charge);
            detail.Amount += charge.PendingAmountPayment;
        }
        data.PendingAmount += detail.Amount;
        data.PendingPays += chargesPerMonth;
        data.PaymentsDetails.append(detail);
    }
    return test::envelope(S("Success"), {}, { { S("PaymentData"), QString::fromUtf8(json::toJson(data)) } });
}

// Takes the size as a fixed part plus an equal share per record, measured from answers with one
// and two records. Records vary a little in length, so the real size comes close to the wanted one
// without matching it exactly.
int recordsForSize(qsizetype bytes, const std::function<QByteArray(int)>& build)
{
    const qsizetype one = build(1).size();
    // At least 1, so that the division below holds even if a second record adds no bytes.
    const qsizetype per = std::max<qsizetype>(1, build(2).size() - one);
    // Half a record is added to round to the nearest count. If one record gives 700 bytes and two
    // give 1100, a record takes 400 and the envelope 300; for 10000 bytes, (10000 - 300 + 200) /
    // 400 gives 24. A size below the envelope's still yields 1.
    return int(std::max<qsizetype>(1, (bytes - (one - per) + per / 2) / per));
}

} // namespace velmora::bench
