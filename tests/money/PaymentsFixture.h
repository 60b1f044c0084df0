/*
 * Builds the records a payments test needs and the surroundings it runs in: a scripted server, a
 * scene host, a recording address opener and a clock that stands still. Charges go into a month,
 * months into a statement, and the statement into the answer that the server gives to the screen.
 * setUpRun has to come before open, which scripts its reply on that server and hands the screen to
 * that host. The signed-in user and property live in the shared AppDataConfig instance, and open
 * does not fill them, so a test calls logInResident itself.
 */
#pragma once

// What the payments screen's tests share: a resident's session, statements and charges as the
// server sends them, and the screen opened against a scripted loopback server.

#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestEnvironment.h"

#include "money/PaymentsController.h"
#include "platform/AddressOpener.h"
#include "state/AppDataConfig.h"
#include "time/Clock.h"

#include <QtTest>

#include <memory>

namespace velmora::test {

// Tests spell out dates that follow from this instant, such as the period 2026-12-01 and the label
// "Dic-2026", so moving it to another month breaks them.
inline const QDateTime kPaymentsNow(QDate(2026, 12, 23), QTime(12, 0), Qt::UTC);

// The addresses the screen opened outside the app.
class RecordingAddressOpener : public AddressOpener {
public:
    RecordingAddressOpener() { install(this); }
    ~RecordingAddressOpener() override { install(nullptr); }
    bool Open(const QUrl& address) override
    {
        opened.append(address);
        return true;
    }
    QList<QUrl> opened;
};

// These ids travel in the requests: the finances test expects AssociationId "7".
inline void logInResident(const QStringList& roles = {})
{
    ProfileUserNeighbor user;
    user.Id = 42;
    user.Name = QStringLiteral("Lucía");
    AppDataConfig::Instance()->CurrentProfileUser = user;
    AssociationNeighbor association;
    association.Id = 7;
    NeighborProperty property;
    property.Id = 5;
    property.IsOwner = true;
    property.RolesUser = roles;
    property.Assocation = association;
    AppDataConfig::Instance()->CurrentProperty = property;
}

// Payment and PendingAmountPayment start equal, so nothing of the charge is paid yet.
inline PaymentUser aCharge(
    int id, const QString& status, int month = 11, int year = 2026, double owed = 1000, int conceptId = 1)
{
    PaymentUser c;
    c.Id = id;
    c.Name = QStringLiteral("Cuota %1").arg(id);
    c.Status = status;
    c.Payment = owed;
    c.PendingAmountPayment = owed;
    c.DayMonth = 10;
    c.MonthPay = month;
    c.YearPay = year;
    c.IdPaymentAssociation = conceptId;
    return c;
}

inline DetailPaymentsUser aMonth(int month, int year, const QList<PaymentUser>& charges, double amount)
{
    DetailPaymentsUser m;
    m.Month = month;
    m.Year = year;
    m.Payments = JsonList<PaymentUser>(charges);
    m.Payments.setPresent(true);
    m.Amount = amount;
    return m;
}

// The pending totals are taken as given and not summed from the months, so a test that needs them
// to agree passes matching figures.
inline PaymentData aStatement(const QList<DetailPaymentsUser>& months, double pending = 0, int pendingPays = 0)
{
    PaymentData data;
    data.PaymentsDetails = JsonList<DetailPaymentsUser>(months);
    data.PaymentsDetails.setPresent(true);
    data.PendingAmount = pending;
    data.PendingPays = pendingPays;
    return data;
}

inline QByteArray statementAnswer(const PaymentData& data)
{
    // The statement travels as JSON text inside a string field, not as a nested object.
    return envelope(
        QStringLiteral("Success"), {}, { { QStringLiteral("PaymentData"), QString::fromUtf8(json::toJson(data)) } });
}

// Base for the payments screen's test classes: a fresh run, manual time, a scripted server.
class PaymentsTestBase : public QObject {
    Q_OBJECT
protected:
    std::unique_ptr<LoopbackServer> server;
    std::unique_ptr<RecordingSceneHost> host;
    std::unique_ptr<RecordingAddressOpener> opener;

    void setUpRun()
    {
        freshRun();
        Clock::useManualTime(kPaymentsNow);
        server = std::make_unique<LoopbackServer>();
        host = std::make_unique<RecordingSceneHost>(QStringLiteral("Payments"));
        opener = std::make_unique<RecordingAddressOpener>();
        AppDataConfig::Instance()->UrlServer = server->baseUrl();
        AppDataConfig::Instance()->UrlWeb = QStringLiteral("https://web.test/");
    }
    void tearDownRun()
    {
        opener.reset();
        host.reset();
        server.reset();
        Clock::useSystemTime();
    }

    // The screen opened with that statement answered, once it shows.
    std::unique_ptr<PaymentsController> open(const PaymentData& data)
    {
        server->replyTo("GetAllDetailPayments", 200, statementAnswer(data));
        auto screen = std::make_unique<PaymentsController>();
        host->controller = screen.get();
        screen->Start();
        const int months = int(data.PaymentsDetails.size());
        // The request count matters for an empty statement, whose zero months could match before
        // anything was asked. A timeout only warns, and the screen is still returned for the
        // test's own checks to judge.
        if (!waitUntil([&] {
                return server->requestCount("GetAllDetailPayments") >= 1 && !screen->loader().shown()
                    && screen->statement().count() == months;
            }))
            qWarning("the statement did not show");
        return screen;
    }

    // Waits for one more answer of that endpoint to be handled.
    bool answered(PaymentsController& screen, const QByteArray& endpoint, int count)
    {
        return waitUntil([&] { return server->requestCount(endpoint) >= count && !screen.loader().shown(); });
    }
};

} // namespace velmora::test
