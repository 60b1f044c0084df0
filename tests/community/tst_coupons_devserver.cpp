// Coupons against the real stand-in server: a resident gets a coupon's code through the screen
// and sees it held; the server's own rules for codes (debtors refused, one code per user, the
// coupons that run out), shares that run out, and interests it keeps or refuses.

#include "DevServer.h"
#include "RecordingSceneHost.h"
#include "TestEnvironment.h"

#include "account/LoginController.h"
#include "account/LogoutController.h"
#include "community/CouponsController.h"
#include "state/AppDataConfig.h"
#include "tours/CommunityDemos.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;
using CouponsDemo = DemoAccess<CouponsController>;
using namespace velmora::test;

namespace {

// Runs the coupon screen and direct posts against one DevServer that lives for the whole class, so
// what a test spends stays spent for the tests after it. The first test goes through login, list,
// detail and code request on the screen; the others skip the screen and post to the endpoints
// through the helpers, reading the list again to see the effect. Before each test the app state
// and the scene host are renewed, but not the server's database. Tests that check exact counts
// therefore each rely on a coupon whose count no earlier test has touched.
const QString kResident = QStringLiteral("residente@velmora.test"); // id 1
const QString kTenant = QStringLiteral("inquilino@velmora.test"); // id 2, Casa Jacaranda: a debtor
const QString kAdmin = QStringLiteral("admin@velmora.test"); // id 3
const QString kNewcomer = QStringLiteral("nuevo@velmora.test"); // id 7, no property

// Matches the text shown in the row, so the index holds only for the list as currently filtered;
// look it up again after SelectType(). Gives -1 when the title is absent, which lets a wait poll
// for "row >= 0" while the list is still loading.
int rowOf(ListModel& list, const QString& title)
{
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)(QStringLiteral("Title")).text() == title)
            return row;
    }
    return -1;
}

} // namespace

// Qt Test runs the slots in declaration order. The screen test takes one pizza code,
// theCouponsRunOut needs both yoga coupons still free, and sharesRunOut needs the administrator's
// two coffee shares; a new test that spends any of these before them breaks their numbers.
class TestCouponsDevServer : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Declared after the temporary directory, so it is destroyed first and the database file's
    // folder outlives the server.
    std::unique_ptr<DevServer> server;
    std::unique_ptr<RecordingSceneHost> host;

    // The account that posts and the idUser in the form are separate arguments and must belong
    // together here. A failed post and an answer without a list both come back as an empty list,
    // so callers check the coupon they look up.
    QList<CouponTicket> coupons(const QString& as, const QString& userId)
    {
        const auto answer = postAs(*server, as, QStringLiteral("GetCoupons"),
            Fields { { QStringLiteral("idUser"), userId }, { QStringLiteral("AssociationId"), QStringLiteral("1") } });
        if (!answer)
            return {};
        return answer->Decode<JsonList<CouponTicket>>(QStringLiteral("listCoupon")).value_or(JsonList<CouponTicket>());
    }
    // Returns a copy of the first coupon with exactly this title, or nullopt, so the result stays
    // usable after a temporary list is gone.
    static std::optional<CouponTicket> titled(const QList<CouponTicket>& list, const QString& title)
    {
        for (const CouponTicket& c : list) {
            if (c.Title == title)
                return c;
        }
        return std::nullopt;
    }
    // Keeps the posting account apart from the idUser sent, which lets a test ask for a code in
    // another user's name.
    std::optional<ResponseAPI> codeFor(const QString& as, const QString& userId, int couponId)
    {
        return postAs(*server, as, QStringLiteral("GetCodeCoupon"),
            Fields { { QStringLiteral("idUser"), userId }, { QStringLiteral("CouponId"), QString::number(couponId) } });
    }

private slots:
    void initTestCase()
    {
        server = std::make_unique<DevServer>(dir.filePath(QStringLiteral("coupons.sqlite")));
        QVERIFY(server->start());
    }
    // Runs before every test and every data row. The server address is set after freshRun() and
    // before a test builds its controllers.
    void init()
    {
        freshRun();
        AppDataConfig::Instance()->UrlServer = server->apiUrl();
        host = std::make_unique<RecordingSceneHost>(QStringLiteral("Login"));
    }
    void cleanup() { host.reset(); }

    void aResidentGetsACouponsCode()
    {
        LoginController login;
        login.LoginUser(kResident, demoPassword());
        // Login finishes asynchronously; opening the Dashboard is the sign that the session is
        // ready for the coupons screen.
        WAIT_VERIFY(!host->opened.isEmpty() && host->opened.last() == QStringLiteral("Dashboard"));
        auto screen = std::make_unique<CouponsController>();
        host->controller = screen.get();
        screen->Start();
        WAIT_VERIFY(rowOf(screen->coupons(), QStringLiteral("Pizza 2x1")) >= 0);
        // The coffee's code is already held: "mine" shows it alone.
        screen->ui(QStringLiteral("tglAll")).setChecked(false);
        screen->ui(QStringLiteral("tglMine")).setChecked(true);
        screen->SelectType();
        QCOMPARE(screen->coupons().count(), 1);
        QCOMPARE(screen->coupons().item(0)(QStringLiteral("Title")).text(), QStringLiteral("Café de regalo"));

        screen->ui(QStringLiteral("tglAll")).setChecked(true);
        screen->SelectType();
        // The row is searched again because the filter has just changed from one coupon to the
        // full list.
        const int row = rowOf(screen->coupons(), QStringLiteral("Pizza 2x1"));
        // Keeps the number shown before the request; the later checks expect exactly one less,
        // both in the reloaded coupon and in the open detail.
        const QString before = screen->coupons().item(row)(QStringLiteral("Number")).text();
        // GetCodeHandled() takes no row: it works on the coupon opened here, so this call has to
        // come first.
        screen->ViewDetailAt(row);
        QVERIFY(screen->detail()(QStringLiteral("btnGetCode")).shown());
        screen->GetCodeHandled();
        WAIT_VERIFY(screen->detail()(QStringLiteral("pnlCode")).shown());
        const QString code = screen->detail()(QStringLiteral("Code")).text();
        QCOMPARE(code.size(), 6);
        // The reloaded list holds the code, one coupon fewer left.
        WAIT_VERIFY(!screen->loader().shown() && titled(CouponsDemo::coupons(*screen), QStringLiteral("Pizza 2x1"))
            && titled(CouponsDemo::coupons(*screen), QStringLiteral("Pizza 2x1"))->Code == code);
        const auto pizza = titled(CouponsDemo::coupons(*screen), QStringLiteral("Pizza 2x1"));
        QCOMPARE(pizza->StatusUser, CouponStatusUser::Used);
        QCOMPARE(pizza->ReamingCoupons, before.toInt() - 1);
        QCOMPARE(screen->detail()(QStringLiteral("Number")).text(), QString::number(before.toInt() - 1));
        // Asking again gives the same code.
        const auto again = codeFor(kResident, QStringLiteral("1"), pizza->Id);
        QVERIFY(again && again->IsSuccess());
        // The code is the answer's first entry. A missing entry becomes an empty string, which
        // cannot equal the six characters checked above.
        QCOMPARE(again->EntryAt(0).value_or(QString()), code);
        LogoutController::Instance()->LogOutSession();
    }

    // Each row gives the posting account, the idUser sent, and the expected answer type and
    // message. An empty message means the text is not compared.
    void whoMayGetACode_data()
    {
        QTest::addColumn<QString>("as");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        QTest::newRow("a debtor")
            << kTenant << "2"
            << "Warnning"
            << "En este momento no puedes usar cupones debido al estatus en los pagos de la propiedad";
        QTest::newRow("someone of no association") << kNewcomer << "7"
                                                   << "Error"
                                                   << "El cupón no existe";
        // The administrator is user 3 but sends idUser 1, the resident's, so the account and the
        // form disagree.
        QTest::newRow("in another's name") << kAdmin << "1"
                                           << "Error"
                                           << "";
    }
    void whoMayGetACode()
    {
        QFETCH(QString, as);
        QFETCH(QString, userId);
        QFETCH(QString, type);
        QFETCH(QString, message);
        // The id comes from the resident's own list, so the coupon does exist; when the newcomer
        // is told it does not, that is due to who asks and not to a wrong id.
        const auto pizza = titled(coupons(kResident, QStringLiteral("1")), QStringLiteral("Pizza 2x1"));
        QVERIFY(pizza);
        const auto answer = codeFor(as, userId, pizza->Id);
        QVERIFY(answer);
        QVERIFY2(answer->Type == type, qPrintable(answer->Message));
        if (!message.isEmpty())
            QCOMPARE(answer->Message, message);
        // A refusal must carry no entries at all, so no code can slip through beside the error.
        QVERIFY(answer->Data.isEmpty());
    }

    // Three different users are needed, since a user who asks twice gets the same code again. With
    // 2 left, the administrator takes it to 1, the resident to 0, and user 4 is refused.
    void theCouponsRunOut()
    {
        const auto yoga = titled(coupons(kAdmin, QStringLiteral("3")), QStringLiteral("Clase muestra de yoga"));
        QVERIFY(yoga);
        QCOMPARE(yoga->ReamingCoupons, 2);
        const int id = yoga->Id;
        QVERIFY(codeFor(kAdmin, QStringLiteral("3"), id)->IsSuccess());
        QVERIFY(codeFor(kResident, QStringLiteral("1"), id)->IsSuccess());
        verifyEnvelope(codeFor(QStringLiteral("secretaria@velmora.test"), QStringLiteral("4"), id),
            QStringLiteral("Warnning"), QStringLiteral("Ya no quedan cupones disponibles"));
        // Still 0 after the refusal: the third request must not push the count below zero.
        QCOMPARE(
            titled(coupons(kAdmin, QStringLiteral("3")), QStringLiteral("Clase muestra de yoga"))->ReamingCoupons, 0);
    }

    void sharesRunOut()
    {
        const auto coffee = titled(coupons(kAdmin, QStringLiteral("3")), QStringLiteral("Café de regalo"));
        QVERIFY(coffee);
        // The same fields are posted three times, so each post is a further share of one coupon by
        // one user.
        const Fields share { { QStringLiteral("idUser"), QStringLiteral("3") },
            { QStringLiteral("CouponId"), QString::number(coffee->Id) } };
        QCOMPARE(coffee->RemaingShare, 2);
        auto answer = postAs(*server, kAdmin, QStringLiteral("ShareCoupon"), share);
        QVERIFY(answer && answer->IsSuccess());
        // The first entry of the answer is the number of shares left: 2 becomes 1, then 0, and the
        // third post gets the warning.
        QCOMPARE(answer->EntryAt(0).value_or(QString()), QStringLiteral("1"));
        answer = postAs(*server, kAdmin, QStringLiteral("ShareCoupon"), share);
        QCOMPARE(answer->EntryAt(0).value_or(QString()), QStringLiteral("0"));
        verifyEnvelope(postAs(*server, kAdmin, QStringLiteral("ShareCoupon"), share), QStringLiteral("Warnning"),
            QStringLiteral("Ya no puedes compartir este cupón"));
        QCOMPARE(titled(coupons(kAdmin, QStringLiteral("3")), QStringLiteral("Café de regalo"))->RemaingShare, 0);
    }

    // The interest column holds JSON as text. Only a list of texts with a known gender is kept;
    // each refused row breaks one of these conditions.
    void interests_data()
    {
        QTest::addColumn<QString>("interest");
        QTest::addColumn<QString>("gender");
        QTest::addColumn<QString>("type");
        QTest::newRow("kept") << "[\"Salud\",\"Viajes\"]"
                              << "Hombre"
                              << "Success";
        // Valid JSON, but an object where a list is expected.
        QTest::newRow("not a list") << "{\"a\":1}"
                                    << "Mujer"
                                    << "Warnning";
        QTest::newRow("not texts") << "[1,2]"
                                   << "Mujer"
                                   << "Warnning";
        QTest::newRow("an unknown gender") << "[\"Salud\"]"
                                           << "Otro"
                                           << "Warnning";
        // Once C++ has read the escapes, this is a valid JSON list with a single text containing a
        // quote and an escaped double quote, so it is kept like any other interest.
        QTest::newRow("quotes stay text") << "[\"Sa'lud\\\"); DROP TABLE users; --\"]"
                                          << "Mujer"
                                          << "Success";
    }
    void interests()
    {
        QFETCH(QString, interest);
        QFETCH(QString, gender);
        QFETCH(QString, type);
        const auto answer = postAs(*server, kAdmin, QStringLiteral("SaveInterest"),
            Fields { { QStringLiteral("idUser"), QStringLiteral("3") }, { QStringLiteral("interest"), interest },
                { QStringLiteral("gender"), gender } });
        QVERIFY(answer);
        QCOMPARE(answer->Type, type);
        // coupons() also gives an empty list when the request fails, so this check covers both a
        // failed answer and lost data.
        QVERIFY(!coupons(kAdmin, QStringLiteral("3")).isEmpty()); // the users table is still there
    }
};

// Supplies main() and the application object. The .moc include below is needed because the
// Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestCouponsDevServer)
#include "tst_coupons_devserver.moc"
