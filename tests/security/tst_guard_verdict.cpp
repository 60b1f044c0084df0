// The verdict band of the guard station: every answer to a code, and every way of getting none,
// ends in the band with its words, its colour and its sound; a code that could not be checked
// stays in the input, and "Reintentar" sends it again.

#include "GateCodes.h"
#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"
#include "VerdictSoundDouble.h"

#include "platform/VerdictSound.h"
#include "security/AccessControlController.h"
#include "state/AppDataConfig.h"
#include "state/Settings.h"
#include "time/Clock.h"

#include <QtEndian>

#include <QtTest>

using namespace velmora;
using test::envelope;

namespace {

// The manual clock starts here before each test. aCode passes this date to the code it builds, and
// the "valid" row spells out 22 and 23 dic 2026 in its expected text, so a new date here needs new
// text there.
const QDateTime kNow(QDate(2026, 12, 23), QTime(15, 0), Qt::LocalTime);
// Both colours are compared for equality with the band's own, so a slightly different shade on the
// screen fails every row of that kind.
const QColor kGreen(0x2e, 0x7d, 0x32);
const QColor kRed(0xc6, 0x28, 0x28);

VisitCodeVigilant aCode(const QString& code, const QString& type)
{
    return test::aGateCode(5, code, type, kNow.date());
}
QByteArray codeAnswer(const VisitCodeVigilant& code)
{
    return test::gateCodeAnswer(code);
}

// Answer for a resident's own code: the neighbor is turned into JSON first and travels as a string
// inside the envelope. The debtor status and the street number 3 reappear in the expected "Vecino
// moroso" and "Calle Pino No. 3 int. 0"; no interior number is set here.
QByteArray neighborAnswer()
{
    NeighborInAsociation neighbor;
    ProfileUserNeighbor resident;
    resident.Name = QStringLiteral("Ana");
    resident.LastName = QStringLiteral("Robles");
    neighbor.Neighbor = resident;
    NeighborProperty home;
    home.Street = QStringLiteral("Calle Pino");
    home.NumExt = 3;
    home.FinancialStatus = QStringLiteral("Debtor");
    neighbor.Property = home;
    return envelope(QStringLiteral("Success"), QStringLiteral("IsNeighbor"),
        { { QStringLiteral("Neighbor"), QString::fromUtf8(json::toJson(neighbor)) } });
}

// How the server is reached for a row.
enum Wire { Answers, Refuses, Hangs };

} // namespace

// Runs the access control screen against a loopback server, a recording scene host, a sound double
// and a manual clock. A test sets how the server behaves, opens the screen, submits a code through
// type(), waits for the band and then reads its labels, colour, sound and the input. The screen is
// a local of each test, so it is gone before cleanup() drops the doubles.
class TestGuardVerdict : public QObject {
    Q_OBJECT

    std::unique_ptr<test::LoopbackServer> server;
    std::unique_ptr<test::RecordingSceneHost> host;
    // Keeps one entry per sound played, in order: true for allowed, false for refused.
    std::unique_ptr<test::VerdictSoundDouble> sound;

    // The host receives the pointer before Start(), so it already knows the screen while Start()
    // runs. Ownership goes to the caller, who must hold the result for as long as the screen is
    // needed.
    std::unique_ptr<AccessControlController> open()
    {
        auto screen = std::make_unique<AccessControlController>();
        host->controller = screen.get();
        screen->Start();
        return screen;
    }

    // Looks the label up inside pnlVerdict, not on the whole screen; the name is read as Latin-1,
    // so keep it to plain ASCII.
    static QString band(AccessControlController& s, const char* name)
    {
        return s.panel(QStringLiteral("pnlVerdict"))(QString::fromLatin1(name)).text();
    }
    static bool bandShown(AccessControlController& s) { return s.ui(QStringLiteral("pnlVerdict")).shown(); }

    // Filling the input does not submit it here; the explicit handler call does. The answer comes
    // later, so callers wait for the band before reading it.
    void type(AccessControlController& s, const QString& code)
    {
        s.ui(QStringLiteral("txtCodeValidate")).setText(code);
        s.CodeEnteredHandled();
    }

private slots:
    // QtTest runs this before each test and each data row, so requests and played sounds start
    // from empty every time. The server must exist before its address is copied into the
    // configuration.
    void init()
    {
        test::freshRun();
        Clock::useManualTime(kNow);
        server = std::make_unique<test::LoopbackServer>();
        host = std::make_unique<test::RecordingSceneHost>(QStringLiteral("AccessControl"));
        sound = std::make_unique<test::VerdictSoundDouble>();
        AppDataConfig::Instance()->UrlServer = server->baseUrl();
        test::logInAsGuard();
    }
    // QtTest calls this after a failed check too, so the manual clock never leaks into the next
    // test. The doubles go in the reverse order of their creation.
    void cleanup()
    {
        sound.reset();
        host.reset();
        server.reset();
        Clock::useSystemTime();
    }

    // Column names and types must match the QFETCH lines of the test below, which is why the enum
    // is stored as int. Plain literals reach the QString columns as UTF-8, so the accents survive.
    // Retry is true just where no usable answer came; a refusal is an answer and clears the input.
    void everyOutcomeEndsInTheBand_data()
    {
        QTest::addColumn<int>("wire");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<bool>("allowed"); // green band and the allowed sound
        QTest::addColumn<QString>("house");
        QTest::addColumn<QString>("validity");
        QTest::addColumn<bool>("retry"); // "Reintentar" shown, the code kept in the input

        const QString lucia = QStringLiteral("Lucía Hernández en Av. Robles #14");
        // The window runs from 10:00 the day before the clock's date to 23:59 on that date, so
        // 15:00 on the 23rd falls inside it.
        QTest::newRow("valid") << int(Answers) << 200
                               << codeAnswer(aCode(QStringLiteral("AB12CD"), QStringLiteral("Personal")))
                               << "ACCESO PERMITIDO" << true << lucia
                               << "Personal · Del 22 dic 2026, 10:00 al 23 dic 2026, 23:59" << false;
        QTest::newRow("permanent") << int(Answers) << 200
                                   << codeAnswer(aCode(QStringLiteral("AB12CD"), QStringLiteral("Permanente")))
                                   << "ACCESO PERMITIDO" << true << lucia << "Permanente · Sin vigencia" << false;
        // A resident in debt is still let in: the status only adds words to the validity line, and
        // the band stays green.
        QTest::newRow("a resident's profile code") << int(Answers) << 200 << neighborAnswer() << "ACCESO PERMITIDO"
                                                   << true << "Ana Robles · Calle Pino No. 3 int. 0"
                                                   << "Residente · Vecino moroso" << false;
        // A refusal arrives with HTTP 200; only the envelope tells it from a success. The spelling
        // "Warnning" is part of what the screen is fed, so keep it as it stands.
        const auto refusal
            = [](const char* message) { return envelope(QStringLiteral("Warnning"), QString::fromLatin1(message)); };
        QTest::newRow("expired") << int(Answers) << 200 << refusal("Expired") << "Código vencido" << false << ""
                                 << "" << false;
        QTest::newRow("already used") << int(Answers) << 200 << refusal("AlreadyValidated") << "Código ya utilizado"
                                      << false << ""
                                      << "" << false;
        QTest::newRow("every entry used")
            << int(Answers) << 200 << refusal("NotAvalibleCodes") << "Accesos del código agotados" << false << ""
            << "" << false;
        QTest::newRow("not yet valid") << int(Answers) << 200 << refusal("NotYetValid") << "Código aún no vigente"
                                       << false << ""
                                       << "" << false;
        QTest::newRow("unknown code") << int(Answers) << 200 << refusal("NoValid") << "Código no válido" << false << ""
                                      << "" << false;
        QTest::newRow("disabled") << int(Answers) << 200 << refusal("Disabled") << "Código deshabilitado" << false << ""
                                  << "" << false;
        QTest::newRow("house not taking visits")
            << int(Answers) << 200 << refusal("Unavailable") << "Casa no disponible para visitas" << false << ""
            << "" << false;
        // A message without wording of its own gets the general verdict, and the server's text
        // goes unchanged into the validity line.
        QTest::newRow("another refusal") << int(Answers) << 200 << refusal("Guardia fuera de turno")
                                         << "Rechazado por el servidor" << false << ""
                                         << "Guardia fuera de turno" << false;
        // The server did answer, so this counts as a rejection without retry, unlike the HTTP 500
        // row that follows.
        QTest::newRow("an error") << int(Answers) << 200
                                  << envelope(QStringLiteral("Error"), QStringLiteral("Object reference"))
                                  << "Rechazado por el servidor" << false << ""
                                  << "Object reference" << false;
        QTest::newRow("server failing") << int(Answers) << 500 << QByteArray("<html></html>")
                                        << "Error del servidor: no se pudo validar" << false << ""
                                        << "" << true;
        // Status 200 alone is not enough: a body that cannot be read as an envelope counts as a
        // server failure and may be retried.
        QTest::newRow("no envelope") << int(Answers) << 200 << QByteArray("Service Unavailable")
                                     << "Error del servidor: no se pudo validar" << false << ""
                                     << "" << true;
        // A success that names a code but carries none must not open the gate; it ends red, with
        // the code kept for another try.
        QTest::newRow("a success without its code")
            << int(Answers) << 200 << envelope(QStringLiteral("Success"), QStringLiteral("Code"))
            << "Error del servidor: no se pudo validar" << false << ""
            << "" << true;
        // Status and body are placeholders here and in the next row, since no reply is ever sent.
        QTest::newRow("server down") << int(Refuses) << 0 << QByteArray() << "Sin conexión: no se pudo validar" << false
                                     << ""
                                     << "" << true;
        QTest::newRow("server not answering")
            << int(Hangs) << 0 << QByteArray() << "Sin conexión: no se pudo validar" << false << ""
            << "" << true;
    }
    // The server's behaviour is set before the screen opens, so the first request already meets
    // it.
    void everyOutcomeEndsInTheBand()
    {
        QFETCH(int, wire);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, verdict);
        QFETCH(bool, allowed);
        QFETCH(QString, house);
        QFETCH(QString, validity);
        QFETCH(bool, retry);
        if (wire == Answers)
            server->replyTo("ValidateAccessCode", status, body);
        else if (wire == Hangs)
            server->hangOn("ValidateAccessCode");
        else
            AppDataConfig::Instance()->UrlServer = test::refusingBaseUrl();
        auto screen = open();
        // Without this check, a band shown from the start would satisfy the wait below before any
        // answer came.
        QVERIFY(!bandShown(*screen));
        type(*screen, QStringLiteral("AB12CD"));
        if (wire == Hangs) {
            // The request must have reached the server before time moves, so that its timeout is
            // already running; one millisecond past the limit then expires it without a real wait.
            QVERIFY(server->waitForRequests(1));
            Clock::advance(Settings::current().requestTimeoutMs + 1);
        }
        WAIT_VERIFY(bandShown(*screen));
        QCOMPARE(band(*screen, "lblVerdict"), verdict);
        QCOMPARE(band(*screen, "lblVerdictCode"), QStringLiteral("AB12CD"));
        QCOMPARE(band(*screen, "lblVerdictHouse"), house);
        QCOMPARE(band(*screen, "lblVerdictValidity"), validity);
        QCOMPARE(screen->ui(QStringLiteral("pnlVerdict")).color(), allowed ? kGreen : kRed);
        // Comparing the whole list also proves that the sound was played exactly once.
        QCOMPARE(sound->played, QList<bool> { allowed });
        QCOMPARE(screen->panel(QStringLiteral("pnlVerdict"))(QStringLiteral("btnRetry")).shown(), retry);
        QCOMPARE(screen->ui(QStringLiteral("txtCodeValidate")).text(), retry ? QStringLiteral("AB12CD") : QString());
        QVERIFY(!screen->loader().shown());
    }

    void theBandStaysUntilATapOrTheNextCode()
    {
        server->replyTo("ValidateAccessCode", 200, envelope(QStringLiteral("Warnning"), QStringLiteral("Expired")));
        auto screen = open();
        type(*screen, QStringLiteral("AB12CD"));
        WAIT_VERIFY(bandShown(*screen));
        // Ten minutes, 600,000 ms, pass on the manual clock: the band has no timeout of its own.
        Clock::advance(10 * 60 * 1000);
        QVERIFY(bandShown(*screen));
        screen->DismissVerdict();
        QVERIFY(!bandShown(*screen));

        type(*screen, QStringLiteral("AB12CD"));
        WAIT_VERIFY(bandShown(*screen));
        // With no answer to come, no new verdict can appear, so the check below sees only whether
        // sending cleared the old one. It does not wait, so the band must hide within the submit
        // call itself.
        server->hangOn("ValidateAccessCode");
        type(*screen, QStringLiteral("ZZ99YY"));
        QVERIFY(!bandShown(*screen)); // the last verdict is not this code's
        // The count runs over the whole test: two answered requests for AB12CD, one of them after
        // the dismissal, and the one left hanging.
        QVERIFY(server->waitForRequests(3));
    }

    void aCodeThatCouldNotBeCheckedIsSentAgainOnRetry()
    {
        AppDataConfig::Instance()->UrlServer = test::refusingBaseUrl();
        auto screen = open();
        type(*screen, QStringLiteral("QW12ER"));
        WAIT_VERIFY(bandShown(*screen));
        QCOMPARE(band(*screen, "lblVerdict"), QStringLiteral("Sin conexión: no se pudo validar"));
        QCOMPARE(screen->ui(QStringLiteral("txtCodeValidate")).text(), QStringLiteral("QW12ER"));

        // The screen is already open, so this passes only if the address is read again for each
        // request.
        AppDataConfig::Instance()->UrlServer = server->baseUrl(); // the network is back
        server->replyTo(
            "ValidateAccessCode", 200, codeAnswer(aCode(QStringLiteral("QW12ER"), QStringLiteral("Personal"))));
        // The first attempt never reached this server, so request 0 is the retry, and its field
        // proves that the same code was sent again.
        screen->RetryValidation();
        QVERIFY(server->waitForRequests(1));
        QCOMPARE(server->requests().at(0).field(QStringLiteral("AccessCode")), QStringLiteral("QW12ER"));
        WAIT_COMPARE(band(*screen, "lblVerdict"), QStringLiteral("ACCESO PERMITIDO"));
        QVERIFY(screen->ui(QStringLiteral("pnlValidCode")).shown());
        QVERIFY(screen->ui(QStringLiteral("txtCodeValidate")).text().isEmpty());
        QCOMPARE(sound->played, (QList<bool> { false, true }));
    }

    // The two sounds are short, distinct and playable: a wave whose cue is heard, then silence.
    void theVerdictSoundsAreShortDistinctCues()
    {
        // Skips the 44-byte header and reads 16-bit little-endian samples; the at + 1 bound keeps
        // an odd last byte from being read as half a sample.
        const auto samples = [](bool allowed) {
            const QByteArray wav = VerdictCue::wav(allowed);
            QList<qint16> list;
            for (qsizetype at = 44; at + 1 < wav.size(); at += 2)
                list.append(qFromLittleEndian<qint16>(wav.constData() + at));
            return std::make_pair(wav, list);
        };
        // Number of samples in the audible part: at 8000 Hz, for instance, a 200 ms cue would end
        // at sample 1600.
        const int cueEnd = VerdictCue::kSampleRate * VerdictCue::kCueMs / 1000;
        QList<int> crossings;
        // Allowed goes first, so crossings.at(0) belongs to it in the final comparison.
        for (const bool allowed : { true, false }) {
            const auto [wav, list] = samples(allowed);
            QCOMPARE(wav.left(4), QByteArray("RIFF"));
            QCOMPARE(qFromLittleEndian<quint16>(wav.constData() + 20), quint16(1)); // PCM
            QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 24), quint32(VerdictCue::kSampleRate));
            // The data length in the header must equal the bytes that follow it.
            QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 40), quint32(wav.size() - 44));
            QCOMPARE(list.size(), VerdictCue::kSampleRate * VerdictCue::kLengthMs / 1000);
            int loud = 0;
            int crossed = 0;
            for (int i = 1; i < cueEnd; ++i) {
                // Widened to int before qAbs, because the magnitude of -32768 does not fit in
                // qint16.
                loud = std::max(loud, qAbs(int(list.at(i))));
                // Counts sign changes, with zero taken as positive: 3, -2, -1, 4 gives two.
                crossed += (list.at(i - 1) < 0) != (list.at(i) < 0) ? 1 : 0;
            }
            QVERIFY(loud > 10000);
            for (int i = cueEnd + 1; i < list.size(); ++i)
                QCOMPARE(list.at(i), qint16(0)); // a player that loops never sounds it twice
            crossings.append(crossed);
        }
        // Both counts cover the same number of samples, so they compare as pitch: with 40
        // crossings in the buzz, the allowed cue needs at least 121.
        QVERIFY(crossings.at(0) > 3 * crossings.at(1)); // allowed is bright, refused a low buzz
    }

    // A failed check normally leaves its code in the input for retry; text entered while the
    // request was under way takes precedence.
    void somethingTypedMeanwhileIsNotOverwritten()
    {
        AppDataConfig::Instance()->UrlServer = test::refusingBaseUrl();
        auto screen = open();
        type(*screen, QStringLiteral("QW12ER"));
        // Set without the handler, so it is typed but not sent, and before any wait, so the
        // failure has not been shown yet.
        screen->ui(QStringLiteral("txtCodeValidate")).setText(QStringLiteral("MN3"));
        WAIT_VERIFY(bandShown(*screen));
        QCOMPARE(screen->ui(QStringLiteral("txtCodeValidate")).text(), QStringLiteral("MN3"));
        // The band still names the code that was sent, not the one now in the input.
        QCOMPARE(band(*screen, "lblVerdictCode"), QStringLiteral("QW12ER"));
    }
};

QTEST_MAIN(TestGuardVerdict)
#include "tst_guard_verdict.moc"
