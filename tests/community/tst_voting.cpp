// The voting screen: which polls are open and which are results, the time-left texts, the
// items of both lists, the debtor's refusal, the vote on the wire and its answers, the
// secretary's new-poll form with its checks in order, deleting, sections and back actions.

#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestEnvironment.h"

#include "community/VotingController.h"
#include "state/AppDataConfig.h"
#include "time/Clock.h"
#include "tours/CommunityDemos.h"

#include <QtTest>

using namespace velmora;
using VotingDemo = DemoAccess<VotingController>;
using test::envelope;

namespace {

// Fixed instant for the whole suite. init() loads it into Clock and the polls take their limits as
// offsets from it, so the expected texts do not depend on the day the tests run: kNow.addDays(2)
// must read "25 dic 2026".
const QDateTime kNow(QDate(2026, 12, 23), QTime(15, 0), Qt::LocalTime);

// Fills the AppDataConfig singleton directly, without a login request. Call it before open(),
// because Start() sends these ids with its first request. The defaults describe an owner without
// roles whose "Pay" status lets the vote through; "Debtor" is the status that gets refused.
void logIn(const QStringList& roles = {}, const QString& financialStatus = QStringLiteral("Pay"))
{
    ProfileUserNeighbor user;
    user.Id = 42;
    AppDataConfig::Instance()->CurrentProfileUser = user;
    NeighborProperty p;
    p.Id = 5;
    p.IsOwner = true;
    p.RolesUser = roles;
    p.FinancialStatus = financialStatus;
    AssociationNeighbor a;
    a.Id = 7;
    p.Assocation = a;
    AppDataConfig::Instance()->CurrentProperty = p;
}

OptionUserVoting option(int id, const QString& text, double percent = 0, const QString& image = {})
{
    OptionUserVoting o;
    o.Id = id;
    o.Option = text;
    o.PercentVote = percent;
    o.Image = image;
    return o;
}

// Option ids are derived from the poll id as id * 10 + n, so poll 1 owns options 11 and 12 and
// poll 3 owns 31, 32 and 33. selected takes such an option id, not a position; 0 stands for a
// property that has not voted.
UserVoting poll(int id, const QDateTime& limit, int selected = 0, int options = 2)
{
    UserVoting p;
    p.Id = id;
    p.Title = QStringLiteral("Votación %1").arg(id);
    // Compared with kNow rather than with Clock, so advancing the clock in a test leaves the
    // status as it was built. A limit equal to kNow still counts as Active.
    p.Status = limit >= kNow ? VotingStatus::Active : VotingStatus::Closed;
    p.LimitDate = limit;
    for (int n = 1; n <= options; ++n)
        p.OptionsList.append(option(id * 10 + n, QStringLiteral("Opción %1").arg(n)));
    p.OptionSelected = selected;
    return p;
}

// The list travels as JSON text inside a string field of the envelope, not as a nested array, so
// it is serialised on its own first. Going through UTF-8 keeps the accents of the titles intact.
QByteArray pollsAnswer(const QList<UserVoting>& polls)
{
    const JsonList<UserVoting> list(polls);
    return envelope(
        QStringLiteral("Success"), {}, { { QStringLiteral("listVoting"), QString::fromUtf8(json::toJson(list)) } });
}

// Reads the rows as displayed, the placeholder row included. A list without polls therefore gives
// one "No hay ..." title, not an empty QStringList.
QStringList titles(ListModel& list)
{
    QStringList shown;
    for (int row = 0; row < list.count(); ++row)
        shown.append(list.item(row)(QStringLiteral("Title")).text());
    return shown;
}

} // namespace

// QtTest runs init() and cleanup() around each test function and each data row, so no test
// inherits the server, host or clock of another. The usual path is logIn(), open(), a press on the
// controller, then a look at the alert, the lists and the requests the server recorded.
class TestVoting : public QObject {
    Q_OBJECT

    std::unique_ptr<test::LoopbackServer> server;
    std::unique_ptr<test::RecordingSceneHost> host;

    // Scripts the answer before Start(), since Start() is what sends the request. On return one
    // GetUserVoting has been counted, which is why tests with a reload wait for a count of 2.
    std::unique_ptr<VotingController> open(const QList<UserVoting>& polls = {})
    {
        server->replyTo("GetUserVoting", 200, pollsAnswer(polls));
        auto screen = std::make_unique<VotingController>();
        // The host only borrows the controller. The returned unique_ptr owns it, so the screen is
        // destroyed at the end of the test body, before cleanup() drops the host.
        host->controller = screen.get();
        screen->Start();
        // Both conditions are needed: a hidden loader alone could mean that loading has not begun,
        // and a received request alone does not mean that its answer has reached the lists.
        test::waitUntil([&] { return server->requestCount("GetUserVoting") >= 1 && !screen->loader().shown(); });
        return screen;
    }

    // Leaves a form that passes the checks, so a test can spoil one field and know which check
    // answered. Options 3 and 4 stay untouched, and the hour and minute go into text fields of
    // their own, apart from the date pickers.
    void fillForm(
        VotingController& s, const QString& hour = QStringLiteral("18"), const QString& minute = QStringLiteral("30"))
    {
        s.ViewNewVoting();
        s.ui(QStringLiteral("txtTitle")).setText(QStringLiteral("¿Pintamos la barda?"));
        s.ui(QStringLiteral("txtDescription")).setText(QStringLiteral("Color del muro"));
        s.ui(QStringLiteral("txtOption1")).setText(QStringLiteral("Sí"));
        s.ui(QStringLiteral("txtOption2")).setText(QStringLiteral("No"));
        s.ui(QStringLiteral("txtHour")).setText(hour);
        s.ui(QStringLiteral("txtMinute")).setText(minute);
        s.deadline().SetCustomDate(QDate(2026, 12, 30));
        // Comes after the pickers have been moved. anInvalidDeadlineDayIsRefused keeps the same
        // order before it asks IsValidDate().
        s.deadline().SetDatetime();
    }

private slots:
    // The clock is fixed before any controller exists, because the screen takes its initial
    // deadline from the current date. The server must exist before UrlServer is set, as its
    // address is only known from the running instance. A new server per run also starts the
    // request counts afresh.
    void init()
    {
        test::freshRun();
        Clock::useManualTime(kNow);
        server = std::make_unique<test::LoopbackServer>();
        host = std::make_unique<test::RecordingSceneHost>(QStringLiteral("Voting"));
        AppDataConfig::Instance()->UrlServer = server->baseUrl();
    }
    // Gives the real clock back, so that manual time does not outlast the test that needed it.
    void cleanup()
    {
        host.reset();
        server.reset();
        Clock::useSystemTime();
    }

    void openingAsksForThePollsOfTheSelectedProperty()
    {
        logIn();
        auto screen = open();
        const auto* request = server->lastRequestTo("GetUserVoting");
        QVERIFY(request);
        QCOMPARE(request->field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(request->field(QStringLiteral("AssociationId")), QStringLiteral("7"));
        QCOMPARE(request->field(QStringLiteral("PropertyId")), QStringLiteral("5"));
        QCOMPARE(screen->currentSection(), QStringLiteral("Main"));
        // Nobody has touched the pickers yet: the form's deadline starts on the manual clock's
        // current day.
        QCOMPARE(screen->deadline().dateTimeValue().date(), kNow.date());
        QVERIFY(!screen->ui(QStringLiteral("btnNewVoting")).shown());
    }

    // The administrator row shows that the button hangs on the "Secretario" role itself and not on
    // rank: "Administrador" alone is treated like a resident without roles.
    void onlyTheSecretaryGetsTheNewPollButton_data()
    {
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<bool>("shown");
        QTest::newRow("secretary") << QStringList { QStringLiteral("Secretario") } << true;
        QTest::newRow("administrator") << QStringList { QStringLiteral("Administrador") } << false;
        QTest::newRow("resident") << QStringList {} << false;
    }
    void onlyTheSecretaryGetsTheNewPollButton()
    {
        QFETCH(QStringList, roles);
        QFETCH(bool, shown);
        logIn(roles);
        auto screen = open({ poll(1, kNow.addDays(1)) });
        QCOMPARE(screen->ui(QStringLiteral("btnNewVoting")).shown(), shown);
        // The delete button inside each item follows the same role. The poll ends tomorrow and has
        // no vote, so row 0 is a real poll item and not the placeholder.
        QCOMPARE(screen->votes().item(0)(QStringLiteral("btnDelete")).shown(), shown);
    }

    // A poll is open only while its limit has not passed and the property has not voted. The limit
    // itself still belongs to the open side, one second later does not. Selections 11 and 12 are
    // the two options of poll 1, and either one moves the poll to the results whatever its limit.
    void pollsAreSortedIntoOpenPollsAndResults_data()
    {
        QTest::addColumn<QDateTime>("limit");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("open");
        QTest::newRow("deadline exactly now") << kNow << 0 << true;
        QTest::newRow("one second ago") << kNow.addSecs(-1) << 0 << false;
        QTest::newRow("tomorrow") << kNow.addDays(1) << 0 << true;
        QTest::newRow("voted, before the deadline") << kNow.addDays(1) << 12 << false;
        QTest::newRow("voted and closed") << kNow.addDays(-3) << 11 << false;
    }
    void pollsAreSortedIntoOpenPollsAndResults()
    {
        QFETCH(QDateTime, limit);
        QFETCH(int, selected);
        QFETCH(bool, open);
        logIn();
        // The fetched bool named open hides the member function, hence the explicit this.
        auto screen = this->open({ poll(1, limit, selected) });
        QCOMPARE(VotingDemo::openPolls(*screen).size(), open ? 1 : 0);
        QCOMPARE(VotingDemo::results(*screen).size(), open ? 0 : 1);
        // The list that does not get the poll still holds one row, the EmptyItem, so item(0) can
        // be asked on both sides.
        QCOMPARE(
            screen->votes().item(0).objectName(), open ? QStringLiteral("ItemVoting") : QStringLiteral("EmptyItem"));
        QCOMPARE(
            screen->results().item(0).objectName(), open ? QStringLiteral("EmptyItem") : QStringLiteral("ItemResult"));
    }

    // The server repeats the very same answer, with the status still Active, yet the poll changes
    // lists after the reload. The sorting thus follows the limit and the clock at load time, not
    // the status text.
    void aPollAtItsDeadlineIsAResultAfterTheNextReload()
    {
        logIn();
        auto screen = open({ poll(1, kNow) });
        QCOMPARE(titles(screen->votes()), QStringList { QStringLiteral("Votación 1") });
        Clock::advance(1000);
        screen->RefreshScene();
        WAIT_COMPARE(server->requestCount("GetUserVoting"), 2);
        // The second request being counted only proves that it arrived. The lists are read once
        // the loader is gone, when the answer has been worked in.
        WAIT_VERIFY(!screen->loader().shown());
        QCOMPARE(titles(screen->votes()), QStringList { QStringLiteral("No hay votaciones disponibles") });
        QCOMPARE(titles(screen->results()), QStringList { QStringLiteral("Votación 1") });
    }

    // The day part is left out when it is zero, and the clock part keeps two digits per field. The
    // first row is 191229 seconds: 2 days leave 18429, 5 hours leave 429, 7 minutes leave 9,
    // giving "2 d 05:07:09".
    void timeLeftIsWrittenAsDaysAndAClock_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("2 d 05:07:09") << qint64(2 * 86400 + 5 * 3600 + 7 * 60 + 9)
                                      << QStringLiteral("Tienes 2 d 05:07:09 para votar");
        QTest::newRow("at the deadline") << qint64(0) << QStringLiteral("Tienes 00:00:00 para votar");
        QTest::newRow("just under a day") << qint64(86399) << QStringLiteral("Tienes 23:59:59 para votar");
        QTest::newRow("ten days and ten minutes")
            << qint64(10 * 86400 + 600) << QStringLiteral("Tienes 10 d 00:10:00 para votar");
    }
    void timeLeftIsWrittenAsDaysAndAClock()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        // Checked twice: here on the static function alone, and below on the text a loaded item
        // shows, so a change in either the format or the list's use of it is noticed.
        QCOMPARE(VotingController::TimeLeftText(kNow, kNow.addSecs(seconds)), text);
        logIn();
        auto screen = open({ poll(1, kNow.addSecs(seconds)) });
        QCOMPARE(screen->votes().item(0)(QStringLiteral("Finish")).text(), text);
        // Written once: the list does not count down by itself.
        Clock::advance(5000);
        QCOMPARE(screen->votes().item(0)(QStringLiteral("Finish")).text(), text);
    }

    // An item has four option slots. The fifth option of the first poll gets no element at all,
    // while the unused slots 3 and 4 of the second poll exist but are hidden. Only option 1
    // carries an image address, so only its picture button is shown.
    void anOpenPollShowsAtMostFourOptionsAndOnlyRealPictures()
    {
        logIn();
        UserVoting five = poll(1, kNow.addDays(2), 0, 5);
        five.OptionsList[0].Image = QStringLiteral("http://127.0.0.1:1/a.png");
        five.OptionsList[1].Image = QString();
        UserVoting two = poll(2, kNow.addDays(2), 0, 2);
        auto screen = open({ five, two });
        ViewState& first = screen->votes().item(0);
        QCOMPARE(first(QStringLiteral("Date")).text(), QStringLiteral("25 dic 2026"));
        for (int n = 1; n <= 4; ++n) {
            QVERIFY(first(QStringLiteral("Option_%1").arg(n)).shown());
            QCOMPARE(first(QStringLiteral("Option_%1").arg(n)).text(), QStringLiteral("Opción %1").arg(n));
            QCOMPARE(first(QStringLiteral("btnImage_%1").arg(n)).shown(), n == 1);
        }
        QVERIFY(!first.has(QStringLiteral("Option_5")));
        ViewState& second = screen->votes().item(1);
        QVERIFY(second(QStringLiteral("Option_2")).shown());
        QVERIFY(!second(QStringLiteral("Option_3")).shown());
        QVERIFY(!second(QStringLiteral("Option_4")).shown());
        // A hidden option is no button to press.
        screen->VoteButton(1, 3);
        QVERIFY(!VotingDemo::pendingOption(*screen));
    }

    // Poll 3 has selection 32, its second option, so only UserVote_2 is marked. The bars take the
    // share divided by 100 as their alpha: 62.5 gives 0.625. TotalVotes is shown as a count,
    // NotVote as a percentage.
    void aResultShowsItsSharesBarsAndThePropertysVote()
    {
        logIn();
        UserVoting p = poll(3, kNow.addDays(-1), 32, 3);
        p.Status = VotingStatus::Closed;
        p.OptionsList[0].PercentVote = 25;
        p.OptionsList[1].PercentVote = 62.5;
        p.OptionsList[2].PercentVote = 12.5;
        p.TotalVotes = 8;
        p.NotVote = 20;
        // Its limit lies ahead, but selection 41 makes it a result, which is how a result can read
        // "Votación abierta". A status that is neither Active nor Closed, like the one of the next
        // poll, gives an empty text.
        UserVoting active = poll(4, kNow.addDays(1), 41);
        active.Status = VotingStatus::Active;
        UserVoting unknown = poll(5, kNow.addDays(-1), 0);
        unknown.Status = QStringLiteral("Archived");
        auto screen = open({ p, active, unknown });
        ViewState& item = screen->results().item(0);
        QCOMPARE(item(QStringLiteral("Status")).text(), QStringLiteral("votación cerrada"));
        QCOMPARE(item(QStringLiteral("Date")).text(), QStringLiteral("22 dic 2026"));
        QCOMPARE(item(QStringLiteral("Percent_1")).text(), QStringLiteral("25 %"));
        QCOMPARE(item(QStringLiteral("Percent_2")).text(), QStringLiteral("62.5 %"));
        QCOMPARE(item(QStringLiteral("Percent_4")).text(), QString());
        QVERIFY(!item(QStringLiteral("Option_4")).shown());
        QCOMPARE(item(QStringLiteral("bar_2")).alpha(), 0.625);
        QCOMPARE(item(QStringLiteral("bar_3")).alpha(), 0.125);
        QVERIFY(!item(QStringLiteral("UserVote_1")).shown());
        QVERIFY(item(QStringLiteral("UserVote_2")).shown());
        QVERIFY(!item(QStringLiteral("UserVote_3")).shown());
        QCOMPARE(item(QStringLiteral("NumVotes")).text(), QStringLiteral("Votos: 8"));
        QCOMPARE(item(QStringLiteral("NotVote")).text(), QStringLiteral("20 % Abstinencia"));
        QCOMPARE(screen->results().item(1)(QStringLiteral("Status")).text(), QStringLiteral("Votación abierta"));
        QCOMPARE(screen->results().item(2)(QStringLiteral("Status")).text(), QString());
    }

    // A Success answer without the listVoting field is handled like an empty list, with no need
    // for an alert. open() cannot be used here because it always sends that field.
    void aMissingListGivesBothEmptyItems()
    {
        logIn();
        server->replyTo("GetUserVoting", 200, envelope(QStringLiteral("Success")));
        auto screen = std::make_unique<VotingController>();
        screen->Start();
        WAIT_VERIFY(screen->votes().count() == 1 && screen->results().count() == 1);
        QCOMPARE(titles(screen->votes()), QStringList { QStringLiteral("No hay votaciones disponibles") });
        QCOMPARE(titles(screen->results()), QStringList { QStringLiteral("No hay resultados disponibles") });
        // The two scroll areas differ when empty: the one for votes is disabled, the one for
        // results stays enabled.
        QVERIFY(!screen->ui(QStringLiteral("scrollVotes")).enabled());
        QVERIFY(screen->ui(QStringLiteral("ScrollResults")).enabled());
    }

    void aRefusedListShowsTheServersMessage()
    {
        logIn();
        server->replyTo("GetUserVoting", 200,
            envelope(QStringLiteral("Error"), QStringLiteral("La propiedad no pertenece al usuario")));
        auto screen = std::make_unique<VotingController>();
        screen->Start();
        WAIT_VERIFY(screen->alert().shown());
        QCOMPARE(screen->alert().Title, QStringLiteral("Votaciones"));
        QCOMPARE(screen->alert().Content, QStringLiteral("La propiedad no pertenece al usuario"));
        QCOMPARE(screen->alert().Type, 1);
    }

    // The refusal comes at the vote button, before anything is remembered. That leaves no pending
    // poll, so a direct DoVote() afterwards has nothing to send.
    void aDebtorSeesThePollsButCannotVote()
    {
        logIn({}, QStringLiteral("Debtor"));
        auto screen = open({ poll(1, kNow.addDays(1)) });
        QCOMPARE(VotingDemo::openPolls(*screen).size(), 1);
        screen->VoteButton(0, 1);
        QCOMPARE(screen->alert().Title, QStringLiteral("Votación"));
        QCOMPARE(screen->alert().Content,
            QStringLiteral("En este momento no puedes votar debido al estatus en los pagos de la propiedad"));
        QCOMPARE(screen->alert().Type, 1);
        QCOMPARE(screen->currentSection(), QStringLiteral("Main"));
        QVERIFY(!VotingDemo::pendingPoll(*screen));
        screen->DoVote();
        QCOMPARE(server->requestCount("RegisterVoting"), 0);
    }

    // VoteButton() remembers poll and option and opens the confirmation over the main panel;
    // DoVote() sends them. On Success the pending pair is cleared and the lists are loaded again.
    // Row 0 with option 2 must reach the wire as VotingId 1 and OptionVoteId 12, the ids and not
    // the positions.
    void aConfirmedVoteIsSentAndTheListsReloaded()
    {
        logIn();
        auto screen = open({ poll(1, kNow.addDays(1)) });
        screen->VoteButton(0, 2);
        QCOMPARE(screen->currentSection(), QStringLiteral("ConfirmVote"));
        QCOMPARE(screen->panel(QStringLiteral("pnlConfirmVote"))(QStringLiteral("Title")).text(),
            QStringLiteral("Votación 1"));
        QCOMPARE(screen->panel(QStringLiteral("pnlConfirmVote"))(QStringLiteral("Option")).text(),
            QStringLiteral("Opción 2"));
        QVERIFY(screen->ui(QStringLiteral("pnlMain")).shown());
        server->replyTo("RegisterVoting", 200, envelope(QStringLiteral("Success")));
        // Replaced before DoVote(), because the reload follows the vote's answer without another
        // press. With option 12 now selected, the poll must reappear among the results.
        server->replyTo("GetUserVoting", 200, pollsAnswer({ poll(1, kNow.addDays(1), 12) }));
        screen->DoVote();
        WAIT_COMPARE(server->requestCount("GetUserVoting"), 2);
        const auto* vote = server->lastRequestTo("RegisterVoting");
        QVERIFY(vote);
        QCOMPARE(vote->field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(vote->field(QStringLiteral("PropertyId")), QStringLiteral("5"));
        QCOMPARE(vote->field(QStringLiteral("VotingId")), QStringLiteral("1"));
        QCOMPARE(vote->field(QStringLiteral("OptionVoteId")), QStringLiteral("12"));
        QCOMPARE(screen->alert().Title, QStringLiteral("Votación"));
        QCOMPARE(screen->alert().Content, QStringLiteral("Se ha registrado tu votación"));
        QCOMPARE(screen->alert().typeShown(), 0); // a confirmation, in the success colour
        QVERIFY(!VotingDemo::pendingPoll(*screen) && !VotingDemo::pendingOption(*screen));
        QVERIFY(!screen->ui(QStringLiteral("pnlConfirmVote")).shown());
        QCOMPARE(screen->currentSection(), QStringLiteral("Main"));
        WAIT_COMPARE(titles(screen->results()), QStringList { QStringLiteral("Votación 1") });
        QVERIFY(screen->results().item(0)(QStringLiteral("UserVote_2")).shown());
        // The first back press after the vote leaves the screen.
        screen->Return();
        QCOMPARE(host->opened, QStringList { QStringLiteral("Dashboard") });
    }

    // Any clearing belongs to the success path. After a refusal the panel, the pending poll and
    // the pending option all remain, and the lists are not fetched again, so the count stays at 1.
    void aRefusedVoteKeepsTheConfirmationOpen()
    {
        logIn();
        auto screen = open({ poll(1, kNow.addDays(1)) });
        screen->VoteButton(0, 1);
        server->replyTo(
            "RegisterVoting", 200, envelope(QStringLiteral("Warnning"), QStringLiteral("La votación ya está cerrada")));
        screen->DoVote();
        WAIT_VERIFY(screen->alert().shown());
        QCOMPARE(screen->alert().Title, QStringLiteral("Votación"));
        QCOMPARE(screen->alert().Content, QStringLiteral("La votación ya está cerrada"));
        QVERIFY(screen->ui(QStringLiteral("pnlConfirmVote")).shown());
        QVERIFY(VotingDemo::pendingPoll(*screen) && VotingDemo::pendingOption(*screen));
        QCOMPARE(server->requestCount("GetUserVoting"), 1);
    }

    // Cancelling differs from Return(): it clears the pending poll and option, whereas the back
    // action closes the confirmation and keeps them.
    void cancellingAVoteForgetsIt()
    {
        logIn();
        auto screen = open({ poll(1, kNow.addDays(1)) });
        screen->VoteButton(0, 1);
        screen->CancelVote();
        QCOMPARE(screen->currentSection(), QStringLiteral("Main"));
        QVERIFY(!VotingDemo::pendingPoll(*screen) && !VotingDemo::pendingOption(*screen));
        screen->DoVote();
        QCOMPARE(server->requestCount("RegisterVoting"), 0);
    }

    void theBackActionClimbsToTheDashboard()
    {
        logIn();
        auto screen = open({ poll(1, kNow.addDays(1)) });
        screen->VoteButton(0, 1);
        screen->Return();
        QCOMPARE(screen->currentSection(), QStringLiteral("Main"));
        QVERIFY(VotingDemo::pendingPoll(*screen)); // the pending vote stays set
        screen->ViewImageVoteHandled(QStringLiteral("http://127.0.0.1:1/none.png"));
        QCOMPARE(screen->currentSection(), QStringLiteral("ViewImage"));
        // Puts a picture in by hand, so the test needs no download to show that Return() empties
        // the viewer when it closes it.
        screen->viewer().Image()->setPicture(QImage(4, 4, QImage::Format_RGB32));
        screen->Return();
        QVERIFY(!screen->viewer().Image()->hasPicture());
        QCOMPARE(screen->currentSection(), QStringLiteral("Main"));
        QVERIFY(host->opened.isEmpty());
        screen->Return();
        QCOMPARE(host->opened, QStringList { QStringLiteral("Dashboard") });
    }

    // Each row spoils one field of a valid form. A blank hour or minute is answered with the date
    // message, while a filled one that is out of range or no number gets the hour message. Hour 0
    // is refused just like hour 24.
    void aNewPollIsCheckedInOrder_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        const QString missing = QStringLiteral("Escribe el titulo y al menos dos opciones para la votación");
        const QString badDate = QStringLiteral("La fecha limite es incorrecta");
        const QString badHour = QStringLiteral("La hora es incorrecta");
        QTest::newRow("no title") << "txtTitle"
                                  << "" << missing;
        QTest::newRow("no second option") << "txtOption2"
                                          << "" << missing;
        QTest::newRow("no hour") << "txtHour"
                                 << "" << badDate;
        QTest::newRow("no minute") << "txtMinute"
                                   << "" << badDate;
        QTest::newRow("hour 24") << "txtHour"
                                 << "24" << badHour;
        QTest::newRow("hour 0") << "txtHour"
                                << "0" << badHour;
        QTest::newRow("minute 60") << "txtMinute"
                                   << "60" << badHour;
        QTest::newRow("negative minute") << "txtMinute"
                                         << "-5" << badHour;
        QTest::newRow("hour not a number") << "txtHour"
                                           << "ocho" << badHour;
    }
    void aNewPollIsCheckedInOrder()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        logIn({ QStringLiteral("Secretario") });
        auto screen = open();
        fillForm(*screen);
        screen->ui(field).setText(value);
        screen->NewVotingHandled();
        QCOMPARE(screen->alert().Title, QStringLiteral("Nueva votación"));
        QCOMPARE(screen->alert().Content, message);
        QCOMPARE(screen->alert().Type, 1);
        // Gives pending events a turn before the requests are counted.
        QTest::qWait(0);
        QCOMPARE(server->requestCount("SaveVoting"), 0);
    }

    void anInvalidDeadlineDayIsRefused()
    {
        logIn({ QStringLiteral("Secretario") });
        auto screen = open();
        fillForm(*screen);
        screen->deadline().dayPicker()->SelectValue(31);
        // The month index counts from 0, so 3 is April, which has 30 days. Day 31 then makes no
        // valid date, although both pickers hold a permitted value.
        screen->deadline().monthPicker()->setIndex(3); // 31 April
        screen->deadline().SetDatetime();
        QVERIFY(!screen->deadline().IsValidDate());
        screen->NewVotingHandled();
        QCOMPARE(screen->alert().Content, QStringLiteral("La fecha limite es incorrecta"));
    }

    // The blank third option is sent as an empty field and "Tal vez" stays in Option4; nothing
    // moves up to close the gap. Hour "9" and minute "5" are padded and the seconds added, giving
    // "09:05:00".
    void aNewPollIsSentWithItsOptionsAsTyped()
    {
        logIn({ QStringLiteral("Secretario") });
        auto screen = open();
        fillForm(*screen, QStringLiteral("9"), QStringLiteral("5"));
        screen->ui(QStringLiteral("txtOption4")).setText(QStringLiteral("Tal vez"));
        server->replyTo("SaveVoting", 200, envelope(QStringLiteral("Success")));
        screen->NewVotingHandled();
        WAIT_COMPARE(server->requestCount("GetUserVoting"), 2);
        const auto* sent = server->lastRequestTo("SaveVoting");
        QVERIFY(sent);
        QStringList names;
        for (const auto& part : sent->parts)
            names.append(part.name);
        // Compares names and order together, so a field that is added, dropped or moved breaks the
        // test.
        QCOMPARE(names,
            (QStringList { "idUser", "AssociationId", "Title", "Description", "Option1", "Option2", "Option3",
                "Option4", "LimitDate" }));
        QCOMPARE(sent->field(QStringLiteral("AssociationId")), QStringLiteral("7"));
        QCOMPARE(sent->field(QStringLiteral("Title")), QStringLiteral("¿Pintamos la barda?"));
        QCOMPARE(sent->field(QStringLiteral("Option3")), QString(QLatin1String("")));
        QCOMPARE(sent->field(QStringLiteral("Option4")), QStringLiteral("Tal vez"));
        QCOMPARE(sent->field(QStringLiteral("LimitDate")), QStringLiteral("2026-12-30 09:05:00"));
        QCOMPARE(screen->alert().Title, QStringLiteral("Nueva votación"));
        QCOMPARE(screen->alert().Content, QStringLiteral("Se ha registrado la votación"));
        QCOMPARE(screen->alert().typeShown(), 0);
        QCOMPARE(screen->currentSection(), QStringLiteral("Main"));
        QCOMPARE(
            screen->ui(QStringLiteral("txtTitle")).text(), QStringLiteral("¿Pintamos la barda?")); // the form keeps it
    }

    // Confirming before a poll is chosen sends nothing. DeleteButton(1) counts rows from 0 and so
    // picks poll 2, whose id must then go out with the association's. The shorter list is scripted
    // beforehand because a successful delete reloads by itself.
    void theSecretaryDeletesAPoll()
    {
        logIn({ QStringLiteral("Secretario") });
        auto screen = open({ poll(1, kNow.addDays(1)), poll(2, kNow.addDays(2)) });
        screen->ConfirmDeleteVote();
        QCOMPARE(server->requestCount("DeleteVoting"), 0);
        screen->DeleteButton(1);
        QCOMPARE(screen->currentSection(), QStringLiteral("DeleteVote"));
        QCOMPARE(screen->panel(QStringLiteral("pnlDeleteVote"))(QStringLiteral("Title")).text(),
            QStringLiteral("Votación 2"));
        server->replyTo("DeleteVoting", 200, envelope(QStringLiteral("Success")));
        server->replyTo("GetUserVoting", 200, pollsAnswer({ poll(1, kNow.addDays(1)) }));
        screen->ConfirmDeleteVote();
        WAIT_COMPARE(server->requestCount("GetUserVoting"), 2);
        const auto* sent = server->lastRequestTo("DeleteVoting");
        QCOMPARE(sent->field(QStringLiteral("VotingId")), QStringLiteral("2"));
        QCOMPARE(sent->field(QStringLiteral("AssociationId")), QStringLiteral("7"));
        QCOMPARE(screen->alert().Title, QStringLiteral("Eliminar votación"));
        QCOMPARE(screen->alert().Content, QStringLiteral("Se ha eliminado la votación"));
        QCOMPARE(screen->alert().Type, 0);
        QCOMPARE(screen->currentSection(), QStringLiteral("Main"));
        WAIT_COMPARE(titles(screen->votes()), QStringList { QStringLiteral("Votación 1") });
    }

    // Loading the polls must not send the dashboard update as a side effect, even with an open
    // poll on the list.
    void openingNeverMarksTheVotingBadgeSeen()
    {
        logIn();
        auto screen = open({ poll(1, kNow.addDays(1)) });
        QTest::qWait(0);
        QCOMPARE(server->requestCount("UpdateDashboardPropertyNeighbor"), 0);
    }
};

// Supplies main() and the application object. The class with Q_OBJECT lives in this .cpp, so its
// generated moc code has to be included after it.
QTEST_MAIN(TestVoting)
#include "tst_voting.moc"
