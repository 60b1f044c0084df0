// Decoding an answer that carries 10,000 properties into records, against a plain
// QJsonDocument parse of the same bytes (the envelope, then its inner value) in the same run, and
// the same decoding through a QJsonDocument (the reader before the direct one). Prints the times
// and the ratios against the budget; it is not a pass/fail test.
//
//   bench_json [--records N] [--runs N]

#include "json/Json.h"
#include "net/ResponseAPI.h"
#include "records/Neighbor.h"
#include "time/LocalZone.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace velmora;

namespace {

// Upper limit for the ratio of the decoding median to the plain parse's median: at 1.0, reading
// into records may take as long as the parse alone. It only picks the words printed at the end and
// does not change the exit code; kAim is printed beside it and compared with nothing.
constexpr double kBudget = 1.0;
constexpr double kAim = 0.5;

// Gives seven different associations in turn (properties 0 and 7 share Id 1), each written out in
// full inside its property. The accented letters take two bytes in UTF-8, so the readers meet text
// that is not plain ASCII.
AssociationNeighbor association(int i)
{
    AssociationNeighbor a;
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

// Derives each varying field from the index alone, so two runs with the same record count time the
// same bytes. The differing moduli keep neighbouring records from being copies of each other.
NeighborProperty property(int i)
{
    NeighborProperty p;
    p.Id = 100000 + i;
    // The quotes are escaped in the list's own JSON and again when that JSON becomes a string in
    // the envelope, so a reader has to unescape twice.
    p.Name = QStringLiteral("Casa %1 \"Los Fresnos\"").arg(i);
    p.Image = QStringLiteral("https://img.velmora.test/property/%1.png").arg(p.Id);
    p.Type = i % 50 ? QStringLiteral("Active") : QStringLiteral("Inactive");
    p.Latitude = QString::number(20.5888 + i * 1e-6, 'f', 6);
    p.Longuitude = QString::number(-100.3899 - i * 1e-6, 'f', 6);
    p.NumExt = 1 + i % 400;
    p.NumInt = i % 4;
    p.Street = QStringLiteral("Paseo de la Cañada");
    p.ZipCode = QStringLiteral("76269");
    p.Status = QStringLiteral("Registered");
    // The remainders keep every part valid: months 1 to 12, and days 1 to 28, which exist in
    // February too. Index 27 gives 28 April 2021, 03:27:27.027 UTC.
    p.RegisterDate = QDateTime(QDate(2021, 1 + i % 12, 1 + i % 28), QTime(i % 24, i % 60, i % 60, i % 1000), Qt::UTC);
    p.Assocation = association(i);
    DashboardProperty d;
    // A date-time with an offset, unlike the UTC one above: 10:20:30 at six hours behind is
    // 16:20:30 UTC. Such values need a time conversion of their own, which is part of what is
    // timed.
    d.LastUpdate = QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30), Qt::OffsetFromUTC, -6 * 3600);
    d.Payments = i % 5;
    d.TotPayments = 5;
    d.Notices = i % 9;
    d.TotNotices = 12;
    d.Access = i % 30;
    d.TotAccess = 31;
    d.Totsos = 1;
    p.Dashboard = d;
    // One record in ten has two roles and the rest an empty list; likewise below, only the records
    // that are not owners have areas. Index 20 has both, index 10 only the roles.
    p.RolesUser = i % 10 ? QList<QString>{} : QList<QString>{Role::Administrator, Role::Treasurer};
    p.StatusVisit = QStringLiteral("Disponible");
    p.IsOwner = i % 4 != 0;
    p.Areas = p.IsOwner ? QList<QString>{} : QList<QString>{Area::Payments, Area::Reservations};
    p.FinancialStatus = i % 6 ? QStringLiteral("Pay") : QStringLiteral("Debtor");
    Vehicle v;
    v.Id = i;
    v.Name = QStringLiteral("Auto familiar");
    v.Type = QStringLiteral("Sedán");
    v.Year = 2015 + i % 9;
    v.Model = QStringLiteral("Versa");
    v.Brand = QStringLiteral("Nissan");
    v.Color = QStringLiteral("Gris");
    // Padded to three digits: index 7 gives UAB-007-C, and so does index 1007.
    v.Plates = QStringLiteral("UAB-%1-C").arg(i % 1000, 3, 10, QLatin1Char('0'));
    p.Vehicules = {v};
    p.Staff = QList<StaffPerson>{};
    p.Pets = QList<Pet>{};
    return p;
}

// Builds the answer in two layers: the records become JSON text, and that text is stored as a
// string value in the envelope's Data. Each reader therefore parses twice.
QByteArray answerWith(int records)
{
    JsonList<NeighborProperty> list;
    list.reserve(records);
    for (int i = 0; i < records; ++i)
        list.append(property(i));
    // Set by hand, so that the mark does not depend on the loop having appended anything.
    list.setPresent(true);
    // Properties has to stay the first entry: plainParse takes element 0, while the two record
    // readers look it up by name.
    const QJsonArray data{
        QJsonObject{{QStringLiteral("Name"), QStringLiteral("Properties")},
                    {QStringLiteral("Value"), QString::fromUtf8(json::toJson(list))}},
        QJsonObject{{QStringLiteral("Name"), QStringLiteral("Total")}, {QStringLiteral("Value"), QString::number(records)}}};
    const QJsonObject envelope{{QStringLiteral("Type"), QStringLiteral("Success")},
                               {QStringLiteral("Message"), QStringLiteral("")},
                               {QStringLiteral("Source"), QStringLiteral("GetPropertiesNeighborByUser")},
                               {QStringLiteral("Data"), data}};
    return QJsonDocument(envelope).toJson(QJsonDocument::Compact);
}

// The baseline: what any client must do to read the payload at all.
qsizetype plainParse(const QByteArray& body)
{
    const QJsonDocument outer = QJsonDocument::fromJson(body);
    // A missing key or a wrong type gives an empty value here, not an error, so a malformed answer
    // ends as a count of 0. The check in main compares that count with the records asked for.
    const QString value = outer.object().value(QLatin1String("Data")).toArray().at(0).toObject().value(QLatin1String("Value")).toString();
    const QJsonDocument inner = QJsonDocument::fromJson(value.toUtf8());
    return inner.array().size();
}

// Reads the envelope, then the list held as text in its Properties entry. A failure at either step
// gives -1, which cannot be mistaken for the size of an empty list.
qsizetype decodeRecords(const QByteArray& body)
{
    const auto envelope = ResponseAPI::Parse(body);
    if (!envelope)
        return -1;
    const auto list = envelope->Decode<JsonList<NeighborProperty>>(QStringLiteral("Properties"));
    return list ? list->size() : -1;
}

// The same decoding through a QJsonDocument first, as the client read answers before the direct
// reader: the "before" figure.
qsizetype decodeRecordsThroughDocument(const QByteArray& body)
{
    const auto envelope = json::fromJsonThroughDocument<ResponseAPI>(body);
    const auto value = envelope ? envelope->Entry(QStringLiteral("Properties")) : std::nullopt;
    if (!value)
        return -1;
    // The entry's text is turned back into UTF-8 for the second parse, a conversion that
    // plainParse pays for as well.
    const auto list = json::fromJsonThroughDocument<JsonList<NeighborProperty>>(value->toUtf8());
    return list ? list->size() : -1;
}

struct Spread {
    double min;
    double median;
    double max;
};

// Sorts its own copy, because ratios pairs the caller's vectors by position and needs them in run
// order. The vector must not be empty. With an even count the median is the upper of the two
// middle values: 3 for 1, 2, 3, 4.
Spread spreadOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

// The ratio of each run to the baseline of the same round.
std::vector<double> ratios(const std::vector<double>& times, const std::vector<double>& baseline)
{
    // Both vectors must have the same length, which holds because each round in main adds one time
    // to each.
    std::vector<double> out;
    for (std::size_t i = 0; i < times.size(); ++i)
        out.push_back(times[i] / baseline[i]);
    return out;
}

} // namespace

int main(int argc, char* argv[])
{
    ReadLocalZoneOnce(); // as the client does at start-up
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Returns the argument after the name, or the fallback when the name is absent or comes last.
    // Text that is no number reads as 0.
    const auto option = [&](const char* name, int fallback) {
        const qsizetype i = args.indexOf(QLatin1String(name));
        return i >= 0 && i + 1 < args.size() ? args.at(i + 1).toInt() : fallback;
    };
    const int records = option("--records", 10000);
    // At least one run, since spreadOf reads the first element.
    const int runs = std::max(1, option("--runs", 15));

    const QByteArray body = answerWith(records);
    std::printf("answer: %d properties, %.1f MB\n", records, body.size() / 1e6);
    // Each reader must return the full count before anything is timed, or a fast failure would
    // look like a good result. This pass also keeps first-use costs out of the first timed round.
    if (plainParse(body) != records || decodeRecords(body) != records || decodeRecordsThroughDocument(body) != records) {
        std::fprintf(stderr, "bench_json: the answer does not decode to %d records\n", records);
        return 1;
    }

    // Interleave the three so that all see the same state of the machine.
    std::vector<double> baseline;
    std::vector<double> decoding;
    std::vector<double> throughDocument;
    QElapsedTimer clock;
    // Adds the elapsed milliseconds to the given vector; the count the reader returns is dropped,
    // having been checked above.
    const auto time = [&](auto&& run, std::vector<double>& into) {
        clock.start();
        run(body);
        into.push_back(clock.nsecsElapsed() / 1e6);
    };
    for (int run = 0; run < runs; ++run) {
        time(plainParse, baseline);
        time(decodeRecords, decoding);
        time(decodeRecordsThroughDocument, throughDocument);
    }
    const Spread base = spreadOf(baseline);
    const Spread decode = spreadOf(decoding);
    const Spread before = spreadOf(throughDocument);
    // The spread of per-round ratios is not the ratio of the medians. Baselines 10, 20, 30 with
    // decodings 9, 8, 33 give round ratios 0.9, 0.4, 1.1 (median 0.9), but medians 9 and 20, so
    // 0.45.
    const Spread ratio = spreadOf(ratios(decoding, baseline));
    const Spread beforeRatio = spreadOf(ratios(throughDocument, baseline));
    std::printf("plain QJsonDocument parse (envelope + inner value): median %.1f ms (%.1f to %.1f) over %d runs\n",
                base.median, base.min, base.max, runs);
    std::printf("decoding into records, direct reader (envelope + NeighborProperty list): median %.1f ms (%.1f to %.1f)\n",
                decode.median, decode.min, decode.max);
    std::printf("decoding into records through a QJsonDocument (before): median %.1f ms (%.1f to %.1f)\n",
                before.median, before.min, before.max);
    std::printf("ratio of the medians %.2f (per run %.2f to %.2f, median %.2f); through a document %.2f (per run %.2f to %.2f)\n",
                decode.median / base.median, ratio.min, ratio.max, ratio.median, before.median / base.median,
                beforeRatio.min, beforeRatio.max);
    // The verdict rests on this ratio of medians, and a result equal to the budget is still within
    // it.
    const double result = decode.median / base.median;
    std::printf("budget %.2f (aim %.2f): %s\n", kBudget, kAim, result <= kBudget ? "within budget" : "OVER BUDGET");
    // With TZ unset, glibc checks /etc/localtime again at every local-time conversion (one per
    // date-time with an offset): that alone costs about 0.08 of the ratio here.
    std::printf("TZ %s\n", qEnvironmentVariableIsSet("TZ") ? qPrintable(QStringLiteral("is \"%1\"").arg(qEnvironmentVariable("TZ")))
                                                          : "is unset (see bench/README.md)");
    return 0;
}
