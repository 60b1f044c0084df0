// The coupons screen against a scripted server: the list and its filter, the debtor gate, the
// detail and its code, sharing, the addresses handed to the device (directions in a
// comma-decimal locale, the dialer, the business's web page) and the interests, kept only once
// the server accepts them.

#include "AddressOpenerDouble.h"
#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestEnvironment.h"

#include "community/CouponsController.h"
#include "location/GPSController.h"
#include "platform/LocationService.h"
#include "platform/ShareService.h"
#include "state/AppDataConfig.h"
#include "state/Settings.h"
#include "time/Clock.h"
#include "tours/CommunityDemos.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace velmora;
using CouponsDemo = DemoAccess<CouponsController>;
using test::envelope;

namespace {

// Both go to logInAs() in init(). The user id comes back as the text "42" in the idUser field of
// the requests.
const int kMe = 42;
const int kProperty = 12;

// Takes the place of the share service for as long as it lives and removes itself when destroyed.
// A test declares it before the screen, so that the service outlives the screen using it.
class ShareDouble : public ShareService {
public:
    ShareDouble() { install(this); }
    ~ShareDouble() override { install(nullptr); }
    // Reports success before it returns, so a share ends within the call that started it. The
    // picture is ignored; only the text is kept for checking.
    void Share(const QString& text, const QImage&, Done done) override
    {
        texts.append(text);
        done(true, QString());
    }
    // Lands in the same list, so a test does not depend on which of the two ways of sharing the
    // controller picks.
    void ShareWhatsApp(const QString& text, const QImage& picture, Done done) override { Share(text, picture, done); }
    QStringList texts;
};

// A device that knows where it is at once.
class FixedLocation : public LocationService {
public:
    // Installed for its own lifetime, like ShareDouble. Start() and Stop() change only the status;
    // lastFix() gives the same position in either state.
    explicit FixedLocation(GeoFix fix)
        : m_fix(fix)
    {
        install(this);
    }
    ~FixedLocation() override { install(nullptr); }
    void Start() override { m_status = Status::Running; }
    void Stop() override { m_status = Status::Stopped; }
    Status status() const override { return m_status; }
    GeoFix lastFix() const override { return m_fix; }

private:
    GeoFix m_fix;
    Status m_status = Status::Stopped;
};

// Builds a coupon whose visible values follow from its id, so a mix-up between coupons shows. Id 3
// gives "Cupón 3", "Av. Patria 3" and 13 coupons left.
CouponTicket aCoupon(int id, const QString& statusUser = QString())
{
    CouponTicket c;
    c.Id = id;
    c.Title = QStringLiteral("Cupón %1").arg(id);
    c.Description = QStringLiteral("Oferta %1").arg(id);
    c.Place = QStringLiteral("Av. Patria %1").arg(id);
    // The spaces matter: the dialer test expects them encoded in the tel: address.
    c.Phone = QStringLiteral("33 3641 2200");
    c.StatusUser = statusUser;
    // Id 2 gives 12 and id 5 gives 15, the texts the tests expect under Number.
    c.ReamingCoupons = 10 + id;
    c.RemaingShare = 2;
    c.Web = QStringLiteral("https://negocio.example.mx/promo?a=1");
    c.Latitude = QStringLiteral("20.6868");
    c.Longuitude = QStringLiteral("-103.4180");
    // Only a Used coupon carries a code. A Delivered one has none, and the detail test relies on
    // that to expect the get-code button.
    if (statusUser == CouponStatusUser::Used)
        c.Code = QStringLiteral("AB12CD");
    return c;
}

// The list travels as JSON text inside a string field of the envelope, not as a nested array, so
// it is serialised here before envelope() wraps it.
QByteArray couponsAnswer(const QList<CouponTicket>& list)
{
    return envelope(QStringLiteral("Success"), QStringLiteral("ok"),
        { { QStringLiteral("listCoupon"), QString::fromUtf8(json::toJson(JsonList<CouponTicket>(list))) } });
}

// Reads the rows as shown, from top to bottom, so comparing the result checks the order as well as
// the content.
QStringList titles(ListModel& list)
{
    QStringList out;
    for (int row = 0; row < list.count(); ++row)
        out.append(list.item(row)(QStringLiteral("Title")).text());
    return out;
}

} // namespace

class TestCoupons : public QObject {
    Q_OBJECT

    std::unique_ptr<test::LoopbackServer> server;
    // Like the server and the opener, made anew by init() for each test, so recorded scenes,
    // requests and addresses start from nothing.
    std::unique_ptr<test::RecordingSceneHost> host;
    std::unique_ptr<test::RecordingAddressOpener> opener;
    QString mapsHost;

    // Scripts the answer before Start(), which sends the request. When it returns normally,
    // exactly one GetCoupons request has been made and answered, so a later reload is recognised
    // by a count of 2.
    std::unique_ptr<CouponsController> open(const QList<CouponTicket>& list)
    {
        server->replyTo("GetCoupons", 200, couponsAnswer(list));
        auto screen = std::make_unique<CouponsController>();
        host->controller = screen.get();
        screen->Start();
        // Both conditions are needed: the loader may be hidden before the request goes out, and
        // the server sees the request before the screen has handled the answer.
        test::waitUntil([&] { return server->requestsTo("GetCoupons").size() == 1 && !screen->loader().shown(); });
        return screen;
    }

    // Sets both toggles before the single SelectType() call, so the controller sees only the final
    // pair. Both may be off, a case theFilter() uses.
    void setFilter(CouponsController& screen, bool all, bool mine)
    {
        screen.ui(QStringLiteral("tglAll")).setChecked(all);
        screen.ui(QStringLiteral("tglMine")).setChecked(mine);
        screen.SelectType();
    }

private slots:
    void init()
    {
        test::freshRun();
        // A fixed time keeps results the same from run to run. cleanup() has to give the system
        // clock back.
        Clock::useManualTime(QDateTime(QDate(2026, 12, 23), QTime(15, 0)));
        server = std::make_unique<test::LoopbackServer>();
        host = std::make_unique<test::RecordingSceneHost>(QStringLiteral("Coupons"));
        opener = std::make_unique<test::RecordingAddressOpener>();
        AppDataConfig::Instance()->UrlServer = server->baseUrl();
        // Must come before the lines below, which write into the CurrentProperty it sets up.
        test::logInAs(kMe, kProperty, {});
        AssociationNeighbor association;
        // Comes back as the text "7" in the AssociationId field of the list request.
        association.Id = 7;
        AppDataConfig::Instance()->CurrentProperty->Assocation = association;
        // The settings outlive a single test, so the old host is remembered here and put back in
        // cleanup(). One test replaces it with a host that must be refused.
        mapsHost = Settings::current().mapsHost;
        Settings::current().mapsHost = QStringLiteral("maps.google.com");
    }
    // QtTest runs this after a failed test too, so the changed map host, locale and clock do not
    // leak into the next one.
    void cleanup()
    {
        Settings::current().mapsHost = mapsHost;
        QLocale::setDefault(QLocale::c());
        host.reset();
        opener.reset();
        server.reset();
        Clock::useSystemTime();
    }

    // Covers the two layers of the screen: the controller's own coupon list and the rows on
    // display. After an empty answer the first is empty while the second keeps what it had.
    void theListShowsEveryCouponAndKeepsItsItemsOnAnEmptyAnswer()
    {
        auto screen = open({ aCoupon(1), aCoupon(2, CouponStatusUser::Used) });
        const auto request = server->requestsTo("GetCoupons").first();
        QCOMPARE(request.field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(request.field(QStringLiteral("AssociationId")), QStringLiteral("7"));
        QCOMPARE(titles(screen->coupons()), QStringList({ "Cupón 1", "Cupón 2" }));
        QCOMPARE(screen->coupons().item(1)(QStringLiteral("Number")).text(), QStringLiteral("12"));
        QCOMPARE(screen->ui(QStringLiteral("lblTitle")).text(), QStringLiteral("CUPONES"));
        QCOMPARE(screen->currentSection(), QStringLiteral("List"));

        // Success without a listCoupon field, which must be taken as an empty list and not as an
        // error.
        server->replyTo("GetCoupons", 200, envelope(QStringLiteral("Success")));
        screen->RefreshScene();
        QVERIFY(
            test::waitUntil([&] { return server->requestsTo("GetCoupons").size() == 2 && !screen->loader().shown(); }));
        QVERIFY(CouponsDemo::coupons(*screen).isEmpty());
        QCOMPARE(titles(screen->coupons()), QStringList({ "Cupón 1", "Cupón 2" }));
    }

    // Does not use open(), which would script its own successful answer over the refusal.
    void aRefusedLoadSaysSo()
    {
        server->replyTo("GetCoupons", 200, envelope(QStringLiteral("Error"), QStringLiteral("Sin acceso")));
        CouponsController screen;
        host->controller = &screen;
        screen.Start();
        QVERIFY(test::waitUntil([&] { return screen.alert().shown(); }));
        QCOMPARE(screen.alert().Title, QStringLiteral("Datos de cupones"));
        QCOMPARE(screen.alert().Content, QStringLiteral("Sin acceso"));
        // Alerts of type 1 go with refusals and type 0 with success, as savingTheInterests()
        // checks side by side.
        QCOMPARE(screen.alert().Type, 1);
    }

    // A status at position i belongs to coupon i + 1. In mixed, "Used" is at position 1 and
    // "Delivered" at 2, so "mine" must show Cupón 2 and Cupón 3. An empty or unknown status does
    // not count as mine.
    void theFilter_data()
    {
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<bool>("all");
        QTest::addColumn<bool>("mine");
        QTest::addColumn<QStringList>("shown");
        const QStringList mixed { "", "Used", "Delivered", "Other" };
        QTest::newRow("all") << mixed << true << false << QStringList({ "Cupón 1", "Cupón 2", "Cupón 3", "Cupón 4" });
        QTest::newRow("mine: used and delivered") << mixed << false << true << QStringList({ "Cupón 2", "Cupón 3" });
        // Finding none of one's own empties the table, whereas "all" with no coupons leaves it
        // alone; see allWithNoCouponsLeavesTheTable().
        QTest::newRow("mine without any empties the table")
            << QStringList({ "", "Other" }) << false << true << QStringList();
        // The expected rows are those left by the "mine" filter that theFilter() applies first.
        QTest::newRow("neither leaves the table") << mixed << false << false << QStringList({ "Cupón 2", "Cupón 3" });
    }
    void theFilter()
    {
        QFETCH(QStringList, statuses);
        QFETCH(bool, all);
        QFETCH(bool, mine);
        QFETCH(QStringList, shown);
        QList<CouponTicket> list;
        for (int i = 0; i < statuses.size(); ++i)
            list.append(aCoupon(i + 1, statuses.at(i)));
        auto screen = open(list);
        setFilter(*screen, false, true); // first "mine", so that "neither" shows it is left alone
        setFilter(*screen, all, mine);
        QCOMPARE(titles(screen->coupons()), shown);
    }

    void allWithNoCouponsLeavesTheTable()
    {
        auto screen = open({ aCoupon(1) });
        // Empties only the controller's list; the table still shows the row loaded by open().
        CouponsDemo::coupons(*screen).clear();
        setFilter(*screen, true, false);
        QCOMPARE(titles(screen->coupons()), QStringList({ "Cupón 1" }));
    }

    // The block acts before the detail opens: no coupon becomes current, so asking for a code
    // afterwards has nothing to work on and must send no request.
    void aDebtorCannotOpenACoupon()
    {
        AppDataConfig::Instance()->CurrentProperty->FinancialStatus = QStringLiteral("Debtor");
        auto screen = open({ aCoupon(1) });
        screen->ViewDetailAt(0);
        QCOMPARE(screen->currentSection(), QStringLiteral("List"));
        QVERIFY(!screen->currentCoupon);
        QCOMPARE(screen->alert().Title, QStringLiteral("Cupones"));
        QCOMPARE(screen->alert().Content,
            QStringLiteral("En este momento no puedes usar cupones debido al estatus en los pagos de la propiedad"));
        QCOMPARE(screen->alert().Type, 1);
        screen->GetCodeHandled();
        // Gives pending events a turn, so that a request queued by the call above has a chance to
        // go out before the check.
        QTest::qWait(0);
        QVERIFY(server->requestsTo("GetCodeCoupon").isEmpty());
    }

    // Two rules vary here. The code panel appears only for a Used coupon, and the number of shares
    // is written only when it is above zero: 2 gives "2", while 0 and -1 give an empty text.
    void theDetail_data()
    {
        QTest::addColumn<QString>("statusUser");
        QTest::addColumn<int>("shares");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("codeShown");
        QTest::addColumn<QString>("sharesText");
        QTest::newRow("held code") << "Used" << 2 << "AB12CD" << true << "2";
        QTest::newRow("not obtained") << "" << 1 << "" << false << "1";
        QTest::newRow("delivered shows the get-code button") << "Delivered" << 3 << "" << false << "3";
        QTest::newRow("no shares left") << "Used" << 0 << "AB12CD" << true << "";
        QTest::newRow("negative shares") << "" << -1 << "" << false << "";
    }
    void theDetail()
    {
        QFETCH(QString, statusUser);
        QFETCH(int, shares);
        QFETCH(QString, code);
        QFETCH(bool, codeShown);
        QFETCH(QString, sharesText);
        CouponTicket coupon = aCoupon(3, statusUser);
        coupon.RemaingShare = shares;
        auto screen = open({ coupon });
        screen->ViewDetailAt(0);
        QCOMPARE(screen->currentSection(), QStringLiteral("Detail"));
        QCOMPARE(screen->ui(QStringLiteral("lblTitle")).text(), QStringLiteral("Cupón 3"));
        ViewState& d = screen->detail();
        QCOMPARE(d(QStringLiteral("Address")).text(), QStringLiteral("Av. Patria 3"));
        QCOMPARE(d(QStringLiteral("Number")).text(), QStringLiteral("13"));
        QCOMPARE(d(QStringLiteral("Code")).text(), code);
        // The code panel and the get-code button exclude each other: whichever the status, one is
        // shown and the other is not.
        QCOMPARE(d(QStringLiteral("pnlCode")).shown(), codeShown);
        QCOMPARE(d(QStringLiteral("btnGetCode")).shown(), !codeShown);
        QCOMPARE(d(QStringLiteral("RemainingShare")).text(), sharesText);
        // With no shares left the text is also made fully transparent, so this looks at alpha and
        // not at shown().
        QCOMPARE(d(QStringLiteral("RemainingShare")).alpha(), sharesText.isEmpty() ? 0.0 : 1.0);
        // The first Return() closes the detail and forgets the coupon; the second, from the list,
        // leaves the scene for the Dashboard.
        screen->Return();
        QCOMPARE(screen->currentSection(), QStringLiteral("List"));
        QVERIFY(!screen->currentCoupon);
        screen->Return();
        QCOMPARE(host->opened.last(), QStringLiteral("Dashboard"));
    }

    // Taking a code starts two requests in a row, GetCodeCoupon and then a reload of the list.
    // Both answers are scripted before GetCodeHandled(), so the reload already finds the changed
    // coupon.
    void aCodeIsShownAndTheListReloaded()
    {
        auto screen = open({ aCoupon(5) });
        screen->ViewDetailAt(0);
        // The field has an arbitrary name, so the test passes only if the controller finds the
        // code without relying on a certain key.
        server->replyTo("GetCodeCoupon", 200,
            envelope(QStringLiteral("Success"), QString(), { { QStringLiteral("anything"), QStringLiteral("ZX98") } }));
        CouponTicket taken = aCoupon(5, CouponStatusUser::Used);
        taken.Code = QStringLiteral("ZX98");
        // Coupon 5 starts with 10 + 5 = 15 left, so the reloaded one has 14.
        taken.ReamingCoupons = aCoupon(5).ReamingCoupons - 1;
        server->replyTo("GetCoupons", 200, couponsAnswer({ taken }));
        QCOMPARE(screen->detail()(QStringLiteral("Number")).text(), QStringLiteral("15"));
        screen->GetCodeHandled();
        // The first GetCoupons request came from open(); the second is the reload that follows the
        // code.
        QVERIFY(
            test::waitUntil([&] { return server->requestsTo("GetCoupons").size() == 2 && !screen->loader().shown(); }));
        const auto request = server->requestsTo("GetCodeCoupon").first();
        QCOMPARE(request.field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(request.field(QStringLiteral("CouponId")), QStringLiteral("5"));
        QCOMPARE(screen->detail()(QStringLiteral("Code")).text(), QStringLiteral("ZX98"));
        QVERIFY(screen->detail()(QStringLiteral("pnlCode")).shown());
        QVERIFY(!screen->detail()(QStringLiteral("btnGetCode")).shown());
        QCOMPARE(CouponsDemo::coupons(*screen).first().StatusUser, CouponStatusUser::Used);
        // The open detail shows the server's count after the code was taken.
        QCOMPARE(screen->detail()(QStringLiteral("Number")).text(), QStringLiteral("14"));
        // The reload must also reach the open coupon, not just the list, and it must not close the
        // detail.
        QCOMPARE(screen->currentCoupon->ReamingCoupons, 14);
        QCOMPARE(screen->currentSection(), QStringLiteral("Detail"));
    }

    void aRefusedCodeChangesNothing()
    {
        auto screen = open({ aCoupon(5) });
        screen->ViewDetailAt(0);
        // "Warnning" must be handled as a refusal just like "Error": its text goes to the alert
        // and no code appears.
        server->replyTo("GetCodeCoupon", 200,
            envelope(QStringLiteral("Warnning"), QStringLiteral("Ya no quedan cupones disponibles")));
        screen->GetCodeHandled();
        QVERIFY(test::waitUntil([&] { return screen->alert().shown(); }));
        QCOMPARE(screen->alert().Title, QStringLiteral("Datos de cupones"));
        QCOMPARE(screen->alert().Content, QStringLiteral("Ya no quedan cupones disponibles"));
        QVERIFY(!screen->detail()(QStringLiteral("pnlCode")).shown());
        // Still only the request made by open(): a refused code does not reload the list.
        QCOMPARE(server->requestsTo("GetCoupons").size(), 1);
    }

    // ShareText() is checked alone first: title, "Código:" with the code, and description, joined
    // by single spaces. The rest follows a share from the button through the server to the share
    // service.
    void theShareTextAndTheCount()
    {
        QCOMPARE(CouponsController::ShareText([] {
            CouponTicket c;
            c.Title = QStringLiteral("Pizza 2x1");
            c.Code = QStringLiteral("AB12");
            c.Description = QStringLiteral("Solo martes");
            return c;
        }()),
            QStringLiteral("Pizza 2x1 Código: AB12 Solo martes"));
        // Declared before the screen, so it is already installed when the share starts and is
        // removed only after the screen is gone.
        ShareDouble share;
        auto screen = open({ aCoupon(4, CouponStatusUser::Used) });
        screen->ViewDetailAt(0);
        // The server sends the number of shares left as text. It replaces the 2 that aCoupon()
        // sets.
        server->replyTo("ShareCoupon", 200,
            envelope(
                QStringLiteral("Success"), QString(), { { QStringLiteral("RemaingShare"), QStringLiteral("0") } }));
        screen->DetailButton(QStringLiteral("btnShare"));
        // Zero shares are shown as an empty text, so an empty field means that the server's answer
        // has arrived.
        QVERIFY(test::waitUntil([&] { return screen->detail()(QStringLiteral("RemainingShare")).text().isEmpty(); }));
        QVERIFY(!screen->loader().shown());
        QCOMPARE(server->requestsTo("ShareCoupon").first().field(QStringLiteral("CouponId")), QStringLiteral("4"));
        // Waited for on its own, because the new count on the screen does not prove that the text
        // has been handed over.
        QVERIFY(test::waitUntil([&] { return share.texts.size() == 1; }));
        QCOMPARE(share.texts.first(), QStringLiteral("Cupón 4 Código: AB12CD Oferta 4"));
        // The number must change both in the open coupon and in the controller's list; otherwise
        // opening the coupon again would bring back the old 2.
        QCOMPARE(screen->currentCoupon->RemaingShare, 0);
        QCOMPARE(CouponsDemo::coupons(*screen).first().RemaingShare, 0);
    }

    // A German locale writes 20.6789 as "20,6789", which would break the comma-separated pair of
    // coordinates. The address must keep the decimal point whatever the default locale is.
    void directionsInACommaDecimalLocale()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // The fix takes the longitude first, while the address puts the latitude first:
        // origin=20.6789,-103.41234.
        FixedLocation device({ -103.41234, 20.6789, true });
        CouponTicket coupon = aCoupon(1);
        coupon.Latitude = QStringLiteral("20.6868");
        // The tail must stay inside the destination value. Encoded as %20%26x%3D1, it cannot start
        // a parameter of its own.
        coupon.Longuitude = QStringLiteral("-103.4180 &x=1");
        auto screen = open({ coupon });
        screen->ViewDetailAt(0);
        screen->DetailButton(QStringLiteral("btnGPS"));
        QVERIFY(test::waitUntil([&] { return opener->opened.size() == 1; }));
        // Compared in encoded form, since a decoded text could hide whether the space, & and =
        // were escaped.
        QCOMPARE(opener->opened.first().toEncoded(),
            QByteArray("https://maps.google.com/maps/dir/?api=1&origin=20.6789,-103.41234"
                       "&destination=20.6868,-103.4180%20%26x%3D1"));
    }

    // Each row spoils a single value and leaves the other two good, so a refusal can be traced to
    // it. The last host carries a path and a query mark where only a host name is accepted.
    void directionsNeedBothCoordinatesAndAPlainHost_data()
    {
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<QString>("host");
        QTest::newRow("no longitude") << "20.6868"
                                      << ""
                                      << "maps.google.com";
        QTest::newRow("no latitude") << ""
                                     << "-103.4180"
                                     << "maps.google.com";
        QTest::newRow("a host with a path") << "20.6868"
                                            << "-103.4180"
                                            << "evil.example/x?";
    }
    void directionsNeedBothCoordinatesAndAPlainHost()
    {
        QFETCH(QString, latitude);
        QFETCH(QString, longitude);
        QFETCH(QString, host);
        Settings::current().mapsHost = host;
        CouponTicket coupon = aCoupon(1);
        coupon.Latitude = latitude;
        coupon.Longuitude = longitude;
        auto screen = open({ coupon });
        screen->ViewDetailAt(0);
        screen->DetailButton(QStringLiteral("btnGPS"));
        // No location double is installed here, so the test sends a position itself, longitude
        // first. If the screen were waiting for one, this would let it go on and open an address,
        // which gives the empty check below its meaning.
        emit GPSController::Instance()->onUserGPSHandle(-103.4, 20.6);
        QVERIFY(test::waitUntil([] { return !GPSController::Instance()->busy(); }));
        QVERIFY(opener->opened.isEmpty());
    }

    // An empty expected address means that nothing may be opened. Of the web addresses only http
    // and https are passed on; other schemes are dropped without reaching the device.
    void theDialerAndTheWebPage_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("web");
        QTest::addColumn<QByteArray>("opened");
        // Uses the phone from aCoupon(), whose two spaces become %20; the web address plays no
        // part, so it is left empty.
        QTest::newRow("call") << "btnCall"
                              << "" << QByteArray("tel:33%203641%202200");
        QTest::newRow("https page") << "btnWeb"
                                    << "https://negocio.example.mx/promo?a=1"
                                    << QByteArray("https://negocio.example.mx/promo?a=1");
        QTest::newRow("http page") << "btnWeb"
                                   << "http://negocio.example.mx" << QByteArray("http://negocio.example.mx");
        QTest::newRow("no page") << "btnWeb"
                                 << "" << QByteArray();
        QTest::newRow("script is refused") << "btnWeb"
                                           << "javascript:alert(1)" << QByteArray();
        QTest::newRow("a file is refused") << "btnWeb"
                                           << "file:///etc/passwd" << QByteArray();
        QTest::newRow("an app scheme is refused") << "btnWeb"
                                                  << "intent://x#Intent;end" << QByteArray();
    }
    void theDialerAndTheWebPage()
    {
        QFETCH(QString, button);
        QFETCH(QString, web);
        QFETCH(QByteArray, opened);
        CouponTicket coupon = aCoupon(1);
        coupon.Web = web;
        auto screen = open({ coupon });
        screen->ViewDetailAt(0);
        screen->DetailButton(button);
        // Checked without waiting: unlike directions, which need a position first, these buttons
        // act before DetailButton() returns.
        if (opened.isEmpty()) {
            QVERIFY(opener->opened.isEmpty());
        } else {
            QCOMPARE(opener->opened.size(), 1);
            QCOMPARE(opener->opened.first().toEncoded(), opened);
        }
    }

    void theInterestsFormShowsTheProfile()
    {
        // A reference to the shared profile, so the changes below are what the screen reads when
        // the form opens.
        auto& profile = AppDataConfig::Instance()->CurrentProfileUser;
        profile->Interest = JsonList<QString>({ QStringLiteral("Salud"), QStringLiteral("Viajes") });
        profile->Gender = QString();
        auto screen = open({});
        // Switched on beforehand, so the check below can tell "left alone" from "switched off".
        screen->ui(QStringLiteral("tglGender")).setChecked(true);
        screen->ViewInterest();
        QCOMPARE(screen->currentSection(), QStringLiteral("Interest"));
        QCOMPARE(screen->ui(QStringLiteral("lblTitle")).text(), QStringLiteral("MIS INTERESES"));
        QStringList on;
        for (int row = 0; row < screen->interests().count(); ++row) {
            if (screen->interests().item(row)(QStringLiteral("Toggle")).checked())
                on.append(screen->interests().item(row)(QStringLiteral("Label")).text());
        }
        // The labels are gathered in the order of the form's rows, not in the order stored in the
        // profile.
        QCOMPARE(on, QStringList({ "Salud", "Viajes" }));
        QVERIFY(screen->ui(QStringLiteral("tglGender")).checked()); // no gender: left as it was
        // "Mujer" stands for the switch being off and "Hombre" for on. Opening the form again
        // reads the profile afresh.
        profile->Gender = QStringLiteral("Mujer");
        screen->ViewInterest();
        QVERIFY(!screen->ui(QStringLiteral("tglGender")).checked());
        screen->Return();
        QCOMPARE(screen->currentSection(), QStringLiteral("List"));
    }

    void savingTheInterests_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("kept");
        QTest::newRow("accepted") << "Success" << true;
        QTest::newRow("refused") << "Error" << false;
    }
    // Starts from a profile with "Salud" and "Mujer" and changes both on the form, so the last
    // checks can tell the old values from the new.
    void savingTheInterests()
    {
        QFETCH(QString, type);
        QFETCH(bool, kept);
        auto& profile = AppDataConfig::Instance()->CurrentProfileUser;
        profile->Interest = JsonList<QString>({ QStringLiteral("Salud") });
        profile->Gender = QStringLiteral("Mujer");
        auto screen = open({});
        screen->ViewInterest();
        for (int row = 0; row < screen->interests().count(); ++row) {
            ViewState& item = screen->interests().item(row);
            const QString label = item(QStringLiteral("Label")).text();
            // Sets every row, not only the two wanted ones, so that the "Salud" switched on from
            // the profile is switched off again.
            item(QStringLiteral("Toggle"))
                .setChecked(label == QStringLiteral("Tecnología") || label == QLatin1String("Restaurantes"));
        }
        screen->ui(QStringLiteral("tglGender")).setChecked(true);
        // The text is the same in both rows. On success the alert must show the screen's own
        // message and ignore this one.
        server->replyTo("SaveInterest", 200, envelope(type, QStringLiteral("No se pudo guardar")));
        screen->SaveInterestHandled();
        QVERIFY(test::waitUntil([&] { return screen->alert().shown(); }));
        const auto request = server->requestsTo("SaveInterest").first();
        QCOMPARE(request.field(QStringLiteral("idUser")), QStringLiteral("42"));
        // The interests are sent as JSON text in one form field, in the order of the form's rows.
        QCOMPARE(QJsonDocument::fromJson(request.field(QStringLiteral("interest")).toUtf8()).array(),
            QJsonArray({ "Restaurantes", "Tecnología" }));
        QCOMPARE(request.field(QStringLiteral("gender")), QStringLiteral("Hombre"));
        QCOMPARE(screen->alert().Title, QStringLiteral("Intereses"));
        QCOMPARE(screen->alert().Content,
            kept ? QStringLiteral("Se han guardado tus intereses") : QStringLiteral("No se pudo guardar"));
        QCOMPARE(screen->alert().Type, kept ? 0 : 1);
        // On a refusal the profile must still hold the old interests and gender, although the form
        // shows the new choice.
        QCOMPARE(QStringList(profile->Interest),
            kept ? QStringList({ "Restaurantes", "Tecnología" }) : QStringList({ "Salud" }));
        QCOMPARE(profile->Gender, kept ? QStringLiteral("Hombre") : QStringLiteral("Mujer"));
    }
};

QTEST_MAIN(TestCoupons)
#include "tst_coupons.moc"
