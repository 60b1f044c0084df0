// The stand-in server's answers, as they come off the wire for each demo user, read alike by the
// direct JSON reader and by the reader through a QJsonDocument: the envelope, and every entry's
// value as every record the client decodes.
//
// A few users and their main endpoints keep the run short; with VELMORA_CAPTURE_ANSWERS=DIR every
// demo user asks every reading endpoint and the answers are also written there, one file each
// (that is how tests/fixtures/answers was made).

#include "DevServer.h"

#include "ReaderAgreement.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace velmora;
using namespace velmora::test;

namespace {

// Each kind of user with the endpoints that answer it with the most records.
const QList<std::pair<QString, QStringList>> kShortRun {
    { QStringLiteral("residente@velmora.test"),
        { QStringLiteral("GetPropertiesNeighborByUser"), QStringLiteral("GetDashboardPropertyNeighbor"),
            QStringLiteral("GetCodesUser"), QStringLiteral("GetPaymentHistory"), QStringLiteral("GetNews"),
            QStringLiteral("GetCommentBox"), QStringLiteral("GetUserVoting") } },
    { QStringLiteral("caseta@velmora.test"),
        { QStringLiteral("GetHistoryVigilantCodes"), QStringLiteral("GetUsersVigilant"),
            QStringLiteral("GetAlertHistory") } },
    { QStringLiteral("tesorero@velmora.test"),
        { QStringLiteral("GetPublicFinances"), QStringLiteral("GetReceivablesAccounts"),
            QStringLiteral("GetCustomPayments") } }
};

// Walked only by a capture run; the short run takes its users from the table above. Each name has
// to be an account that opens with demoPassword(), because every login and token here is made from
// it.
const QStringList kUsers { QStringLiteral("residente@velmora.test"), QStringLiteral("inquilino@velmora.test"),
    QStringLiteral("admin@velmora.test"), QStringLiteral("secretaria@velmora.test"),
    QStringLiteral("tesorero@velmora.test"), QStringLiteral("caseta@velmora.test"),
    QStringLiteral("nuevo@velmora.test") };

// The endpoints that read without changing anything, asked with the fields most of them take.
const QStringList kReadingEndpoints { QStringLiteral("GetPropertiesNeighborByUser"),
    QStringLiteral("GetDashboardPropertyNeighbor"), QStringLiteral("GetAccessCodeProfile"),
    QStringLiteral("GetCodesUser"), QStringLiteral("GetHistoryVigilantCodes"), QStringLiteral("GetUsersVigilant"),
    QStringLiteral("GetAdvicesAccess"), QStringLiteral("GetAllDetailPayments"), QStringLiteral("GetPartialPayments"),
    QStringLiteral("GetPaymentHistory"), QStringLiteral("GetReminderPayment"), QStringLiteral("GetCustomPayments"),
    QStringLiteral("GetNews"), QStringLiteral("GetAdviceCommunity"), QStringLiteral("GetCommentBox"),
    QStringLiteral("GetPlaceVigilant"), QStringLiteral("GetActiveAlert"), QStringLiteral("GetAlertHistory"),
    QStringLiteral("GetUserVoting"), QStringLiteral("GetReservations"), QStringLiteral("GetDisponibility"),
    QStringLiteral("GetCoupons"), QStringLiteral("GetDocumentInFolder"), QStringLiteral("GetPublicFinances"),
    QStringLiteral("GetReceivablesAccounts"), QStringLiteral("GetOutCodeUser") };

// Builds a form body by percent-encoding names and values and joining the pairs in the order
// given: { "user", "ana@casa" } gives user=ana%40casa. Because a value's own & and = are encoded,
// they can't be taken for separators. An empty list gives an empty body.
QByteArray formOf(const QList<std::pair<QString, QString>>& fields)
{
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

} // namespace

// The answers are gathered once in initTestCase, which QtTest runs before it asks for any test's
// rows. After that the tests only read m_answers and send nothing more to the server.
class DevServerReaderAgreementTest : public QObject {
    Q_OBJECT

private:
    // Declared before the server, so it is destroyed after it: the database file lies in this
    // directory.
    QTemporaryDir m_dir;
    std::unique_ptr<DevServer> m_server;
    // The first part serves as the row's name in the test output and, in a capture run, as the
    // base of the file name.
    QList<std::pair<QString, QByteArray>> m_answers; // "user endpoint", body

    // An empty user stands for a request before login and sends the literal noToken. Only the body
    // is returned, so an HTTP failure shows up later, as an answer that doesn't parse as an
    // envelope.
    QByteArray post(const QString& endpoint, const QByteArray& form, const QString& user)
    {
        const QByteArray token
            = user.isEmpty() ? QByteArray("noToken") : tokenFor(user, demoPassword(), clientKey()).toLatin1();
        return httpPost(QUrl(m_server->apiUrl() + endpoint), form, "application/x-www-form-urlencoded",
            { { "Authorization", "Basic " + token }, { "Accept", "application/json" } })
            .body;
    }

    // Logs the user in and asks every reading endpoint with the ids of the login's answer.
    void captureAnswersOf(const QString& user, const QStringList& endpoints)
    {
        const QByteArray login = post(QStringLiteral("LoginUser"),
            formOf({ { QStringLiteral("user"), user }, { QStringLiteral("password"), demoPassword() } }), {});
        // The login's answer is kept as well: it is compared like the others and counts as one
        // more row for the user.
        m_answers.append({ user + QStringLiteral(" LoginUser"), login });
        const auto envelope = ResponseAPI::Parse(login);
        // A failed check here returns from this helper only. The loop in initTestCase goes on with
        // the next user, while QtTest still records the failure.
        QVERIFY2(envelope && envelope->IsSuccess(), qPrintable(user));
        const auto profile = envelope->Decode<ProfileUserNeighbor>(QStringLiteral("Profile"));
        QVERIFY(profile);
        // A user without a property gets the plain word none in this entry instead of a record, so
        // it is told apart before decoding. Both ids below then become 0.
        const auto property = envelope->Entry(QStringLiteral("LastProperty")) == QStringLiteral("none")
            ? std::nullopt
            : envelope->Decode<NeighborProperty>(QStringLiteral("LastProperty"));
        const QString propertyId = QString::number(property ? property->Id : 0);
        const QString associationId = QString::number(property ? property->Association().Id : 0);
        // One form serves all the endpoints, so the property's id goes in under both names,
        // PropertyId and idProperty.
        const QByteArray form = formOf({ { QStringLiteral("idUser"), QString::number(profile->Id) },
            { QStringLiteral("PropertyId"), propertyId }, { QStringLiteral("idProperty"), propertyId },
            { QStringLiteral("AssociationId"), associationId }, { QStringLiteral("YearPay"), QStringLiteral("2026") },
            { QStringLiteral("MonthPay"), QStringLiteral("12") } });
        // Answers are stored whatever they say: a refusal for a user who may not ask is still an
        // envelope both readers must agree on.
        for (const QString& endpoint : endpoints)
            m_answers.append({ user + QLatin1Char(' ') + endpoint, post(endpoint, form, user) });
    }

    void writeCaptures(const QString& dir) const
    {
        QDir().mkpath(dir);
        for (const auto& [name, body] : m_answers) {
            QString file = name;
            file.replace(QLatin1Char('@'), QLatin1Char('_')).replace(QLatin1Char(' '), QLatin1Char('-'));
            QFile out(QDir(dir).filePath(file + QStringLiteral(".json")));
            if (out.open(QIODevice::WriteOnly))
                out.write(body);
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!DevServer::program().isEmpty(), "VELMORA_DEVSERVER names the server binary");
        QVERIFY(m_dir.isValid());
        m_server = std::make_unique<DevServer>(m_dir.filePath(QStringLiteral("agreement.sqlite")));
        QVERIFY(m_server->start());
        // An unset variable and an empty one both choose the short run, which gathers 16 answers:
        // 3 logins and 13 endpoint calls.
        const QString captureDir = qEnvironmentVariable("VELMORA_CAPTURE_ANSWERS");
        if (captureDir.isEmpty()) {
            for (const auto& [user, endpoints] : kShortRun)
                captureAnswersOf(user, endpoints);
            return;
        }
        // Here 7 users each give a login and 26 endpoint answers, 189 in all. The tests below then
        // run over these instead of the short list.
        for (const QString& user : kUsers)
            captureAnswersOf(user, kReadingEndpoints);
        writeCaptures(captureDir);
    }

    // Ends the server while the directory holding its database still exists.
    void cleanupTestCase() { m_server.reset(); }

    void everyAnswerReadsAlike_data()
    {
        QTest::addColumn<QByteArray>("body");
        for (const auto& [name, body] : m_answers)
            QTest::newRow(qPrintable(name)) << body;
    }

    void everyAnswerReadsAlike()
    {
        QFETCH(QByteArray, body);
        // The body must first be readable as an envelope, so that two readers both refusing it
        // can't pass for agreement.
        QVERIFY(json::fromJsonThroughDocument<ResponseAPI>(body));
        // Gives one text for each difference found. They are joined line by line, so a failing row
        // shows them all at once.
        const QStringList found = fuzz::disagreementsOnAnswer(body);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // The answers carry the records filled: the comparison is not between two empty lists.
    void answersCarryRecords()
    {
        // Counts the UTF-16 units of the entry values, not bytes. Answers that are refused or
        // don't parse add nothing, so a server answering only errors stays at 0 and fails. The
        // same floor holds for the short run and the capture run.
        qsizetype payload = 0;
        for (const auto& [name, body] : m_answers) {
            if (const auto envelope = ResponseAPI::Parse(body); envelope && envelope->IsSuccess()) {
                for (const Dataresponse& entry : envelope->Data)
                    payload += entry.Value.size();
            }
        }
        QVERIFY2(payload > 50000, qPrintable(QString::number(payload)));
    }
};

QTEST_GUILESS_MAIN(DevServerReaderAgreementTest)
#include "tst_devserver_reader_agreement.moc"
