// What the dashboard asks of the stand-in server: the activity counters and their seen counts,
// the user's properties, the profile picture (upload and the pictures under /media/) and the
// profile access code. Everything goes over the wire, most of it through the client itself.

#include "DevServer.h"

#include "net/Form.h"
#include "records/Neighbor.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// These accounts come from the server's own demo data: the tests log in to them with
// demoPassword() and create none. The messages further down are compared to the letter, so a
// reworded answer on the server has to be repeated here.
const QString kResident = QStringLiteral("residente@velmora.test");
const QString kTenant = QStringLiteral("inquilino@velmora.test");
const QString kAdmin = QStringLiteral("admin@velmora.test");
const QString kSecretary = QStringLiteral("secretaria@velmora.test");
const QString kTreasurer = QStringLiteral("tesorero@velmora.test");
const QString kNewcomer = QStringLiteral("nuevo@velmora.test");
const QString kNotYours = QStringLiteral("La propiedad no pertenece al usuario");
const QString kNotThatUser = QStringLiteral("El token de autorización no corresponde al usuario");
const QString kTokenRefused = QStringLiteral("Token de autorización no válido");
const QString kBadPicture = QStringLiteral("La imagen no es válida");
const QString kDbFile = QStringLiteral("dash.sqlite");
// Exactly six characters from an alphabet of 31: the digits 2 to 9 and the capitals without I, L
// and O. The anchors matter, because match() would otherwise accept a valid run of six inside a
// longer text.
const QRegularExpression kCodeForm(QStringLiteral("^[23456789ABCDEFGHJKMNPQRSTUVWXYZ]{6}$"));

// Encodes into memory through a QBuffer, so what is uploaded can later be compared byte for byte
// with what the server hands back.
QByteArray pngOf(const QImage& image)
{
    // The buffer only points at this array and must not outlive it. Being declared second, it is
    // destroyed first.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A small picture of our own, different for every seed.
QByteArray makePng(int seed, QSize size = QSize(48, 32))
{
    QImage image(size, QImage::Format_ARGB32);
    // The hue steps by 47 degrees per seed: seed 1 gives 47, seed 2 gives 94, seed 6 gives 282. As
    // 47 and 360 share no factor, a hue comes back only after 360 seeds.
    image.fill(QColor::fromHsv((seed * 47) % 360, 160, 220));
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 180));
    // Half the picture's size, so 24 x 16 in the default 48 x 32. In a picture only 2 pixels high
    // the ellipse starts below the edge and is clipped away, which leaves the plain fill.
    p.drawEllipse(QRect(QPoint(4, 4), size / 2));
    // The painter has to let go of the image before it is encoded, hence the explicit end() rather
    // than waiting for the destructor.
    p.end();
    return pngOf(image);
}

// The demo totals of Casa Olivo.
DashboardProperty olivoTotals()
{
    // Only the totals are set. The seen counts keep the record's defaults, so comparing with this
    // record also asserts that nothing has been seen yet.
    DashboardProperty d;
    d.TotPayments = 2;
    d.TotFinances = 0;
    d.TotNotices = 3;
    d.TotCommunity = 1;
    d.TotDocuments = 2;
    d.TotTickets = 1;
    d.TotVigilant = 1;
    d.TotAccess = 4;
    d.TotVoting = 1;
    d.Totsos = 0;
    d.TotComments = 2;
    return d;
}

// The record's JSON without its LastUpdate, to compare two records.
QByteArray countsOf(DashboardProperty d)
{
    // The record was passed by value, so blanking the time here leaves the caller's copy intact
    // for its own checks on LastUpdate.
    d.LastUpdate = QDateTime();
    return json::toJson(d);
}

// A lower bound for times that arrive in whole seconds. Something stamped at 10:00:05.700 is sent
// as 10:00:05, which would seem older than a start taken at 10:00:05.600. With the start cut to
// 10:00:05.000 the comparison holds.
QDateTime wholeSecondsUtc()
{
    // Read once: the milliseconds taken off must belong to the same instant they are taken from.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return now.addMSecs(-now.time().msec());
}

} // namespace

// Runs one server process over a temporary database for the whole suite, so the state one test
// leaves is what the next one finds. The helpers build on each other: login() gives the profile,
// the profile gives the id, and the id goes into every form, while property ids are looked up by
// the home's name. Tests that change data mostly keep to an account or home of their own, and
// those that expect a refusal read the state before and after. The restart test has to stay at the
// end, because it replaces the running server and finally resets its data.
class DevServerDashboardTest : public QObject {
    Q_OBJECT

private:
    // Holds the database and, beside it, the media folder. It is declared before m_server, so the
    // server object goes first and the folder is removed after it.
    QTemporaryDir m_dir;
    // Created in initTestCase(). The helpers dereference it without a check, so none of them may
    // run before that.
    std::unique_ptr<DevServer> m_server;
    // Ids by account name, filled by idOf(). They belong to one run of the server, which is why
    // the restart test clears them after every start.
    QHash<QString, int> m_ids;

    // Starts with a client that is given no token, since this is the call that identifies the
    // user. A refusal still comes back as an answer; nullopt means there was none.
    std::optional<ResponseAPI> login(const QString& user)
    {
        freshClient(*m_server);
        Form f;
        f.AddField(QStringLiteral("user"), user);
        f.AddField(QStringLiteral("password"), demoPassword());
        return clientPost(QStringLiteral("LoginUser"), f);
    }

    // Logs in anew on every call and keeps nothing, so the picture and access code it returns are
    // what the server holds at that moment. Tests rely on this for their before and after
    // readings.
    std::optional<ProfileUserNeighbor> profileOf(const QString& user)
    {
        const auto answer = login(user);
        return answer ? answer->Decode<ProfileUserNeighbor>(QStringLiteral("Profile")) : std::nullopt;
    }

    // The first request for a user costs a login, which also replaces the client in use. Callers
    // pass idOf() as an argument, so the login is over before postAs() sends the actual call.
    int idOf(const QString& user)
    {
        // Asks whether the key is there, not whether the id is good: a failed login is remembered
        // as -1 and not tried again until the map is cleared.
        if (!m_ids.contains(user)) {
            const auto profile = profileOf(user);
            m_ids.insert(user, profile ? profile->Id : -1);
        }
        return m_ids.value(user);
    }

    // A call through the client with the token of `tokenUser` (empty: none).
    std::optional<ResponseAPI> call(const QString& endpoint, const QString& tokenUser, const Form& form)
    {
        return postAs(*m_server, tokenUser, endpoint, form);
    }
    // The same call for a plain list of fields. Tests that attach a file or build their form step
    // by step use the Form overload.
    std::optional<ResponseAPI> call(const QString& endpoint, const QString& tokenUser, const Fields& fields)
    {
        return postAs(*m_server, tokenUser, endpoint, fields);
    }

    // Asks with the user's own token and with 0 as the selected property. The order of the answer
    // is kept.
    QList<NeighborProperty> propertiesOf(const QString& user)
    {
        const auto answer = call(QStringLiteral("GetPropertiesNeighborByUser"), user,
            Fields { { QStringLiteral("idUser"), QString::number(idOf(user)) },
                { QStringLiteral("idProperty"), QStringLiteral("0") } });
        // A refused call and a user without homes both end as an empty list. A test that has to
        // tell them apart calls the endpoint itself, as propertiesOfAUser() does.
        if (!answer || !answer->IsSuccess())
            return {};
        return answer->Decode<JsonList<NeighborProperty>>(QStringLiteral("Properties"))
            .value_or(JsonList<NeighborProperty>());
    }

    // Ids are never written into the tests; a home is found by its name among those of the given
    // user. For the tenant's house this means asking as the tenant, even when the id is then used
    // by somebody else.
    int propertyOf(const QString& user, const QString& alias)
    {
        for (const NeighborProperty& p : propertiesOf(user)) {
            if (p.Name == alias)
                return p.Id;
        }
        // No home of that name, or no list at all. The tests that go on to change counters check
        // for an id above 0 first, so that a missing home fails there and not in a later
        // comparison.
        return -1;
    }

    // Returns the whole envelope, for dashboard() to unpack. The property travels as idPropertyId
    // here, whereas the access code call names it PropertyId and the property list idProperty.
    std::optional<ResponseAPI> getDashboard(const QString& user, int propertyId)
    {
        return call(QStringLiteral("GetDashboardPropertyNeighbor"), user,
            Fields { { QStringLiteral("idUser"), QString::number(idOf(user)) },
                { QStringLiteral("idPropertyId"), QString::number(propertyId) } });
    }

    // One optional covers every failure: no answer, a refusal, an answer without data or a record
    // that can't be read. Each caller therefore checks it before using the counters.
    std::optional<DashboardProperty> dashboard(const QString& user, int propertyId)
    {
        const auto answer = getDashboard(user, propertyId);
        if (!answer || !answer->IsSuccess() || answer->Data.isEmpty())
            return std::nullopt;
        // Read by position, as the client does.
        return json::fromJson<DashboardProperty>(answer->EntryAt(0).value_or(QString()));
    }

    // Takes the record as text, not as a DashboardProperty, so that the same helper can send
    // broken JSON and partial records.
    std::optional<ResponseAPI> updateDashboard(const QString& user, int propertyId, const QString& text)
    {
        return call(QStringLiteral("UpdateDashboardPropertyNeighbor"), user,
            Fields { { QStringLiteral("idUser"), QString::number(idOf(user)) },
                { QStringLiteral("idPropertyId"), QString::number(propertyId) },
                { QStringLiteral("dashboard"), text } });
    }

    // Two kinds of nothing are kept apart: nullopt leaves the file part out of the form, while an
    // empty array sends a part with no bytes in it. The server answers them with different
    // messages.
    std::optional<ResponseAPI> upload(const QString& user, const std::optional<QByteArray>& picture)
    {
        Form f;
        f.AddField(QStringLiteral("UserId"), QString::number(idOf(user)));
        // The name and type claim a PNG whatever the bytes are. A JPEG or plain text sent this way
        // can only be refused for its content.
        if (picture)
            f.AddBinaryData(QStringLiteral("profile"), *picture, QStringLiteral("profile.png"), "image/png");
        // Below 1 MiB, or without a file, the upload takes the client's normal path. Among the
        // test pictures only the one of more than 5 MB goes the other way.
        if (!picture || picture->size() < 1024 * 1024)
            return call(QStringLiteral("UploadImageUser"), user, f);
        // Megabytes go out in many small writes, each waiting for the client's polling wait; the
        // same body and header by the plain HTTP helper take milliseconds.
        const Form::Encoded encoded = f.encode();
        // The plain helper knows nothing of the client's session, so the header is put together by
        // hand from the user's token.
        const QByteArray token = "Basic " + tokenFor(user, demoPassword(), clientKey()).toLatin1();
        return httpPost(QUrl(m_server->apiUrl() + QStringLiteral("UploadImageUser")), encoded.body, encoded.contentType,
            { { "Authorization", token } })
            .envelope();
    }

    // Passes the property on unchecked, because 0 is a valid choice here and stands for no
    // selection.
    std::optional<ResponseAPI> accessCode(const QString& user, int propertyId)
    {
        return call(QStringLiteral("GetAccessCodeProfile"), user,
            Fields { { QStringLiteral("idUser"), QString::number(idOf(user)) },
                { QStringLiteral("PropertyId"), QString::number(propertyId) } });
    }

    // Built on each call, because a restart moves the server to another port. An address kept from
    // before the restart no longer starts with this base.
    QString mediaBase() const { return QStringLiteral("http://127.0.0.1:%1/media/").arg(m_server->port()); }

private slots:
    // Qt Test runs this once before the other slots, and a failed check here keeps them from
    // running. That is why the setup is verified step by step.
    void initTestCase()
    {
        // A missing server binary counts as a failure, not as a reason to skip, so a badly
        // configured build can't pass unnoticed.
        QVERIFY2(!DevServer::program().isEmpty(), "VELMORA_DEVSERVER names the server binary");
        QVERIFY(m_dir.isValid());
        m_server = std::make_unique<DevServer>(m_dir.filePath(kDbFile));
        QVERIFY(m_server->start({ QStringLiteral("--quiet") }));
    }

    // Lets go of the server while its folder still exists. The folder is removed later, together
    // with the test object.
    void cleanupTestCase() { m_server.reset(); }

    // ---- dashboard counters ---------------------------------------------------------------

    void seenCountRoundTrip()
    {
        // This test needs Casa Olivo untouched. It runs first among the dashboard tests, and later
        // calls on this home's counters are ones the server has to refuse.
        const int olivo = propertyOf(kResident, QStringLiteral("Casa Olivo"));
        QVERIFY(olivo > 0);
        const QDateTime before = wholeSecondsUtc();
        const auto first = dashboard(kResident, olivo);
        QVERIFY(first);
        QCOMPARE(countsOf(*first), countsOf(olivoTotals())); // the demo totals, nothing seen yet
        QVERIFY(first->LastUpdate.isValid());

        // The notices screen opens: Notices := TotNotices, the record goes back whole. The totals
        // it carries are not the server's business to take.
        DashboardProperty sent = *first;
        // With the demo data this raises Notices from 0 to 3, the value expected when the record
        // is read again.
        sent.Notices = sent.TotNotices;
        // The real total is 2. If the server took totals from the client, the comparison below
        // would find 40 in TotComments.
        sent.TotComments = 40;
        const auto updated = updateDashboard(kResident, olivo, QString::fromUtf8(json::toJson(sent)));
        QVERIFY(updated);
        QCOMPARE(updated->Type, QStringLiteral("Success"));

        const auto again = dashboard(kResident, olivo);
        QVERIFY(again);
        DashboardProperty expected = olivoTotals();
        expected.Notices = expected.TotNotices;
        QCOMPARE(countsOf(*again), countsOf(expected));
        // Equality has to pass too: the times carry whole seconds, and the update can fall in the
        // very second the test began.
        QVERIFY(again->LastUpdate >= before);
        QCOMPARE(again->LastUpdate.timeSpec(), Qt::UTC);

        // Per user and property: another property of the same user is untouched.
        const auto other = dashboard(kResident, propertyOf(kResident, QStringLiteral("Casa Almendro")));
        QVERIFY(other);
        // Casa Almendro has three notices as well, so a seen count stored per user and not per
        // home would show up here as 3.
        QCOMPARE(other->Notices, 0);
        QCOMPARE(other->TotNotices, 3);
    }

    // The rows share one home and run in order, so each starts from the counts the previous one
    // stored. The test copes with that by setting all the seen counts every time.
    void seenCountsAreClamped_data()
    {
        QTest::addColumn<int>("sent"); // every seen count sent
        QTest::addColumn<int>("sentTotal"); // every total sent (ignored)
        QTest::addColumn<bool>("expectTotals"); // true: seen = totals; false: seen = 0

        // With three notices, a sent 99 is stored as 3. A total of 0 goes along with it, and must
        // not pull the result down to 0.
        QTest::newRow("above the totals") << 99 << 0 << true;
        // A server that clamped against the totals in the request would let the million through,
        // since the count and the total sent are equal.
        QTest::newRow("far above, with raised totals") << 1000000 << 1000000 << true;
        QTest::newRow("negative") << -5 << 0 << false;
        QTest::newRow("zero") << 0 << 50 << false;
    }

    void seenCountsAreClamped()
    {
        QFETCH(int, sent);
        QFETCH(int, sentTotal);
        QFETCH(bool, expectTotals);
        const int ceiba = propertyOf(kAdmin, QStringLiteral("Casa Ceiba"));
        QVERIFY(ceiba > 0);
        // The server's own totals, read before the update, are the yardstick. The test does not
        // need to know them in advance for this home.
        const auto totals = dashboard(kAdmin, ceiba);
        QVERIFY(totals);

        DashboardProperty d;
        // Walks over pointers to the members, so all eleven counts get the same value and none
        // keeps its default by oversight. A new counter must be added to this list, to the next
        // one and to the expectations below.
        for (int* seen : { &d.Payments, &d.Finances, &d.Notices, &d.Community, &d.Documents, &d.Tickets, &d.Vigilant,
                 &d.Access, &d.Voting, &d.sos, &d.Comments })
            *seen = sent;
        for (int* total : { &d.TotPayments, &d.TotFinances, &d.TotNotices, &d.TotCommunity, &d.TotDocuments,
                 &d.TotTickets, &d.TotVigilant, &d.TotAccess, &d.TotVoting, &d.Totsos, &d.TotComments })
            *total = sentTotal;
        const auto answer = updateDashboard(kAdmin, ceiba, QString::fromUtf8(json::toJson(d)));
        QVERIFY(answer);
        QCOMPARE(answer->Type, QStringLiteral("Success"));

        // The copy also brings along the seen counts left by the previous row. Each of them is
        // overwritten in the lines that follow.
        DashboardProperty expected = *totals; // the server's totals
        expected.Payments = expectTotals ? expected.TotPayments : 0;
        expected.Finances = expectTotals ? expected.TotFinances : 0;
        expected.Notices = expectTotals ? expected.TotNotices : 0;
        expected.Community = expectTotals ? expected.TotCommunity : 0;
        expected.Documents = expectTotals ? expected.TotDocuments : 0;
        expected.Tickets = expectTotals ? expected.TotTickets : 0;
        expected.Vigilant = expectTotals ? expected.TotVigilant : 0;
        expected.Access = expectTotals ? expected.TotAccess : 0;
        expected.Voting = expectTotals ? expected.TotVoting : 0;
        expected.sos = expectTotals ? expected.Totsos : 0;
        expected.Comments = expectTotals ? expected.TotComments : 0;
        const auto stored = dashboard(kAdmin, ceiba);
        QVERIFY(stored);
        QCOMPARE(countsOf(*stored), countsOf(expected));
        // A fixed number on purpose. Had an earlier row managed to raise the totals, both sides of
        // the comparison above would carry the raised value and agree.
        QCOMPARE(stored->TotNotices, 3);
    }

    // The rows go from text that is no JSON, through valid JSON that is no object, to objects with
    // a count of the wrong type. All must get the same error.
    void unreadableDashboardChangesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("not JSON") << "{\"Notices\": 3";
        QTest::newRow("plain text") << "Notices=3";
        QTest::newRow("empty") << "";
        QTest::newRow("a list") << "[{\"Notices\":3}]";
        QTest::newRow("null") << "null";
        // Comments is a proper number here. The record has to be refused as a whole, without
        // storing the good field beside the bad one.
        QTest::newRow("a count as text") << "{\"Notices\":\"tres\",\"Comments\":2}";
        QTest::newRow("a fraction") << "{\"Notices\":1.5}";
    }

    void unreadableDashboardChangesNothing()
    {
        QFETCH(QString, text);
        const int laurel = propertyOf(kSecretary, QStringLiteral("Casa Laurel"));
        QVERIFY(laurel > 0);
        // Puts the home into a known state other than zero, again for each row, so that a wrongly
        // accepted record that cleared the counts would be noticed. It also shows that a record
        // with only some of the fields is accepted.
        const auto set = updateDashboard(kSecretary, laurel, QStringLiteral(R"({"Notices":2,"Community":1})"));
        QVERIFY(set && set->IsSuccess());
        const auto before = dashboard(kSecretary, laurel);
        QVERIFY(before);
        QCOMPARE(before->Notices, 2);

        const auto answer = updateDashboard(kSecretary, laurel, text);
        QVERIFY(answer);
        QCOMPARE(answer->Type, QStringLiteral("Error"));
        QCOMPARE(answer->Message, QStringLiteral("El tablero enviado no es válido"));
        const auto after = dashboard(kSecretary, laurel);
        QVERIFY(after);
        QCOMPARE(json::toJson(*after), json::toJson(*before)); // LastUpdate included
    }

    // A home that belongs to someone else and one that doesn't exist get the same message, so the
    // answer doesn't tell which ids are in use. Text that is no number is refused with a message
    // naming the field.
    void propertyOfAnotherUser_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("property"); // "tenant": the tenant's house; otherwise sent as is
        QTest::addColumn<QString>("message");

        const QString get = QStringLiteral("GetDashboardPropertyNeighbor");
        const QString update = QStringLiteral("UpdateDashboardPropertyNeighbor");
        const QString code = QStringLiteral("GetAccessCodeProfile");
        QTest::newRow("get, the tenant's house") << get << "tenant" << kNotYours;
        QTest::newRow("get, no such property") << get << "9999" << kNotYours;
        // Counters always belong to a home, so 0 is refused here, although the access code call
        // accepts it as no selection.
        QTest::newRow("get, none") << get << "0" << kNotYours;
        QTest::newRow("get, not a number") << get << "Casa"
                                           << "El campo idPropertyId debe ser un número entero";
        QTest::newRow("update, the tenant's house") << update << "tenant" << kNotYours;
        QTest::newRow("update, no such property") << update << "9999" << kNotYours;
        QTest::newRow("code, the tenant's house") << code << "tenant" << kNotYours;
        // An empty text is not read as 0. Otherwise it would pass for no selection and a code
        // would be issued.
        QTest::newRow("code, not a number") << code << ""
                                            << "El campo PropertyId debe ser un número entero";
    }

    void propertyOfAnotherUser()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, property);
        QFETCH(QString, message);
        // The word can't be replaced in the data function without fixing an id there; the real one
        // is asked of the server when the row runs.
        const QString id = property == QLatin1String("tenant")
            ? QString::number(propertyOf(kTenant, QStringLiteral("Casa Jacaranda")))
            : property;
        const auto tenantBefore = dashboard(kTenant, propertyOf(kTenant, QStringLiteral("Casa Jacaranda")));
        QVERIFY(tenantBefore);
        const QString propertyField = endpoint == QLatin1String("GetAccessCodeProfile")
            ? QStringLiteral("PropertyId")
            : QStringLiteral("idPropertyId");
        // One set of fields serves all three endpoints. The dashboard text matters to the update
        // only, where it would set Payments to 3 if the call went through.
        const auto answer = call(endpoint, kResident,
            Fields { { QStringLiteral("idUser"), QString::number(idOf(kResident)) }, { propertyField, id },
                { QStringLiteral("dashboard"), QStringLiteral(R"({"Payments":3})") } });
        QVERIFY(answer);
        QCOMPARE(answer->Type, QStringLiteral("Error"));
        QCOMPARE(answer->Message, message);
        QVERIFY(answer->Data.isEmpty());
        // The tenant's counters are as they were.
        const auto tenantAfter = dashboard(kTenant, propertyOf(kTenant, QStringLiteral("Casa Jacaranda")));
        QVERIFY(tenantAfter);
        QCOMPARE(json::toJson(*tenantAfter), json::toJson(*tenantBefore));
    }

    // ---- properties -------------------------------------------------------------------------

    void propertiesOfAUser_data()
    {
        // The lists run in parallel: position i in each of them describes the same home. In the
        // resident's row the third home stands out, being not owned, limited to voting and part of
        // another association.
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("names"); // in the order of the answer: most recently linked first
        QTest::addColumn<QList<bool>>("owner");
        QTest::addColumn<QList<QStringList>>("areas");
        QTest::addColumn<QStringList>("associations");
        QTest::addColumn<QStringList>("financial");

        const QString palmas = QStringLiteral("Residencial Las Palmas");
        QTest::newRow("resident with four homes")
            << kResident << QStringList { "Casa Olivo", "Casa Almendro", "Depto. Magnolia 4B", "Casa Encino" }
            << QList<bool> { true, true, false, true } << QList<QStringList> { {}, {}, { Area::Voting }, {} }
            << QStringList { palmas, palmas, "Condominio Los Arcos", palmas }
            << QStringList { "Pay", "Pay", "Pay", "Debtor" };
        QTest::newRow("tenant") << kTenant << QStringList { "Casa Jacaranda" } << QList<bool> { false }
                                << QList<QStringList> { { Area::Payments, Area::Voting } } << QStringList { palmas }
                                << QStringList { "Debtor" };
        QTest::newRow("no property") << kNewcomer << QStringList {} << QList<bool> {} << QList<QStringList> {}
                                     << QStringList {} << QStringList {};
    }

    void propertiesOfAUser()
    {
        QFETCH(QString, user);
        QFETCH(QStringList, names);
        QFETCH(QList<bool>, owner);
        QFETCH(QList<QStringList>, areas);
        QFETCH(QStringList, associations);
        QFETCH(QStringList, financial);

        const auto answer = call(QStringLiteral("GetPropertiesNeighborByUser"), user,
            Fields { { QStringLiteral("idUser"), QString::number(idOf(user)) },
                { QStringLiteral("idProperty"), QStringLiteral("0") } });
        QVERIFY(answer);
        QCOMPARE(answer->Type, QStringLiteral("Success"));
        // Checked before decoding, because the user without homes must also get this entry,
        // holding an empty list.
        QVERIFY(answer->Entry(QStringLiteral("Properties")));
        const auto list = answer->Decode<JsonList<NeighborProperty>>(QStringLiteral("Properties"));
        QVERIFY(list);
        // The loop below indexes the expected lists by the position in the answer, so the lengths
        // have to agree first.
        QCOMPARE(list->size(), names.size());
        QSet<int> ids;
        for (qsizetype i = 0; i < list->size(); ++i) {
            const NeighborProperty& p = list->at(i);
            QCOMPARE(p.Name, names.at(i));
            QCOMPARE(p.IsOwner, owner.at(i));
            QCOMPARE(QStringList(p.Areas), areas.at(i));
            // The list of roles has to be sent even with nothing in it. Leaving the field out is a
            // different answer and fails here.
            QVERIFY(p.RolesUser.isPresent() && p.RolesUser.isEmpty());
            QCOMPARE(p.FinancialStatus, financial.at(i));
            QVERIFY(p.Assocation);
            QCOMPARE(p.Assocation->Name, associations.at(i));
            QVERIFY(p.Image.startsWith(mediaBase() + QStringLiteral("demo/")));
            QVERIFY(p.Assocation->Image.startsWith(mediaBase() + QStringLiteral("demo/")));
            ids.insert(p.Id);
        }
        // The set drops duplicates, so a smaller size would mean that two homes share an id.
        QCOMPARE(ids.size(), names.size());

        // The login's LastProperty is the first of the list.
        const auto logged = login(user);
        QVERIFY(logged);
        if (names.isEmpty()) {
            // A user without homes gets this plain word in place of a record, so it is compared as
            // text and never decoded.
            QCOMPARE(logged->Entry(QStringLiteral("LastProperty")), QStringLiteral("none"));
        } else {
            const auto last = logged->Decode<NeighborProperty>(QStringLiteral("LastProperty"));
            QVERIFY(last);
            QCOMPARE(last->Id, list->first().Id);
            QCOMPARE(json::toJson(*last), json::toJson(list->first()));
        }
    }

    // The user id and the token are good, so the only thing left to refuse is the property,
    // although the call lists all homes anyway.
    void selectedPropertyMustBeANumber()
    {
        const auto answer = call(QStringLiteral("GetPropertiesNeighborByUser"), kResident,
            Fields { { QStringLiteral("idUser"), QString::number(idOf(kResident)) },
                { QStringLiteral("idProperty"), QStringLiteral("uno") } });
        QVERIFY(answer);
        QCOMPARE(answer->Type, QStringLiteral("Error"));
        QCOMPARE(answer->Message, QStringLiteral("El campo idProperty debe ser un número entero"));
    }

    // ---- pictures ---------------------------------------------------------------------------

    void demoPicturesAreServed()
    {
        QStringList addresses;
        for (const NeighborProperty& p : propertiesOf(kResident))
            addresses << p.Image << p.Association().Image;
        const auto resident = profileOf(kResident);
        QVERIFY(resident);
        addresses << resident->ImageProfile;
        addresses.removeDuplicates();
        // Four homes with two pictures each and the profile make nine addresses. Three homes share
        // one association's picture, which takes two away.
        QCOMPARE(addresses.size(), 7); // four homes, two associations, Lucía

        for (const QString& address : addresses) {
            QVERIFY2(address.startsWith(mediaBase()), qPrintable(address));
            const HttpAnswer a = httpGet(QUrl(address)); // no token
            QCOMPARE(a.status, 200);
            QCOMPARE(a.contentType, QByteArray("image/png"));
            const QImage image = QImage::fromData(a.body, "PNG");
            QVERIFY2(!image.isNull(), qPrintable(address));
            QVERIFY(image.width() >= 200 && image.height() >= 200);
        }
        // The other users start without a picture of their own.
        for (const QString& user : { kTenant, kAdmin, kNewcomer }) {
            const auto profile = profileOf(user);
            QVERIFY(profile);
            // Qt treats a null and an empty string as equal, so either form of no picture passes.
            QCOMPARE(profile->ImageProfile, QString());
        }
    }

    void uploadedPictureIsStoredAndServed()
    {
        const QByteArray first = makePng(1);
        const auto answer = upload(kTreasurer, first);
        QVERIFY(answer);
        QCOMPARE(answer->Type, QStringLiteral("Success"));
        const QString address = answer->Entry(QStringLiteral("ImageProfile")).value_or(QString());
        const QString prefix = mediaBase() + QStringLiteral("users/%1-").arg(idOf(kTreasurer));
        // The user's id is part of the name, which lets uploadRefused() look for files of a single
        // user in the shared folder.
        QVERIFY2(address.startsWith(prefix) && address.endsWith(QLatin1String(".png")), qPrintable(address));

        const HttpAnswer served = httpGet(QUrl(address));
        QCOMPARE(served.status, 200);
        QCOMPARE(served.contentType, QByteArray("image/png"));
        // The bytes come back exactly as sent, so the server may check the picture but not encode
        // it again.
        QCOMPARE(served.body, first);
        const auto profile = profileOf(kTreasurer);
        QVERIFY(profile);
        QCOMPARE(profile->ImageProfile, address);
        // Stored in the media folder beside the database, under the server's name.
        const QString file = m_dir.filePath(QStringLiteral("media/") + address.mid(mediaBase().size()));
        QVERIFY(QFile::exists(file));

        // A new picture takes the place of the old one.
        const QByteArray second = makePng(2, QSize(64, 64));
        // The second picture differs in size and colour, so the comparisons below can't be
        // satisfied by the first one.
        const auto replaced = upload(kTreasurer, second);
        QVERIFY(replaced && replaced->IsSuccess());
        const QString newAddress = replaced->Entry(QStringLiteral("ImageProfile")).value_or(QString());
        QVERIFY(newAddress != address);
        QCOMPARE(httpGet(QUrl(newAddress)).body, second);
        // Replacing removes the old picture at once, from the address as well as from the disk.
        QCOMPARE(httpGet(QUrl(address)).status, 404);
        QVERIFY(!QFile::exists(file));
        QCOMPARE(profileOf(kTreasurer)->ImageProfile, newAddress);
    }

    // From a file that is missing altogether to one that is a valid PNG but too large. Only the
    // missing part has a message of its own; the content refusals share one.
    void uploadRefused_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("picture"); // nullopt: no file part
        QTest::addColumn<QString>("message");

        using P = std::optional<QByteArray>;
        const QByteArray real = makePng(3);
        const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
        QTest::newRow("no file part") << P() << "Falta el archivo profile";
        QTest::newRow("empty file") << P(QByteArray()) << kBadPicture;
        // The length is given because the header contains zero bytes; without it the text would
        // end at the first of them.
        QTest::newRow("a JPEG") << P(QByteArray("\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01", 13) + QByteArray(200, 'x'))
                                << kBadPicture;
        QTest::newRow("text") << P(QByteArray("no soy una imagen")) << kBadPicture;
        QTest::newRow("signature only") << P(signature) << kBadPicture;
        QTest::newRow("signature and garbage") << P(signature + QByteArray(400, '\x07')) << kBadPicture;
        QTest::newRow("cut short") << P(real.left(real.size() / 2)) << kBadPicture;
        // A whole picture followed by 5,242,880 zero bytes. The picture alone would be acceptable,
        // so the size is what has to stop it.
        QTest::newRow("over 5 MB") << P(real + QByteArray(5 * 1024 * 1024, '\0')) << kBadPicture;
        // Only two pixels high, hence a small file that decodes well. Its width is the reason for
        // the refusal, which a check on the file size would miss.
        QTest::newRow("too wide") << P(makePng(4, QSize(5000, 2))) << kBadPicture;
    }

    void uploadRefused()
    {
        QFETCH(std::optional<QByteArray>, picture);
        QFETCH(QString, message);
        const auto answer = upload(kTenant, picture);
        QVERIFY(answer);
        // The type is compared as it goes over the wire, double n included.
        QCOMPARE(answer->Type, QStringLiteral("Warnning"));
        QCOMPARE(answer->Message, message);
        // No test gives the tenant a picture successfully, so anything but empty here comes from a
        // refused upload.
        QCOMPARE(profileOf(kTenant)->ImageProfile, QString());
        // The filter keeps to the tenant's id, since other users' pictures lie in the same folder.
        // If the folder doesn't exist yet, the list is simply empty.
        QVERIFY(QDir(m_dir.filePath(QStringLiteral("media/users")))
                    .entryList({ QStringLiteral("%1-*").arg(idOf(kTenant)) }, QDir::Files)
                    .isEmpty());
    }

    // Every way of writing a path out of the folder is to end as 404, like a picture that doesn't
    // exist. The one accepted row shows that the plain address works, so the others don't fail for
    // want of the file.
    void mediaStaysInsideItsFolder_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("status");

        QTest::newRow("a demo picture") << QByteArray("/media/demo/casa-olivo.png") << 200;
        QTest::newRow("parent folder") << QByteArray("/media/../dash.sqlite") << 404;
        QTest::newRow("parent folder, escaped") << QByteArray("/media/%2e%2e/dash.sqlite") << 404;
        QTest::newRow("parent folder, slash escaped") << QByteArray("/media/%2E%2E%2Fdash.sqlite") << 404;
        QTest::newRow("two levels up") << QByteArray("/media/demo/../../dash.sqlite") << 404;
        QTest::newRow("far up") << QByteArray("/media/..%2f..%2f..%2f..%2fetc%2fpasswd") << 404;
        QTest::newRow("absolute path") << QByteArray("/media//etc/passwd") << 404;
        QTest::newRow("absolute path, escaped") << QByteArray("/media/%2fetc%2fpasswd") << 404;
        // This path and the next lead to the picture of the first row once tidied up. They are
        // expected to fail all the same: dot segments are refused, not resolved.
        QTest::newRow("dot segment to a real picture") << QByteArray("/media/./demo/casa-olivo.png") << 404;
        QTest::newRow("up and back to a real picture") << QByteArray("/media/demo/../demo/casa-olivo.png") << 404;
        QTest::newRow("backslash") << QByteArray("/media/demo%5c..%5c..%5cdash.sqlite") << 404;
        // The escape decodes to a zero byte, where a C string ends. A path cut there would name
        // the real picture.
        QTest::newRow("NUL") << QByteArray("/media/demo/casa-olivo.png%00.txt") << 404;
        QTest::newRow("missing picture") << QByteArray("/media/demo/casa-nadie.png") << 404;
        QTest::newRow("the folder") << QByteArray("/media/demo") << 404;
        QTest::newRow("the root") << QByteArray("/media/") << 404;
        // The file exists, as the test writes it itself, so this 404 is about its kind and not
        // about a missing file.
        QTest::newRow("not a picture") << QByteArray("/media/notas.txt") << 404;
        QTest::newRow("link out of the folder") << QByteArray("/media/enlace.png") << 404;
    }

    void mediaStaysInsideItsFolder()
    {
        QFETCH(QByteArray, target);
        QFETCH(int, status);
        const QString media = m_dir.filePath(QStringLiteral("media"));
        // Written again for every row; opening for writing empties the file first, so repeating it
        // does no harm.
        QFile notes(QDir(media).filePath(QStringLiteral("notas.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("privado");
        notes.close();
        // From the second row on the link already exists and this call fails, which is fine. The
        // next line checks the link itself and not the result of making it.
        QFile::link(m_server->dbPath(), QDir(media).filePath(QStringLiteral("enlace.png")));
        QVERIFY(QFileInfo(QDir(media).filePath(QStringLiteral("enlace.png"))).isSymLink());

        // The target is handed over as bytes and not as a QUrl, which could decode an escaped dot
        // and so change what is being tested.
        const HttpAnswer a = rawHttpGet(m_server->port(), target);
        QVERIFY(!a.transportError);
        QCOMPARE(a.status, status);
        if (status == 200) {
            QCOMPARE(a.contentType, QByteArray("image/png"));
            QVERIFY(a.body.startsWith("\x89PNG"));
        } else {
            // A SQLite database begins with its format's name, so this text in the body would mean
            // that the database had been sent. The next check does the same for the note written
            // above.
            QVERIFY(!a.body.contains("SQLite"));
            QVERIFY(!a.body.contains("privado"));
        }
    }

    // ---- profile access code ----------------------------------------------------------------

    void accessCodeIsIssued()
    {
        const int olivo = propertyOf(kResident, QStringLiteral("Casa Olivo"));
        const QDateTime before = wholeSecondsUtc();
        const auto answer = accessCode(kResident, olivo);
        // Not cut to the second, unlike the start. The code's time is rounded down, so it can't
        // lie after this: a code issued at 10:00:05.300 carries 10:00:05.
        const QDateTime after = QDateTime::currentDateTimeUtc();
        QVERIFY(answer);
        QCOMPARE(answer->Type, QStringLiteral("Success"));
        // The shared server was started without a validity option; settingsOfARun() covers runs
        // that set one.
        QCOMPARE(answer->Message, QStringLiteral("Código de acceso válido por 300 segundos"));
        QCOMPARE(answer->Data.size(), 2);

        // By position: the code, then the profile carrying it.
        const QString code = answer->EntryAt(0).value_or(QString());
        QVERIFY2(kCodeForm.match(code).hasMatch(), qPrintable(code));
        const QString profileText = answer->EntryAt(1).value_or(QString());
        const auto profile = json::fromJson<ProfileUserNeighbor>(profileText);
        QVERIFY2(profile, qPrintable(profileText));
        QCOMPARE(profile->Id, idOf(kResident));
        QCOMPARE(profile->AccessCode, code);
        QCOMPARE(profile->AccessCodeDate.timeSpec(), Qt::UTC);
        QVERIFY2(profile->AccessCodeDate >= before && profile->AccessCodeDate <= after,
            qPrintable(profile->AccessCodeDate.toString(Qt::ISODateWithMs)));
        // Looks at the raw text, because a decoded time no longer shows how it was written. It has
        // to be whole seconds, ending in Z.
        QVERIFY(QRegularExpression(QStringLiteral(R"("AccessCodeDate":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ")"))
                    .match(profileText)
                    .hasMatch());
        QVERIFY(profile->ImageProfile.startsWith(mediaBase()));

        // The code stays with the user.
        const auto logged = profileOf(kResident);
        QVERIFY(logged);
        // A separate login has to show the same code and time, which proves they were stored and
        // not just put into the answer.
        QCOMPARE(logged->AccessCode, code);
        QCOMPARE(logged->AccessCodeDate, profile->AccessCodeDate);
    }

    void everyCallGivesANewCode()
    {
        const int olivo = propertyOf(kResident, QStringLiteral("Casa Olivo"));
        QStringList codes;
        for (int i = 0; i < 6; ++i) {
            // Rounds 0, 2 and 4 go without a property and rounds 1, 3 and 5 with Casa Olivo, so
            // both ways are tried three times each.
            const auto answer = accessCode(kResident, i % 2 ? olivo : 0); // 0: no property selected
            QVERIFY(answer && answer->IsSuccess());
            const QString code = answer->EntryAt(0).value_or(QString());
            QVERIFY(kCodeForm.match(code).hasMatch());
            QCOMPARE(json::fromJson<ProfileUserNeighbor>(answer->EntryAt(1).value_or(QString()))->AccessCode, code);
            codes << code;
        }
        // Six calls must leave six different codes in the set. With 31 characters in six places
        // there are about 887 million codes, so a repeat by chance is very unlikely.
        QCOMPARE(QSet<QString>(codes.cbegin(), codes.cend()).size(), codes.size());
    }

    // The settings of a run: the code validity (option, environment, the build's default) and
    // the media folder (option, or beside the database).
    void settingsOfARun_data()
    {
        QTest::addColumn<QStringList>("arguments"); // "MEDIA" stands for the folder "fotos" of the run
        QTest::addColumn<QString>("environment"); // VELMORA_PROFILE_CODE_SECONDS, empty: unset
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("media"); // relative to the run's folder
        // Between them the two rows cover both sources of the validity and both places for the
        // pictures. In the second the option and the environment disagree, 120 against 45, and the
        // option has to win.
        QTest::newRow("validity from the environment, --media")
            << QStringList { "--media", "MEDIA" } << "45" << 45 << "fotos";
        QTest::newRow("validity option over the environment, media beside the database")
            << QStringList { "--profile-code-seconds", "120" } << "45" << 120 << "db/media";
    }

    void settingsOfARun()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(int, seconds);
        QFETCH(QString, media);
        // A folder per row keeps this run's database and pictures apart from the shared server,
        // which goes on running meanwhile. It is declared before the second server and so outlives
        // it.
        QTemporaryDir dir;
        // The replacement looks inside each argument but respects case, so the option --media
        // itself stays as it is.
        arguments.replaceInStrings(QStringLiteral("MEDIA"), dir.filePath(QStringLiteral("fotos")));
        DevServer other(dir.filePath(QStringLiteral("db/other.sqlite")));
        QList<std::pair<QString, QString>> env;
        if (!environment.isEmpty())
            env.append({ QStringLiteral("VELMORA_PROFILE_CODE_SECONDS"), environment });
        QVERIFY(other.start(arguments + QStringList { QStringLiteral("--quiet") }, env));

        // Points the client at the second server, with the token given directly in place of a
        // login.
        freshClient(other, tokenFor(kResident, demoPassword(), clientKey()));
        Form f;
        f.AddField(QStringLiteral("idUser"), idOf(kResident)); // the same seed gives the same ids
        f.AddField(QStringLiteral("PropertyId"), QStringLiteral("0"));
        const auto answer = clientPost(QStringLiteral("GetAccessCodeProfile"), f);
        QVERIFY(answer);
        QCOMPARE(answer->Type, QStringLiteral("Success"));
        QCOMPARE(answer->Message, QStringLiteral("Código de acceso válido por %1 segundos").arg(seconds));

        // The pictures are in that folder, and served from it.
        const auto profile = json::fromJson<ProfileUserNeighbor>(answer->EntryAt(1).value_or(QString()));
        QVERIFY(profile);
        const QString prefix = QStringLiteral("http://127.0.0.1:%1/media/").arg(other.port());
        QVERIFY(profile->ImageProfile.startsWith(prefix));
        // What follows the media base in the address is also the path inside the media folder, so
        // the file can be opened straight from the disk and compared with what is served.
        QFile file(dir.filePath(media + QLatin1Char('/') + profile->ImageProfile.mid(prefix.size())));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        QCOMPARE(httpGet(QUrl(profile->ImageProfile)).body, file.readAll());
        // The default folder must exist exactly when it is the one in use. With --media given, the
        // server may not create it as well.
        QCOMPARE(QFileInfo::exists(dir.filePath(QStringLiteral("db/media"))), media == QLatin1String("db/media"));
    }

    // ---- who may call -----------------------------------------------------------------------

    void onlyTheUserThemself_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("tokenUser"); // empty: no token
        QTest::addColumn<QString>("message");

        // Five endpoints with two rows each. A valid token of the wrong user and no token at all
        // are refused with different messages.
        for (const char* endpoint : { "GetDashboardPropertyNeighbor", "UpdateDashboardPropertyNeighbor",
                 "GetPropertiesNeighborByUser", "UploadImageUser", "GetAccessCodeProfile" }) {
            QTest::addRow("%s, another user's token", endpoint)
                << QString::fromLatin1(endpoint) << kAdmin << kNotThatUser;
            QTest::addRow("%s, no token", endpoint) << QString::fromLatin1(endpoint) << QString() << kTokenRefused;
        }
    }

    void onlyTheUserThemself()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, tokenUser);
        QFETCH(QString, message);
        const int olivoId = propertyOf(kResident, QStringLiteral("Casa Olivo"));
        const QString resident = QString::number(idOf(kResident));
        const QString olivo = QString::number(olivoId);
        // What a refused call could have changed: the profile (picture, code) and the counters.
        const bool changesProfile
            = endpoint == QLatin1String("UploadImageUser") || endpoint == QLatin1String("GetAccessCodeProfile");
        // Only these two endpoints could touch the profile; for the others the optional stays
        // empty and the extra login is saved.
        const auto before = changesProfile ? profileOf(kResident) : std::optional<ProfileUserNeighbor>();
        const auto countsBefore = dashboard(kResident, olivoId);
        QVERIFY(countsBefore);

        Form f;
        // The endpoints name the user and the property differently. Sending every name at once
        // lets one form serve them all, with ids that are right for the resident, so that only the
        // token is wrong.
        f.AddField(QStringLiteral("idUser"), resident);
        f.AddField(QStringLiteral("UserId"), resident);
        f.AddField(QStringLiteral("idPropertyId"), olivo);
        f.AddField(QStringLiteral("idProperty"), olivo);
        f.AddField(QStringLiteral("PropertyId"), olivo);
        f.AddField(QStringLiteral("dashboard"), QStringLiteral(R"({"Payments":2})"));
        // A proper PNG, so the picture can't be the cause of the refusal.
        if (endpoint == QLatin1String("UploadImageUser"))
            f.AddBinaryData(QStringLiteral("profile"), makePng(5), QStringLiteral("profile.png"), "image/png");
        const auto answer = call(endpoint, tokenUser, f);
        QVERIFY(answer);
        QCOMPARE(answer->Type, QStringLiteral("Error"));
        QCOMPARE(answer->Message, message);
        QVERIFY(answer->Data.isEmpty());

        QCOMPARE(json::toJson(*dashboard(kResident, olivoId)), json::toJson(*countsBefore));
        if (changesProfile) {
            const auto after = profileOf(kResident);
            // Both readings have to exist before they are compared. An empty one would mean that a
            // login failed, not that the profile was kept.
            QVERIFY(before && after);
            QCOMPARE(after->AccessCode, before->AccessCode);
            QCOMPARE(after->AccessCodeDate, before->AccessCodeDate);
            QCOMPARE(after->ImageProfile, before->ImageProfile);
        }
    }

    // ---- across runs ------------------------------------------------------------------------

    // Last: it restarts the server.
    void addressesFollowThePortAndResetDropsUploads()
    {
        const auto uploaded = upload(kSecretary, makePng(6));
        QVERIFY(uploaded && uploaded->IsSuccess());
        const QString address = uploaded->Entry(QStringLiteral("ImageProfile")).value_or(QString());
        // Keeps only the part after the media base, since the port in front of it changes with the
        // restart.
        const QString stored = address.mid(mediaBase().size());
        QVERIFY(stored.startsWith(QLatin1String("users/")));

        QVERIFY(m_server->start({ QStringLiteral("--quiet") })); // same database, a new free port
        // The ids are asked for again after each start and not carried over from the previous run.
        m_ids.clear();
        const auto profile = profileOf(kSecretary);
        QVERIFY(profile);
        // The same picture under the new port: the address has to be put together from the running
        // server's port, not stored whole in the database.
        QCOMPARE(profile->ImageProfile, mediaBase() + stored);
        QCOMPARE(httpGet(QUrl(profile->ImageProfile)).status, 200);
        const auto properties = propertiesOf(kResident);
        QCOMPARE(properties.size(), 4);
        QVERIFY(properties.first().Image.startsWith(mediaBase()));

        // The second start with --reset has to bring back the demo state: uploads gone from the
        // profile and from the disk, counters unseen, demo pictures still in place.
        QVERIFY(m_server->start({ QStringLiteral("--quiet"), QStringLiteral("--reset") }));
        m_ids.clear();
        QCOMPARE(profileOf(kSecretary)->ImageProfile, QString());
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("media/") + stored)));
        const auto resident = profileOf(kResident);
        QVERIFY(resident);
        QCOMPARE(httpGet(QUrl(resident->ImageProfile)).status, 200); // the demo pictures stay
        const auto fresh = dashboard(kResident, propertyOf(kResident, QStringLiteral("Casa Olivo")));
        QVERIFY(fresh);
        QCOMPARE(countsOf(*fresh), countsOf(olivoTotals())); // seen counts start over
    }
};

// No display is needed: drawing shapes on a QImage works without a GUI application. The include
// below is required because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(DevServerDashboardTest)
#include "tst_devserver_dashboard.moc"
