// The guard's writes on a network that drops: each is kept on disk while the server is down,
// listed as "pendiente de enviar", survives a restart of the client, and goes out in order,
// once, when the server answers again. One that may have reached the server waits as
// "sin confirmar" for the guard to send it again.

#include "GateCodes.h"
#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"
#include "VerdictSoundDouble.h"

#include "security/AccessControlController.h"
#include "state/AppDataConfig.h"
#include "state/Settings.h"
#include "time/Clock.h"
#include "tours/AccessControlDemo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QtTest>

using namespace velmora;
using test::envelope;

namespace {

// The manual clock starts here and aCode() dates its codes with the same day, so the codes and the
// station agree on today whatever the real date is.
const QDateTime kNow(QDate(2026, 12, 23), QTime(15, 0), Qt::LocalTime);
const QString kQueued
    = QStringLiteral("Sin conexión con el servidor: quedó pendiente de enviar y se enviará cuando vuelva la conexión.");
const QString kUnconfirmed = QStringLiteral(
    "El servidor no respondió: quedó sin confirmar. Revísalo en el historial antes de enviarlo otra vez.");

VisitCodeVigilant aCode(int id, const QString& code, const QString& type)
{
    return test::aGateCode(id, code, type, kNow.date());
}

// One of the guard's writes: how the guard makes it, and what it sends.
enum Write { Entry, Exit, VisitWithoutCode, Delivery };

// The least that identifies a write at the server: its endpoint and one form field with the value
// it must carry.
struct Sent {
    QByteArray endpoint;
    QString field;
    QString value;
};

// The values mirror what make() enters for the same write, such as plates XYZ-123 for an entry or
// code 7 for an exit; change both together.
Sent expected(Write write)
{
    switch (write) {
    case Entry:
        return { "SaveReportAccessControl", QStringLiteral("PlatesCar"), QStringLiteral("XYZ-123") };
    case Exit:
        return { "GetOutCodeUser", QStringLiteral("CodeId"), QStringLiteral("7") };
    case VisitWithoutCode:
        return { "SaveNewVisit", QStringLiteral("idProperty"), QStringLiteral("108") };
    case Delivery:
        return { "SaveReportAdviceAccess", QStringLiteral("IdAccess"), QStringLiteral("9") };
    }
    // The switch covers each Write; this return only serves a value cast from outside the enum.
    return {};
}

// The cases that build an Outbox directly open this path themselves, without a controller. The
// number is part of the path, which keeps the lists of different guards apart.
const QString kPath = Outbox::PathFor(QStringLiteral("guard-outbox"), 9);

// An entry's form as the outbox keeps it.
Form plates(const QString& plates)
{
    Form form;
    form.AddField(QStringLiteral("PlatesCar"), plates);
    return form;
}

// What an outbox's file holds: each write's label and state, in order.
QStringList inFile(const QString& path)
{
    // A missing file gives an empty list, just like a file without entries, so comparing with an
    // empty list accepts both.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList kept;
    // The states read here are the stored words, such as "pending" or "sending", not the Spanish
    // texts shown in the rows.
    for (const QJsonValue& entry : QJsonDocument::fromJson(file.readAll())["entries"].toArray())
        kept << entry["label"].toString() + QStringLiteral(": ") + entry["state"].toString();
    return kept;
}

// Holds an outbox's file writer until released: whatever waits for the disk waits for it.
class HeldWriter {
public:
    // The semaphore starts with no permits, so the posted task blocks the writer and, as tasks run
    // in order, everything posted after it. The task uses this object, which must stay in place
    // until the gate opens.
    explicit HeldWriter(OrderedWriter& writer)
    {
        writer.post([this] { m_gate.acquire(); });
    }
    // A failed check returns from the case early; releasing here keeps the writer from staying
    // blocked. Declare the holder after its outbox, so that it is destroyed, and the gate opened,
    // before the outbox goes.
    ~HeldWriter() { release(); }
    void release()
    {
        // The exchange lets only the first call through, so the destructor does nothing after an
        // explicit release.
        if (!std::exchange(m_released, true))
            m_gate.release();
    }

private:
    QSemaphore m_gate;
    bool m_released = false;
};

} // namespace

// Cases play the station at two levels: through a controller, as the guard sees it, or on an
// Outbox alone, where the order of disk and network steps can be held and inspected. Destroying
// either one stands for the client stopping, and building it again on the same file for a restart.
class TestGuardOutbox : public QObject {
    Q_OBJECT

    std::unique_ptr<test::LoopbackServer> server;
    std::unique_ptr<test::RecordingSceneHost> host;
    test::VerdictSoundDouble sound;
    // A base address that refuses connections, so a send fails at once and surely did not arrive,
    // unlike one that hangs.
    QString down;

    // Each call is a new run of the station, which reads the kept file in the process. The earlier
    // controller must be gone first if the case is about a restart.
    std::unique_ptr<AccessControlController> open()
    {
        auto screen = std::make_unique<AccessControlController>();
        // The host holds a plain pointer, set before Start() so that the screen already has its
        // host while it starts.
        host->controller = screen.get();
        screen->Start();
        return screen;
    }

    // Makes the write as the guard does, from its form; returns whether the form was emptied.
    bool make(AccessControlController& s, Write write)
    {
        switch (write) {
        case Entry:
            // Puts the code in place as if the server had just validated it, which spares each
            // entry a validation request that would disturb the request counts.
            s.SetValidatedCode(aCode(7, QStringLiteral("AB12CD"), QStringLiteral("Personal")));
            s.ui(QStringLiteral("txtPlates")).setText(QStringLiteral("XYZ-123"));
            s.SaveReportCodeHandled();
            // The plates are read only after the loader is gone, because the form is emptied once
            // the write's outcome is known.
            return waitUntilSettled(s) && s.ui(QStringLiteral("txtPlates")).text().isEmpty();
        case Exit:
            // The exit is made from a code in the history, so the list is seeded with code 7
            // before the handler is called with that id.
            DemoAccess<AccessControlController>::history(s)
                = { aCode(7, QStringLiteral("AB12CD"), QStringLiteral("Personal")) };
            s.GetOutCodeHandled(7);
            // An exit has no form to empty; settling is the whole result.
            return waitUntilSettled(s);
        case VisitWithoutCode:
            DemoAccess<AccessControlController>::pickedResident(s) = aCode(8, QString(), QString());
            s.TypeAccess = QStringLiteral("Personal");
            s.ui(QStringLiteral("txtDescriptionVisit")).setText(QStringLiteral("Técnico del gas"));
            s.ui(QStringLiteral("txtPlatesVisit")).setText(QStringLiteral("GAS-001"));
            s.SaveNewVisitHandled();
            // Both the picked resident and the typed plates must be cleared, or the next visit
            // could start with the data of this one.
            return waitUntilSettled(s) && !DemoAccess<AccessControlController>::pickedResident(s)
                && s.ui(QStringLiteral("txtPlatesVisit")).text().isEmpty();
        case Delivery:
            DemoAccess<AccessControlController>::pickedAdvice(s)
                = aCode(9, QStringLiteral("EN7REG"), QStringLiteral("Entrega"));
            s.ui(QStringLiteral("txtPlatesAdvice")).setText(QStringLiteral("MOTO-9"));
            s.SaveReportAdviceAccessHandled();
            return waitUntilSettled(s) && s.ui(QStringLiteral("txtPlatesAdvice")).text().isEmpty();
        }
        return false;
    }

    // The loader is shown while the guard waits for a write, so its disappearance marks the end,
    // whether sent, kept or refused. The result is false if that takes too long.
    static bool waitUntilSettled(AccessControlController& s)
    {
        return test::waitUntil([&] { return !s.loader().shown(); });
    }

    static QStringList rows(AccessControlController& s, const char* widget)
    {
        QStringList texts;
        for (int row = 0; row < s.outboxRows().count(); ++row)
            texts << s.outboxRows().item(row)(QString::fromLatin1(widget)).text();
        return texts;
    }

    // Only the address changes and no outbox is told, so a kept write still waits for the next
    // try, for Flush() or for another sign that the server answers.
    void serverIsBack() { AppDataConfig::Instance()->UrlServer = server->baseUrl(); }
    void serverGoesDown() { AppDataConfig::Instance()->UrlServer = down; }

private slots:
    void init()
    {
        test::freshRun();
        Clock::useManualTime(kNow);
        // The server runs from the start, but the station is pointed at the refusing address, so a
        // case can count zero requests before it calls serverIsBack().
        server = std::make_unique<test::LoopbackServer>();
        host = std::make_unique<test::RecordingSceneHost>(QStringLiteral("AccessControl"));
        down = test::refusingBaseUrl();
        serverGoesDown();
        test::logInAsGuard();
        QFile::remove(kPath); // each case starts with no kept write
    }
    void cleanup()
    {
        host.reset();
        server.reset();
        Clock::useSystemTime();
    }

    void aWriteMadeWhileTheServerIsDownGoesOnceItIsBack_data()
    {
        // The write travels as an int, which the test data can hold without registering the enum
        // as a metatype.
        QTest::addColumn<int>("write");
        QTest::newRow("an entry") << int(Entry);
        QTest::newRow("an exit") << int(Exit);
        QTest::newRow("a visit without code") << int(VisitWithoutCode);
        QTest::newRow("a delivery") << int(Delivery);
    }
    void aWriteMadeWhileTheServerIsDownGoesOnceItIsBack()
    {
        QFETCH(int, write);
        const Sent sent = expected(Write(write));
        {
            auto screen = open();
            // Kept counts as done for the guard: the form is emptied even though nothing has
            // reached the server.
            QVERIFY(make(*screen, Write(write)));
            QCOMPARE(screen->alert().Content, kQueued);
            QCOMPARE(rows(*screen, "Status"), QStringList { QStringLiteral("pendiente de enviar") });
            // A pending write goes out by itself, so no button to resend it is offered.
            QVERIFY(!screen->outboxRows().item(0)(QStringLiteral("btnResend")).shown());
            Clock::advance(screen->outbox()->retryMs); // still down: tried again, kept again
            WAIT_VERIFY(!screen->outbox()->sending());
            QCOMPARE(rows(*screen, "Status"), QStringList { QStringLiteral("pendiente de enviar") });
        } // the client stops

        QVERIFY(QFile::exists(Outbox::PathFor(QStringLiteral("guard-outbox"), 9)));
        // The answer is set up before the station opens, because opening it is what sends the kept
        // write.
        server->replyTo(sent.endpoint, 200, envelope(QStringLiteral("Success"), QString(), {}));
        serverIsBack();
        auto screen = open(); // a new run of the station reads the same file and sends it
        QVERIFY(server->waitForRequests(1));
        WAIT_VERIFY(screen->outboxRows().count() == 0);
        // Ten more retry intervals pass, so a write that was wrongly left in the list would be
        // sent a second time and break the count below.
        Clock::advance(10 * screen->outbox()->retryMs);
        QCoreApplication::processEvents();
        QCOMPARE(server->requests().size(), 1);
        const test::CapturedRequest& request = server->requests().at(0);
        QCOMPARE(request.endpoint(), sent.endpoint);
        QCOMPARE(request.field(sent.field), sent.value);
        // The kept form alone is not enough: a write sent after a restart must still carry the
        // session's authorization.
        QVERIFY(!request.header("Authorization").isEmpty());
    }

    void writesGoInTheOrderTheyWereMade()
    {
        {
            auto screen = open();
            // The order differs on purpose from that of the enum (Entry, Exit, VisitWithoutCode,
            // Delivery), so sending by kind instead of by time would fail.
            for (const Write write : { Entry, Delivery, Exit, VisitWithoutCode })
                QVERIFY(make(*screen, write));
            QCOMPARE(rows(*screen, "Title"),
                (QStringList { QStringLiteral("Entrada AB12CD · XYZ-123 · Lucía Hernández en Av. Robles #14"),
                    QStringLiteral("Entrega EN7REG · Lucía Hernández"), QStringLiteral("Salida AB12CD"),
                    QStringLiteral("Visita sin código · Personal · GAS-001 · Lucía Hernández") }));
        }
        for (const Write write : { Entry, Delivery, Exit, VisitWithoutCode })
            server->replyTo(expected(write).endpoint, 200, envelope(QStringLiteral("Success"), QString(), {}));
        serverIsBack();
        auto screen = open();
        QVERIFY(server->waitForRequests(4));
        WAIT_VERIFY(screen->outboxRows().count() == 0);
        QList<QByteArray> order;
        for (const auto& request : server->requests())
            order << request.endpoint();
        QCOMPARE(order,
            (QList<QByteArray> {
                "SaveReportAccessControl", "SaveReportAdviceAccess", "GetOutCodeUser", "SaveNewVisit" }));
        screen->outbox()->waitForWrites(); // the file is written behind the queue
        // Once all is sent the file may be gone or hold just an empty list; under 40 bytes leaves
        // no room for a kept form.
        QVERIFY(!QFile::exists(Outbox::PathFor(QStringLiteral("guard-outbox"), 9))
            || QFile(Outbox::PathFor(QStringLiteral("guard-outbox"), 9)).size() < 40);
    }

    void aWriteAfterAQueuedOneWaitsBehindIt()
    {
        auto screen = open();
        QVERIFY(make(*screen, Entry));
        serverIsBack(); // back, but the station has not tried again yet
        server->replyTo("SaveReportAccessControl", 200, envelope(QStringLiteral("Success"), QString(), {}));
        server->replyTo("SaveReportAdviceAccess", 200, envelope(QStringLiteral("Success"), QString(), {}));
        // The server would take this delivery now, but the entry before it is still waiting.
        // Sending it directly would reverse the order, so it is queued and no request leaves.
        QVERIFY(make(*screen, Delivery));
        QCOMPARE(screen->alert().Content, kQueued);
        QCOMPARE(server->requests().size(), 0);
        // A single retry interval is enough for both: after the first one succeeds the next
        // follows without waiting for another interval.
        Clock::advance(screen->outbox()->retryMs);
        QVERIFY(server->waitForRequests(2));
        QCOMPARE(server->requests().at(0).endpoint(), QByteArray("SaveReportAccessControl"));
        QCOMPARE(server->requests().at(1).endpoint(), QByteArray("SaveReportAdviceAccess"));
        WAIT_VERIFY(screen->outboxRows().count() == 0);
    }

    void anAnswerToACodeSendsWhatWasKept()
    {
        auto screen = open();
        QVERIFY(make(*screen, Exit));
        serverIsBack();
        server->replyTo("ValidateAccessCode", 200, envelope(QStringLiteral("Warnning"), QStringLiteral("NoValid")));
        server->replyTo("GetOutCodeUser", 200, envelope(QStringLiteral("Success"), QString(), {}));
        screen->ui(QStringLiteral("txtCodeValidate")).setText(QStringLiteral("AB12CD"));
        // The clock is not advanced, so only the answer to this code can set off the kept exit.
        // Even a "NoValid" answer proves that the server is reachable.
        screen->CodeEnteredHandled(); // the next visitor's code, before the next try is due
        QVERIFY(server->waitForRequests(2));
        // Request 0 is the validation itself; the kept exit comes after it.
        QCOMPARE(server->requests().at(1).endpoint(), QByteArray("GetOutCodeUser"));
        WAIT_VERIFY(screen->outboxRows().count() == 0);
    }

    void aWriteWithoutAnAnswerWaitsForTheGuard()
    {
        serverIsBack();
        // The server takes the request and never answers, so the station cannot know whether the
        // entry was saved.
        server->hangOn("SaveReportAccessControl");
        {
            auto screen = open();
            screen->SetValidatedCode(aCode(7, QStringLiteral("AB12CD"), QStringLiteral("Personal")));
            screen->ui(QStringLiteral("txtPlates")).setText(QStringLiteral("XYZ-123"));
            screen->SaveReportCodeHandled();
            QVERIFY(server->waitForRequests(1));
            // One millisecond past the timeout makes the request fail on the manual clock without
            // a real wait.
            Clock::advance(Settings::current().requestTimeoutMs + 1);
            WAIT_COMPARE(screen->alert().Content, kUnconfirmed);
            QCOMPARE(rows(*screen, "Status"), QStringList { QStringLiteral("sin confirmar") });
            // Sending again could record the entry twice, so here, unlike for a pending write, the
            // choice is given to the guard.
            QVERIFY(screen->outboxRows().item(0)(QStringLiteral("btnResend")).shown());
            QVERIFY(screen->ui(QStringLiteral("txtPlates")).text().isEmpty());
            Clock::advance(10 * screen->outbox()->retryMs);
            QCoreApplication::processEvents();
            QCOMPARE(server->requests().size(), 1); // never again by itself
        }
        auto screen = open();
        // The doubt is on disk too: a restart neither turns the write back into a pending one nor
        // sends it.
        QCOMPARE(rows(*screen, "Status"), QStringList { QStringLiteral("sin confirmar") });
        Clock::advance(10 * screen->outbox()->retryMs);
        QCoreApplication::processEvents();
        QCOMPARE(server->requests().size(), 1);

        // The hang has to be lifted before the new answer is set, or the resent write would get no
        // answer either.
        server->forget("SaveReportAccessControl");
        server->replyTo("SaveReportAccessControl", 200, envelope(QStringLiteral("Success"), QString(), {}));
        screen->OutboxButton(0, QStringLiteral("btnResend")); // the guard checked: it did not arrive
        QVERIFY(server->waitForRequests(2));
        WAIT_VERIFY(screen->outboxRows().count() == 0);
        // The form was emptied in the previous run, so the plates can only come from the kept
        // file.
        QCOMPARE(server->requests().at(1).field(QStringLiteral("PlatesCar")), QStringLiteral("XYZ-123"));
    }

    void aWriteInFlightWhenTheClientStopsIsUnconfirmed()
    {
        serverIsBack();
        server->hangOn("GetOutCodeUser");
        {
            auto screen = open();
            // make() is not used here, because it would wait for the loader to go and this answer
            // never comes.
            screen->GetOutCodeHandled(7);
            QVERIFY(server->waitForRequests(1));
        } // closed while the server holds the answer
        auto screen = open();
        // The request had left when the client stopped, so the next run must treat it as possibly
        // received.
        QCOMPARE(rows(*screen, "Status"), QStringList { QStringLiteral("sin confirmar") });
        Clock::advance(10 * screen->outbox()->retryMs);
        QCoreApplication::processEvents();
        QCOMPARE(server->requests().size(), 1);
        screen->OutboxButton(0, QStringLiteral("btnDiscard"));
        QCOMPARE(screen->outboxRows().count(), 0);
        // The comma makes the old controller go before the new one opens, so the new run reads a
        // file that the old one has finished with and the discard is tested from disk.
        auto again = (screen.reset(), open());
        QCOMPARE(again->outboxRows().count(), 0);
    }

    void aQueuedWriteTheServerRefusesIsKeptWithItsReason()
    {
        {
            auto screen = open();
            QVERIFY(make(*screen, Exit));
        }
        serverIsBack();
        server->replyTo(
            "GetOutCodeUser", 200, envelope(QStringLiteral("Error"), QStringLiteral("El código no existe")));
        auto screen = open();
        QVERIFY(server->waitForRequests(1));
        // A refusal is an answer, so the write is neither pending nor in doubt: it stays listed
        // with the server's message and is not tried again until the guard acts.
        WAIT_COMPARE(rows(*screen, "Status"), QStringList { QStringLiteral("rechazado por el servidor") });
        QCOMPARE(rows(*screen, "Message"), QStringList { QStringLiteral("El código no existe") });
        Clock::advance(10 * screen->outbox()->retryMs);
        QCoreApplication::processEvents();
        QCOMPARE(server->requests().size(), 1);
        screen->OutboxButton(0, QStringLiteral("btnDiscard"));
        QCOMPARE(screen->outboxRows().count(), 0);
    }

    // The counterpart of a refused kept write: the guard is still at the form, so the server's
    // message is shown, the plates stay for correction and nothing enters the outbox.
    void aRefusalWhileTheGuardWaitsIsShownAsEver()
    {
        serverIsBack();
        server->replyTo("SaveReportAccessControl", 200,
            envelope(QStringLiteral("Warnning"), QStringLiteral("El código ya expiró")));
        auto screen = open();
        screen->SetValidatedCode(aCode(7, QStringLiteral("AB12CD"), QStringLiteral("Personal")));
        screen->ui(QStringLiteral("txtPlates")).setText(QStringLiteral("XYZ-123"));
        screen->SaveReportCodeHandled();
        WAIT_COMPARE(screen->alert().Content, QStringLiteral("El código ya expiró"));
        QCOMPARE(screen->alert().Title, QStringLiteral("Validar código de acceso"));
        QCOMPARE(screen->ui(QStringLiteral("txtPlates")).text(), QStringLiteral("XYZ-123"));
        QVERIFY(screen->ui(QStringLiteral("pnlValidCode")).shown());
        QCOMPARE(screen->outboxRows().count(), 0);
    }

    void theKeptWritesAreTheGuardsAlone()
    {
        auto screen = open();
        QVERIFY(make(*screen, Entry));
        // The kept forms hold plates and visitors' data, so the file must be readable by its owner
        // only.
        QVERIFY(test::isOwnerOnly(Outbox::PathFor(QStringLiteral("guard-outbox"), 9)));
    }

    void anUnreadableFileIsKeptAsideNotOverwritten()
    {
        const QString path = Outbox::PathFor(QStringLiteral("guard-outbox"), 9);
        // No outbox has necessarily written yet, so the directory may not exist and opening the
        // file would fail.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // JSON cut off in the middle, as a write that was interrupted could leave it.
        file.write("{\"entries\": [ cut short");
        file.close();
        // This also demands the warning: Qt Test fails the case if the message never comes. It
        // must be announced before open(), which reads the file.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Outbox: unreadable file kept as ")));
        auto screen = open();
        QCOMPARE(screen->outboxRows().count(), 0);
        QFile aside(path + QStringLiteral(".unreadable"));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        // The bytes are kept exactly as found, so writes that cannot be parsed are not lost for
        // someone who looks at the file.
        QCOMPARE(aside.readAll(), QByteArray("{\"entries\": [ cut short"));
        QVERIFY(make(*screen, Exit)); // the station goes on with a new file
        QCOMPARE(rows(*screen, "Status"), QStringList { QStringLiteral("pendiente de enviar") });
    }

    // The file is written away from the interface thread; a write leaves only once it is on disk.
    void aWriteGoesOutOnlyOnceItsFileHasLanded()
    {
        serverIsBack();
        server->hangOn("SaveReportAccessControl");
        Outbox outbox(kPath);
        // The gate is posted before Send(), so the file write for this entry lines up behind it
        // and cannot land early.
        HeldWriter held(outbox.writer());
        outbox.Send(QStringLiteral("SaveReportAccessControl"), plates(QStringLiteral("XYZ-123")),
            QStringLiteral("Entrada"), nullptr, {});
        // The outbox already counts as sending while it waits for the disk, though no request has
        // left.
        QVERIFY(outbox.sending());
        // The wait is expected to run out: for 200 ms of running events no request may arrive
        // while the file is held back.
        QVERIFY(!test::waitUntil([&] { return !server->requests().isEmpty(); }, 200));
        QVERIFY(!QFile::exists(kPath));
        held.release();
        QVERIFY(server->waitForRequests(1));
        // The file says "sending" before the request leaves. That order lets a later run tell a
        // write that may have arrived from one that surely did not.
        QCOMPARE(inFile(kPath), QStringList { QStringLiteral("Entrada: sending") });
    }

    // Behind a write the server could not take, the next one waits; the guard is told it was
    // kept once it is on disk, not before.
    void aWriteIsSaidKeptOnlyOnceItIsOnDisk()
    {
        Outbox outbox(kPath);
        outbox.Send(QStringLiteral("SaveReportAccessControl"), plates(QStringLiteral("A-1")), QStringLiteral("A-1"),
            nullptr, {});
        WAIT_VERIFY(!outbox.sending()); // the server is down: kept, the next try due
        // The writer is held only after A-1 has settled as pending, so just the file write for B-2
        // is blocked.
        HeldWriter held(outbox.writer());
        QObject screen;
        bool told = false;
        // The flag turns true only for Queued, so a callback with another outcome would leave it
        // false and fail the wait below.
        outbox.Send(QStringLiteral("SaveReportAccessControl"), plates(QStringLiteral("B-2")), QStringLiteral("B-2"),
            &screen,
            [&](Outbox::Delivery delivery, const RequestResult&) { told = delivery == Outbox::Delivery::Queued; });
        QVERIFY(!test::waitUntil([&] { return told; }, 100));
        held.release();
        WAIT_VERIFY(told);
        // B-2 is pending without having been tried, since A-1 ahead of it has not gone out.
        QCOMPARE(inFile(kPath), (QStringList { QStringLiteral("A-1: pending"), QStringLiteral("B-2: pending") }));
    }

    void writesInQuickSuccessionReachTheFileAndTheServerInOrder()
    {
        const QStringList made { QStringLiteral("A-1"), QStringLiteral("B-2"), QStringLiteral("C-3"),
            QStringLiteral("D-4"), QStringLiteral("E-5") };
        Outbox outbox(kPath);
        // No events run between the calls, so the five writes pile up before the outbox can hear
        // of any result.
        for (const QString& car : made)
            outbox.Send(QStringLiteral("SaveReportAccessControl"), plates(car), car, nullptr, {});
        outbox.waitForWrites();
        const QStringList kept = inFile(kPath);
        QCOMPARE(kept.size(), made.size());
        // Only the labels are compared, because the state of the first write depends on how far
        // its sending has got by now.
        for (int i = 0; i < made.size(); ++i)
            QVERIFY2(kept.at(i).startsWith(made.at(i) + QStringLiteral(": ")), qPrintable(kept.join(", ")));
        WAIT_VERIFY(!outbox.sending()); // the server is down: all kept

        serverIsBack();
        server->replyTo("SaveReportAccessControl", 200, envelope(QStringLiteral("Success"), QString(), {}));
        // One interval takes out all five in turn; a wait per write would leave four behind, as
        // the clock stands still.
        Clock::advance(outbox.retryMs);
        QVERIFY(server->waitForRequests(int(made.size())));
        WAIT_VERIFY(outbox.entries().isEmpty());
        Clock::advance(10 * outbox.retryMs);
        QCoreApplication::processEvents();
        QStringList sent;
        for (const test::CapturedRequest& request : server->requests())
            sent << request.field(QStringLiteral("PlatesCar"));
        // Comparing the full list checks order, loss and duplicates at once.
        QCOMPARE(sent, made);
        outbox.waitForWrites();
        QCOMPARE(inFile(kPath), QStringList());
    }

    // Stopped after the file landed and before the request left: the write is on disk, and the
    // next run sends it once. Killed at that moment, the file left says it may have gone: the
    // guard decides, nothing goes twice by itself.
    void aStopBetweenTheWriteAndTheSendLosesNothing()
    {
        serverIsBack();
        server->replyTo("SaveReportAccessControl", 200, envelope(QStringLiteral("Success"), QString(), {}));
        const QString killed = kPath + QStringLiteral(".killed");
        // QFile::copy() does not overwrite, so a copy left by an earlier run would make the step
        // below fail.
        QFile::remove(killed);
        {
            Outbox outbox(kPath);
            outbox.Send(QStringLiteral("SaveReportAccessControl"), plates(QStringLiteral("XYZ-123")),
                QStringLiteral("Entrada"), nullptr, {});
            outbox.waitForWrites(); // landed; the interface thread has not heard it yet
            // A copy taken now is what a killed process would leave, since the outbox gets no
            // chance to correct the file.
            QVERIFY(QFile::copy(kPath, killed));
        }
        QCOMPARE(server->requests().size(), 0);
        // An orderly stop knows that the request never left, so it puts the state back from
        // "sending" to "pending" and the next run may send it freely.
        QCOMPARE(inFile(kPath), QStringList { QStringLiteral("Entrada: pending") });
        {
            Outbox next(kPath);
            // No controller is there to start the sending, so the case asks for it itself.
            next.Flush();
            QVERIFY(server->waitForRequests(1));
            WAIT_VERIFY(next.entries().isEmpty());
        }
        QCOMPARE(server->requests().at(0).field(QStringLiteral("PlatesCar")), QStringLiteral("XYZ-123"));

        Outbox afterKill(killed);
        QCOMPARE(afterKill.entries().size(), 1);
        // The copy still says "sending", which a new run reads as unconfirmed, because from disk
        // alone it cannot know whether the request left.
        QCOMPARE(afterKill.entries().first().state, Outbox::State::Unconfirmed);
        afterKill.Flush();
        Clock::advance(10 * afterKill.retryMs);
        QCoreApplication::processEvents();
        // The one request is from the orderly stop above; neither Flush() nor ten retry intervals
        // send the unconfirmed copy.
        QCOMPARE(server->requests().size(), 1);
    }

    void anotherGuardsWritesAreNotSent()
    {
        {
            auto screen = open();
            QVERIFY(make(*screen, Exit));
        }
        // The first guard's exit stays pending in its own file. The new login opens another list,
        // so the exit is neither shown to this guard nor sent under the wrong session, though the
        // server is back.
        test::logInAs(11, 3, { QStringLiteral("Vigilancia") });
        serverIsBack();
        auto screen = open();
        QCOMPARE(screen->outboxRows().count(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(server->requests().size(), 0);
    }
};

QTEST_MAIN(TestGuardOutbox)
#include "tst_guard_outbox.moc"
