// The notices screen against a scripted server: who may publish, the comments switch, the
// marks of the selected property's reactions, the fresh list after a reaction or a comment,
// comments that are and are not sent, the new-notice form on the wire, and the way back.

#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "community/NewsController.h"
#include "net/Form.h"
#include "net/ServerConnect.h"
#include "state/AppDataConfig.h"
#include "state/DashboardNotification.h"
#include "time/Clock.h"
#include "tours/CommunityDemos.h"

#include <QtTest>

using namespace velmora;
using NewsDemo = DemoAccess<NewsController>;
using test::envelope;

namespace {

// The id of the selected property. Reactions are lists of property ids, not user ids, so a notice
// counts as liked here when its Like list holds 12, whoever in the home pressed the button.
const int kProperty = 12;

// Author, home and time are the same for every comment, so tests tell comments apart by id and
// text. The two reaction lists hold property ids.
CommentUser aComment(int id, const QString& text, QList<int> like = {}, QList<int> dislike = {})
{
    CommentUser c;
    c.Id = id;
    c.Content = text;
    c.RegisterDate = QDateTime(QDate(2026, 12, 20), QTime(9, 5));
    c.Like = like;
    c.Dislike = dislike;
    NeighborInAsociation owner;
    ProfileUserNeighbor author;
    author.Name = QStringLiteral("Ana");
    author.LastName = QStringLiteral("Robles Díaz");
    owner.Neighbor = author;
    NeighborProperty home;
    home.Street = QStringLiteral("Av. de los Pinos");
    // A house number that happens to equal kProperty; the two are unrelated.
    home.NumExt = 12;
    owner.Property = home;
    c.Owner = owner;
    return c;
}

NewsUser aNotice(
    int id, const QString& title, QList<int> like = {}, QList<int> dislike = {}, QList<CommentUser> comments = {})
{
    NewsUser n;
    n.Id = id;
    n.Title = title;
    n.Content = QStringLiteral("Texto de ") + title;
    n.NewDate = QDateTime(QDate(2026, 12, 18), QTime(12, 0));
    n.Like = like;
    n.Dislike = dislike;
    n.Comments = comments;
    return n;
}

// The list is turned into JSON text first and then placed in the envelope as the value of
// listNews, so the controller has to parse twice: the envelope, then the text inside it. The
// reaction and comment endpoints are scripted with this same shape, since they answer with a fresh
// list.
QByteArray newsAnswer(const QList<NewsUser>& list, const QString& type = QStringLiteral("Success"))
{
    return envelope(type, QStringLiteral("ok"),
        { { QStringLiteral("listNews"), QString::fromUtf8(json::toJson(JsonList<NewsUser>(list))) } });
}

// User 42, property 12 and association 7 are all different, so a request that sends one id in
// place of another is caught. Call it before open(), because starting the screen already sends the
// user and the association. Without a second argument the comments setting is empty, which counts
// as enabled.
void logIn(const QStringList& roles, const QString& enabledComments = QString())
{
    test::logInAs(42, kProperty, roles);
    AssociationNeighbor association;
    association.Id = 7;
    association.EnabledComments = enabledComments;
    AppDataConfig::Instance()->CurrentProperty->Assocation = association;
}

} // namespace

// Most tests follow one path: logIn(), open() with a starting list, script the next answer, act on
// the controller, then wait for an alert or a row. The controller is local to each test, while the
// server and the host are renewed around it by init() and cleanup().
class TestNews : public QObject {
    Q_OBJECT

    std::unique_ptr<test::LoopbackServer> server;
    std::unique_ptr<test::RecordingSceneHost> host;

    // Returns a started screen whose list is already drawn, so tests can use rows at once. The
    // caller owns the controller; the host merely points to it.
    std::unique_ptr<NewsController> open(const QList<NewsUser>& list)
    {
        server->replyTo("GetNews", 200, newsAnswer(list));
        auto screen = std::make_unique<NewsController>();
        host->controller = screen.get();
        screen->Start();
        // An empty list gives nothing to wait for: the count is 0 before the answer as well as
        // after it.
        if (!list.isEmpty())
            test::waitUntil([&] { return screen->news().count() == list.size(); });
        return screen;
    }

private slots:
    void init()
    {
        test::freshRun();
        // The new-notice form takes its default date from this clock, which is where the
        // 2026-12-23 expected in aNoticeWithoutPictureSendsNoFile() comes from.
        Clock::useManualTime(QDateTime(QDate(2026, 12, 23), QTime(15, 0)));
        server = std::make_unique<test::LoopbackServer>();
        host = std::make_unique<test::RecordingSceneHost>(QStringLiteral("News"));
        AppDataConfig::Instance()->UrlServer = server->baseUrl();
    }
    void cleanup()
    {
        host.reset();
        server.reset();
        Clock::useSystemTime();
    }

    // Role names are matched exactly, including letter case: "secretario" does not publish. One of
    // the two roles is enough, and having both changes nothing.
    void onlyAdministratorsAndSecretariesPublish_data()
    {
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<bool>("publishes");
        QTest::newRow("resident") << QStringList {} << false;
        QTest::newRow("administrator") << QStringList { "Administrador" } << true;
        QTest::newRow("secretary") << QStringList { "Secretario" } << true;
        QTest::newRow("both") << QStringList { "Administrador", "Secretario" } << true;
        QTest::newRow("treasurer") << QStringList { "Finanzas" } << false;
        QTest::newRow("guard") << QStringList { "Vigilancia" } << false;
        QTest::newRow("lower case") << QStringList { "secretario" } << false;
    }
    void onlyAdministratorsAndSecretariesPublish()
    {
        QFETCH(QStringList, roles);
        QFETCH(bool, publishes);
        logIn(roles);
        auto screen = open({ aNotice(1, QStringLiteral("Aviso")) });
        QCOMPARE(screen->ui(QStringLiteral("btnNewAdvice")).shown(), publishes);
        // Called directly, as if the hidden button had been pressed. The controller checks the
        // role itself, so a resident stays on the list even without the button's help.
        screen->ViewNewAdvice();
        QCOMPARE(screen->currentSection(), publishes ? QStringLiteral("NewAdvice") : QStringLiteral("List"));
    }

    void openingLoadsTheAssociationsNoticesAndMarksThemSeen()
    {
        logIn({});
        // One notice seen out of four. Opening the screen raises the seen count to the total, so
        // Notices goes from 1 to 4 whatever the length of the list that arrives, here two.
        DashboardProperty counters;
        counters.TotNotices = 4;
        counters.Notices = 1;
        DashboardNotification::Instance()->DashboardInfo = counters;
        // Scripted because the new count is also reported to the server; without an answer that
        // request would meet an endpoint the test has not prepared.
        server->replyTo("UpdateDashboardPropertyNeighbor", 200, envelope(QStringLiteral("Success")));
        auto screen = open({ aNotice(1, QStringLiteral("Alberca"), { kProperty, 3 }, {},
                                 { aComment(1, QStringLiteral("¿Y el gym?")) }),
            aNotice(2, QStringLiteral("Asamblea")) });
        QCOMPARE(DashboardNotification::Instance()->DashboardInfo->Notices, 4);
        const auto get = server->requestsTo("GetNews");
        QCOMPARE(get.size(), 1);
        QCOMPARE(get.first().field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(get.first().field(QStringLiteral("AssociationId")), QStringLiteral("7"));
        ViewState& first = screen->news().item(0);
        QCOMPARE(first(QStringLiteral("Title")).text(), QStringLiteral("Alberca"));
        // A notice shows the day alone, with a Spanish month, although its NewDate carries 12:00.
        // Comments also show the time.
        QCOMPARE(first(QStringLiteral("Date")).text(), QStringLiteral("18 dic 2026"));
        // The lists hold ids and the row shows their length: { 12, 3 } reads "2" and the empty one
        // "0".
        QCOMPARE(first(QStringLiteral("NumLikes")).text(), QStringLiteral("2"));
        QCOMPARE(first(QStringLiteral("NumDisLikes")).text(), QStringLiteral("0"));
        QCOMPARE(first(QStringLiteral("Messages")).text(), QStringLiteral("1"));
        QCOMPARE(screen->ui(QStringLiteral("lblTitle")).text(), QStringLiteral("AVISOS Y REPORTES"));
    }

    // Ids 3 and 4 are other homes, so they add to the counts without marking a button. The last
    // row shows that the two marks are worked out separately: a property in both lists gets both,
    // and neither cancels the other.
    void theSelectedPropertysReactionsAreMarked_data()
    {
        QTest::addColumn<QList<int>>("like");
        QTest::addColumn<QList<int>>("dislike");
        QTest::addColumn<bool>("likeMarked");
        QTest::addColumn<bool>("dislikeMarked");
        QTest::newRow("none") << QList<int> { 3 } << QList<int> { 4 } << false << false;
        QTest::newRow("liked") << QList<int> { 3, kProperty } << QList<int> {} << true << false;
        QTest::newRow("disliked") << QList<int> {} << QList<int> { kProperty } << false << true;
        QTest::newRow("in both lists") << QList<int> { kProperty } << QList<int> { kProperty } << true << true;
    }
    void theSelectedPropertysReactionsAreMarked()
    {
        QFETCH(QList<int>, like);
        QFETCH(QList<int>, dislike);
        QFETCH(bool, likeMarked);
        QFETCH(bool, dislikeMarked);
        logIn({});
        // The notice and its comment get the same two lists, so the single loop below can expect
        // the same marks in the list row, the detail and the comment.
        auto screen = open({ aNotice(
            1, QStringLiteral("Alberca"), like, dislike, { aComment(5, QStringLiteral("Hola"), like, dislike) }) });
        screen->ViewDetailNew(*screen->news().record<NewsUser>(0));
        screen->ViewComments();
        for (ViewState* widgets : { &screen->news().item(0), &screen->detail(), &screen->comments().item(0) }) {
            QCOMPARE((*widgets)(QStringLiteral("btnLike")).checked(), likeMarked);
            QCOMPARE((*widgets)(QStringLiteral("btnDislike")).checked(), dislikeMarked);
            // An unmarked button must hold the invalid QColor(), meaning no colour of its own, and
            // not merely some other colour.
            QCOMPARE((*widgets)(QStringLiteral("btnLike")).color(), likeMarked ? screen->likeColor : QColor());
            QCOMPARE((*widgets)(QStringLiteral("btnDislike")).color(), dislikeMarked ? screen->dislikeColor : QColor());
        }
    }

    // The match is with the exact word "Disabled". An empty setting or another letter case leaves
    // comments open.
    void theCommentsButtonHidesOnlyWhenCommentsAreDisabled_data()
    {
        QTest::addColumn<QString>("enabledComments");
        QTest::addColumn<bool>("shown");
        QTest::newRow("Disabled") << "Disabled" << false;
        QTest::newRow("Enabled") << "Enabled" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("other letter case") << "disabled" << true;
    }
    void theCommentsButtonHidesOnlyWhenCommentsAreDisabled()
    {
        QFETCH(QString, enabledComments);
        QFETCH(bool, shown);
        logIn({}, enabledComments);
        auto screen = open({ aNotice(1, QStringLiteral("Alberca"), {}, {},
            { aComment(1, QStringLiteral("Hola")), aComment(2, QStringLiteral("Adiós")) }) });
        // The widget's name chooses the action: "item" opens the notice of that row, while a
        // reaction button's name sends a reaction and opens nothing.
        screen->NewsButton(0, QStringLiteral("item"));
        QCOMPARE(screen->currentSection(), QStringLiteral("Detail"));
        QCOMPARE(screen->ui(QStringLiteral("lblTitle")).text(), QStringLiteral("Alberca"));
        // The detail adds the word to the number, where the list row shows the bare count. The
        // text is there even when the button is hidden.
        QCOMPARE(screen->detail()(QStringLiteral("Messages")).text(), QStringLiteral("2 Comentarios"));
        QCOMPARE(screen->detail()(QStringLiteral("btnComments")).shown(), shown);
        QVERIFY(!screen->detail()(QStringLiteral("ImageDetail")).shown()); // no picture to show
        QCOMPARE(screen->detail()(QStringLiteral("ImageDetail")).picture(), screen->defaultPicture);
        // As with publishing, hiding the button is not the only barrier: with comments disabled
        // the call leaves the detail open.
        screen->ViewComments();
        QCOMPARE(screen->currentSection(), shown ? QStringLiteral("Comments") : QStringLiteral("Detail"));
    }

    void theNoticesPictureArrivesInTheDetailAndTheViewer()
    {
        logIn({});
        QByteArray png = Form::EncodePng(test::aPhoto(Qt::green));
        // The picture comes from the same loopback server as the notices, so the whole download
        // runs without a network.
        server->replyTo("pool.png", 200, png);
        NewsUser notice = aNotice(1, QStringLiteral("Alberca"));
        notice.Image = server->baseUrl() + QStringLiteral("pool.png");
        auto screen = open({ notice });
        screen->NewsButton(0, QStringLiteral("item"));
        Widget& picture = screen->detail()(QStringLiteral("ImageDetail"));
        QVERIFY(picture.shown());
        // Checked before the next wait lets events run. The widget is already shown with the
        // default picture, so the detail does not change its layout when the download ends.
        QCOMPARE(picture.picture(), screen->defaultPicture); // until the download ends
        WAIT_VERIFY(picture.picture() != screen->defaultPicture);
        // The wait above just notices that the picture changed; the green pixel proves it is the
        // one that was served.
        QCOMPARE(picture.picture().pixelColor(0, 0), QColor(Qt::green));
        screen->ViewImage();
        QCOMPARE(screen->currentSection(), QStringLiteral("ViewImage"));
        // The viewer has an image widget of its own, which is waited for separately from the one
        // in the detail.
        WAIT_VERIFY(screen->viewer().Image()->hasPicture());
        QCOMPARE(screen->viewer().Image()->picture().pixelColor(0, 0), QColor(Qt::green));
    }

    void aCommentShowsItsAuthorAndHome()
    {
        logIn({});
        auto screen = open({ aNotice(
            1, QStringLiteral("Alberca"), {}, {}, { aComment(9, QStringLiteral("¿Y el gym?"), { 1, 2 }, { 3 }) }) });
        screen->ViewDetailNew(*screen->news().record<NewsUser>(0));
        screen->ViewComments();
        QCOMPARE(screen->comments().count(), 1);
        ViewState& item = screen->comments().item(0);
        // Name and last name are joined with one space, and the home below is the street, then "
        // #" and the number. The author comes from the comment's Owner, not from the user who is
        // logged in.
        QCOMPARE(item(QStringLiteral("User")).text(), QStringLiteral("Ana Robles Díaz"));
        QCOMPARE(item(QStringLiteral("Property")).text(), QStringLiteral("Av. de los Pinos #12"));
        QCOMPARE(item(QStringLiteral("Date")).text(), QStringLiteral("20 dic 2026, 09:05"));
        QCOMPARE(item(QStringLiteral("NumLikes")).text(), QStringLiteral("2"));
        QCOMPARE(item(QStringLiteral("NumDisLikes")).text(), QStringLiteral("1"));
        QCOMPARE(item(QStringLiteral("Message")).text(), QStringLiteral("¿Y el gym?"));
    }

    void aReactionOnANoticeSendsItAndRefreshesTheList()
    {
        logIn({});
        auto screen = open({ aNotice(1, QStringLiteral("Alberca")), aNotice(2, QStringLiteral("Asamblea")) });
        // The answer to the reaction carries the whole list again, now with property 12 among the
        // dislikes of notice 2. The mark checked at the end comes from this answer, as no second
        // GetNews is scripted.
        server->replyTo("SaveReactionNewInAssoc", 200,
            newsAnswer(
                { aNotice(1, QStringLiteral("Alberca")), aNotice(2, QStringLiteral("Asamblea"), {}, { kProperty }) }));
        // Row 1 holds the notice with Id 2, and it is the Id that must go out. The name btnDislike
        // becomes the reaction "Dislike".
        screen->NewsButton(1, QStringLiteral("btnDislike"));
        WAIT_COMPARE(screen->alert().contentText(), QStringLiteral("Se ha registrado tu reacción"));
        const auto sent = server->requestsTo("SaveReactionNewInAssoc");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().field(QStringLiteral("PropertyId")), QString::number(kProperty));
        QCOMPARE(sent.first().field(QStringLiteral("NewAssociationId")), QStringLiteral("2"));
        QCOMPARE(sent.first().field(QStringLiteral("Reaction")), QStringLiteral("Dislike"));
        QCOMPARE(screen->alert().Title, QStringLiteral("Reacción"));
        // Type 0 goes with accepted actions in these tests and Type 1 with refused ones and failed
        // checks.
        QCOMPARE(screen->alert().Type, 0);
        QVERIFY(screen->news().item(1)(QStringLiteral("btnDislike")).checked());
    }

    // What the server answers after a reaction or a comment is what the open detail shows.
    void theOpenDetailShowsTheFreshNotice_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("endpoint");
        QTest::addColumn<QList<int>>("like");
        QTest::addColumn<QList<int>>("dislike");
        // The number of comments in the server's answer. The notice starts with two, so 3 stands
        // for the one just written and 2 for a reaction, which adds none.
        QTest::addColumn<int>("comments");
        QTest::newRow("a like") << "btnLike" << QByteArray("SaveReactionNewInAssoc") << QList<int> { 3, kProperty }
                                << QList<int> {} << 2;
        QTest::newRow("a dislike") << "btnDislike" << QByteArray("SaveReactionNewInAssoc") << QList<int> { 3 }
                                   << QList<int> { kProperty } << 2;
        QTest::newRow("a comment") << "comment" << QByteArray("SaveCommmentInNew") << QList<int> { 3 } << QList<int> {}
                                   << 3;
    }
    void theOpenDetailShowsTheFreshNotice()
    {
        QFETCH(QString, action);
        QFETCH(QByteArray, endpoint);
        QFETCH(QList<int>, like);
        QFETCH(QList<int>, dislike);
        QFETCH(int, comments);
        logIn({});
        const QList<CommentUser> two { aComment(7, QStringLiteral("Hola")),
            aComment(8, QStringLiteral("¿A qué hora?")) };
        auto screen = open({ aNotice(1, QStringLiteral("Alberca"), { 3 }, {}, two) });
        screen->NewsButton(0, QStringLiteral("item"));
        // Taken before the action and read after it, so the open panel itself has to be updated;
        // showing the change in the list alone would not pass.
        ViewState& d = screen->detail();
        QCOMPARE(d(QStringLiteral("Messages")).text(), QStringLiteral("2 Comentarios"));
        QList<CommentUser> fresh = two;
        if (comments > fresh.size())
            fresh.append(aComment(9, QStringLiteral("Ahí estaré")));
        server->replyTo(endpoint, 200, newsAnswer({ aNotice(1, QStringLiteral("Alberca"), like, dislike, fresh) }));
        // A comment needs its panel opened and its text filled in first. A reaction goes through
        // DetailButton(), which takes no row because it acts on the open notice.
        if (action == QLatin1String("comment")) {
            screen->ViewComments();
            screen->ui(QStringLiteral("txtComment")).setText(QStringLiteral("Ahí estaré"));
            screen->SaveCommentHandled();
        } else {
            screen->DetailButton(action);
        }
        WAIT_VERIFY(screen->alert().shown() && screen->alert().Type == 0);
        QCOMPARE(server->requestsTo(endpoint).size(), 1);
        QCOMPARE(d(QStringLiteral("NumLikes")).text(), QString::number(like.size()));
        QCOMPARE(d(QStringLiteral("NumDisLikes")).text(), QString::number(dislike.size()));
        QCOMPARE(d(QStringLiteral("btnLike")).checked(), like.contains(kProperty));
        QCOMPARE(d(QStringLiteral("btnDislike")).checked(), dislike.contains(kProperty));
        QCOMPARE(d(QStringLiteral("btnLike")).color(), like.contains(kProperty) ? screen->likeColor : QColor());
        QCOMPARE(d(QStringLiteral("Messages")).text(), QString::number(comments) + QStringLiteral(" Comentarios"));
        // The comments are filled in when their panel is opened. After a reaction it has not been,
        // so the count is 0 although the notice has two.
        QCOMPARE(screen->comments().count(), action == QLatin1String("comment") ? comments : 0);
    }

    // After a comment the open notice is the fresh copy of the same Id, its comments refilled.
    void aNewCommentRefillsTheOpenNoticesComments()
    {
        logIn({});
        auto screen = open({ aNotice(1, QStringLiteral("Alberca")), aNotice(2, QStringLiteral("Asamblea")) });
        screen->NewsButton(1, QStringLiteral("item"));
        screen->ViewComments();
        QCOMPARE(screen->comments().count(), 0);
        // The answer lists the notices in the opposite order. Looking the open one up by its old
        // row 1 would now give "Alberca", so this passes only if the fresh copy is found by Id 2.
        server->replyTo("SaveCommmentInNew", 200,
            newsAnswer({ aNotice(2, QStringLiteral("Asamblea"), {}, {}, { aComment(7, QStringLiteral("Ahí estaré")) }),
                aNotice(1, QStringLiteral("Alberca")) }));
        screen->ui(QStringLiteral("txtComment")).setText(QStringLiteral("Ahí estaré"));
        screen->SaveCommentHandled();
        WAIT_COMPARE(screen->comments().count(), 1);
        QCOMPARE(screen->comments().item(0)(QStringLiteral("Message")).text(), QStringLiteral("Ahí estaré"));
        QCOMPARE(NewsDemo::openNotice(*screen)->Id, 2);
        QCOMPARE(NewsDemo::openNotice(*screen)->Comments.size(), 1);
        // The input is emptied once the comment is accepted, so a second press cannot send the
        // same text again. A refusal keeps it.
        QCOMPARE(screen->ui(QStringLiteral("txtComment")).text(), QString());
        QCOMPARE(screen->alert().contentText(), QStringLiteral("Se ha registrado tu comentario"));
        QCOMPARE(server->requestsTo("SaveCommmentInNew").first().field(QStringLiteral("NewAssociationId")),
            QStringLiteral("2"));
        screen->Return();
        QCOMPARE(screen->currentSection(), QStringLiteral("Detail"));
        // Going back leads to the notice that was open before the comment, not to the one now in
        // its old row.
        QCOMPARE(NewsDemo::openNotice(*screen)->Id, 2);
    }

    void aCommentReactionRefillsTheComments()
    {
        logIn({});
        auto screen = open({ aNotice(1, QStringLiteral("Alberca"), {}, {}, { aComment(7, QStringLiteral("Hola")) }) });
        screen->ViewDetailNew(*screen->news().record<NewsUser>(0));
        screen->ViewComments();
        // The scripted answer differs from the starting list in one thing, property 12 in the
        // comment's likes, so the mark and the count of 1 can come from nowhere else.
        server->replyTo("SaveReactionComment", 200,
            newsAnswer({ aNotice(
                1, QStringLiteral("Alberca"), {}, {}, { aComment(7, QStringLiteral("Hola"), { kProperty }) }) }));
        screen->CommentButton(0, QStringLiteral("btnLike"));
        // The count was 1 before the reaction too, so it cannot show by itself that the answer was
        // drawn; the checked button does. Testing the count first keeps item(0) from being read
        // while the rows are being refilled.
        WAIT_VERIFY(screen->comments().count() == 1 && screen->comments().item(0)(QStringLiteral("btnLike")).checked());
        QCOMPARE(
            server->requestsTo("SaveReactionComment").first().field(QStringLiteral("CommentId")), QStringLiteral("7"));
        QCOMPARE(server->requestsTo("SaveReactionComment").first().field(QStringLiteral("Reaction")),
            QStringLiteral("Like"));
        QCOMPARE(screen->comments().item(0)(QStringLiteral("NumLikes")).text(), QStringLiteral("1"));
    }

    void aRefusedCommentKeepsTheTextAndTheComments()
    {
        logIn({});
        auto screen = open({ aNotice(1, QStringLiteral("Alberca"), {}, {}, { aComment(7, QStringLiteral("Hola")) }) });
        screen->ViewDetailNew(*screen->news().record<NewsUser>(0));
        screen->ViewComments();
        // A 200 answer can still be a refusal: the controller goes by the type in the envelope,
        // not by the HTTP status. "Warnning" is spelled as the controller has to receive it.
        server->replyTo("SaveCommmentInNew", 200,
            envelope(QStringLiteral("Warnning"), QStringLiteral("Comentarios deshabilitados")));
        screen->ui(QStringLiteral("txtComment")).setText(QStringLiteral("Mi opinión"));
        screen->SaveCommentHandled();
        WAIT_COMPARE(screen->alert().contentText(), QStringLiteral("Comentarios deshabilitados"));
        QCOMPARE(screen->alert().Title, QStringLiteral("Nuevo comentario"));
        QCOMPARE(screen->alert().Type, 1);
        // The text stays so that the user can correct it or try again, and the comments already
        // drawn are left alone because this answer brings no list.
        QCOMPARE(screen->ui(QStringLiteral("txtComment")).text(), QStringLiteral("Mi opinión"));
        QCOMPARE(screen->comments().count(), 1);
    }

    // Spaces count as text: the comment goes out as typed (the server refuses a blank one);
    // only an empty input is stopped here.
    void whatAnEmptyOrBlankCommentDoes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("sent");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("spaces only") << "   " << true;
        QTest::newRow("text") << " hola " << true;
    }
    void whatAnEmptyOrBlankCommentDoes()
    {
        QFETCH(QString, typed);
        QFETCH(bool, sent);
        logIn({});
        auto screen = open({ aNotice(1, QStringLiteral("Alberca")) });
        screen->ViewDetailNew(*screen->news().record<NewsUser>(0));
        screen->ViewComments();
        // The server's refusal has the same wording as the controller's own message, so the text
        // cannot tell where a comment was stopped. The number of requests does.
        server->replyTo("SaveCommmentInNew", 200,
            envelope(QStringLiteral("Warnning"), QStringLiteral("Debes escribir un comentario")));
        screen->ui(QStringLiteral("txtComment")).setText(typed);
        screen->SaveCommentHandled();
        if (sent) {
            QVERIFY(test::waitUntil([&] { return server->requestsTo("SaveCommmentInNew").size() == 1; }));
            // Compared with the spaces included: " hola " has to arrive with both of them.
            QCOMPARE(server->requestsTo("SaveCommmentInNew").first().field(QStringLiteral("Comment")), typed);
        } else {
            // No wait is needed here: an empty input is refused within the call, before a request
            // is made.
            QCOMPARE(screen->alert().Title, QStringLiteral("Nuevo comentario"));
            QCOMPARE(screen->alert().contentText(), QStringLiteral("Debes escribir un comentario"));
            QCOMPARE(screen->alert().Type, 1);
            // Lets pending events run once, so that a request queued by mistake has a chance to go
            // out before the count is compared with zero.
            QTest::qWait(0);
            QCOMPARE(server->requestsTo("SaveCommmentInNew").size(), 0);
        }
    }

    void anEmptyReloadLeavesTheListShown()
    {
        logIn({});
        auto screen = open({ aNotice(1, QStringLiteral("Alberca")) });
        server->replyTo("GetNews", 200, newsAnswer({}));
        screen->RefreshScene();
        // The server records the request before the controller has handled the answer, so the
        // hidden loader is needed as well to know that the reload is over.
        QVERIFY(
            test::waitUntil([&] { return server->requestsTo("GetNews").size() == 2 && !screen->loader().shown(); }));
        // The rows and the controller's data part ways on purpose here: the empty answer replaces
        // the data, but the row already drawn stays.
        QCOMPARE(screen->news().count(), 1);
        QVERIFY(NewsDemo::news(*screen).isEmpty());
    }

    // A list asked for before a notice was published and answered after the list asked for
    // since is not drawn over it.
    void anOlderListAnsweredLateIsNotDrawn()
    {
        logIn({});
        server->holdOn("GetNews");
        // Built by hand because open() scripts an immediate answer and waits for the rows, while
        // this first request has to stay unanswered.
        NewsController screen;
        host->controller = &screen;
        screen.Start();
        QVERIFY(test::waitUntil([&] { return server->requestsTo("GetNews").size() == 1; }));
        // New requests are answered at once from here on, with two notices. The first one remains
        // open, since answerHeld() below still has it to answer.
        server->forget("GetNews");
        server->replyTo("GetNews", 200,
            newsAnswer({ aNotice(1, QStringLiteral("Alberca")), aNotice(2, QStringLiteral("Corte de agua")) }));
        screen.RefreshScene();
        WAIT_COMPARE(screen.news().count(), 2);
        // The late answer belongs to the older request and has one notice. Drawing it would take
        // the count from 2 back to 1 and lose "Corte de agua".
        QVERIFY(server->answerHeld(200, newsAnswer({ aNotice(1, QStringLiteral("Alberca")) })));
        // An unchanged count proves nothing until the late answer has been received, so the test
        // waits for the last request to end and then lets queued events run.
        QVERIFY(test::waitUntil([] { return ServerConnect::Instance()->requestsInFlight() == 0; }));
        QCoreApplication::processEvents();
        QCOMPARE(screen.news().count(), 2);
        QCOMPARE(NewsDemo::news(screen).size(), 2);
        // Two loads overlapped and ended out of order; the loader must still be gone, although one
        // of the answers was dropped.
        QVERIFY(!screen.loader().shown());
    }

    void aRefusedLoadShowsTheServersMessage()
    {
        logIn({});
        server->replyTo(
            "GetNews", 200, envelope(QStringLiteral("Error"), QStringLiteral("No perteneces a esta asociación")));
        // Started directly, as open() would script a successful answer in place of the refusal.
        NewsController screen;
        host->controller = &screen;
        screen.Start();
        WAIT_COMPARE(screen.alert().contentText(), QStringLiteral("No perteneces a esta asociación"));
        QCOMPARE(screen.alert().Title, QStringLiteral("Datos de noticias"));
        QCOMPARE(screen.news().count(), 0);
    }

    // Empty fields are checked before the date. The row with both errors shows the order: its
    // message is the one about the fields, not the one about the date.
    void theNewNoticeFormChecksInOrder_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("message");
        QTest::newRow("no title") << ""
                                  << "Texto"
                                  << "5"
                                  << "Revisa los campos del formulario";
        QTest::newRow("no text") << "Aviso"
                                 << ""
                                 << "5"
                                 << "Revisa los campos del formulario";
        QTest::newRow("no text and a bad date") << "Aviso"
                                                << ""
                                                << "31"
                                                << "Revisa los campos del formulario";
        QTest::newRow("31 February") << "Aviso"
                                     << "Texto"
                                     << "31"
                                     << "La fecha es incorrecta";
    }
    void theNewNoticeFormChecksInOrder()
    {
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(QString, day);
        QFETCH(QString, message);
        // The form opens just for those who may publish, so without this role ViewNewAdvice()
        // would stay on the list.
        logIn({ Role::Secretary });
        auto screen = open({ aNotice(1, QStringLiteral("Alberca")) });
        screen->ViewNewAdvice();
        screen->ui(QStringLiteral("txtTitleAdvice")).setText(title);
        screen->ui(QStringLiteral("txtDescriptionAdvice")).setText(description);
        // Index 1 is February. Together with day 31 it gives a date that does not exist, whereas
        // day 5 is valid and leaves the empty field as the sole error.
        screen->dateAdvice().SetMonth(screen->dateAdvice().months().at(1));
        screen->dateAdvice().dayInput()->setText(day);
        screen->SaveAdviceHandled();
        QCOMPARE(screen->alert().Title, QStringLiteral("Nuevo aviso"));
        QCOMPARE(screen->alert().contentText(), message);
        QCOMPARE(screen->alert().Type, 1);
        QTest::qWait(0);
        QCOMPARE(server->requestsTo("SaveAdvice").size(), 0);
    }

    void aPublishedNoticeGoesOutWithItsPictureAndTheListReloads()
    {
        logIn({ Role::Administrator });
        // Declared before the screen, so it is destroyed after it and remains available for as
        // long as the controller may ask for a photo.
        test::CameraDouble camera;
        camera.next = test::aPhoto(Qt::red);
        auto screen = open({ aNotice(1, QStringLiteral("Alberca")) });
        server->replyTo("SaveAdvice", 200, envelope(QStringLiteral("Success")));
        screen->ViewNewAdvice();
        // The ampersand would split the value if the form were sent as unescaped URL-encoded text,
        // so its arrival intact is checked below.
        screen->ui(QStringLiteral("txtTitleAdvice")).setText(QStringLiteral("Corte de agua & luz"));
        screen->ui(QStringLiteral("txtDescriptionAdvice")).setText(QStringLiteral("Martes de 9 a 13"));
        // Six days after the clock's date, so the value sent cannot be confused with the form's
        // default.
        screen->dateAdvice().SetCustomDate(QDate(2026, 12, 29));
        screen->advicePhoto().FromCamera();
        QVERIFY(screen->ui(QStringLiteral("imgAdvice")).hasPicture());
        screen->SaveAdviceHandled();
        WAIT_COMPARE(screen->alert().contentText(), QStringLiteral("Se ha creado el aviso correctamente"));
        // The first GetNews came from open(); the second shows that the list is asked for again
        // after publishing, as the SaveAdvice answer carries no notices.
        QVERIFY(test::waitUntil([&] { return server->requestsTo("GetNews").size() == 2; }));
        QCOMPARE(screen->currentSection(), QStringLiteral("List"));
        const auto saved = server->requestsTo("SaveAdvice");
        QCOMPARE(saved.size(), 1);
        const auto& r = saved.first();
        QCOMPARE(r.field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(r.field(QStringLiteral("AssociationId")), QStringLiteral("7"));
        QCOMPARE(r.field(QStringLiteral("Title")), QStringLiteral("Corte de agua & luz"));
        QCOMPARE(r.field(QStringLiteral("Description")), QStringLiteral("Martes de 9 a 13"));
        QCOMPARE(r.field(QStringLiteral("DateAdvice")), QStringLiteral("2026-12-29"));
        const auto file = r.part(QStringLiteral("advice"));
        // A failed QVERIFY leaves the test here, so the lines below can use the part without
        // checking it again.
        QVERIFY(file && file->isFile());
        QCOMPARE(file->fileName, QStringLiteral("advice.png"));
        QCOMPARE(file->contentType, QByteArray("image/png"));
        // Decodes what was received and looks for the camera's red, which shows that the file is
        // the photo taken and not just something named advice.png.
        QCOMPARE(QImage::fromData(file->value, "PNG").pixelColor(0, 0), QColor(Qt::red));
        // The form keeps what was typed.
        QCOMPARE(screen->ui(QStringLiteral("txtTitleAdvice")).text(), QStringLiteral("Corte de agua & luz"));
    }

    void aNoticeWithoutPictureSendsNoFile()
    {
        logIn({ Role::Secretary });
        auto screen = open({ aNotice(1, QStringLiteral("Alberca")) });
        server->replyTo("SaveAdvice", 200, envelope(QStringLiteral("Error"), QStringLiteral("Sin permiso")));
        screen->ViewNewAdvice();
        screen->ui(QStringLiteral("txtTitleAdvice")).setText(QStringLiteral("Aviso"));
        screen->ui(QStringLiteral("txtDescriptionAdvice")).setText(QStringLiteral("Texto"));
        screen->SaveAdviceHandled();
        WAIT_COMPARE(screen->alert().contentText(), QStringLiteral("Sin permiso"));
        // A refusal leaves the form open, where a successful save goes back to the list.
        QCOMPARE(screen->currentSection(), QStringLiteral("NewAdvice"));
        QVERIFY(!server->requestsTo("SaveAdvice").first().part(QStringLiteral("advice")));
        // No date was chosen, so the form sends the clock's current day.
        QCOMPARE(
            server->requestsTo("SaveAdvice").first().field(QStringLiteral("DateAdvice")), QStringLiteral("2026-12-23"));
    }

    // Comments and the picture lead back one level to their notice, the notice and the form to the
    // list, and the list out of the screen altogether.
    void theBackActionByPanel_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("comments to the same notice") << "Comments"
                                                     << "Detail";
        QTest::newRow("picture to the notice") << "ViewImage"
                                               << "Detail";
        QTest::newRow("notice to the list") << "Detail"
                                            << "List";
        QTest::newRow("form to the list") << "NewAdvice"
                                          << "List";
        QTest::newRow("list to the dashboard") << "List"
                                               << "Dashboard";
    }
    void theBackActionByPanel()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        logIn({ Role::Secretary });
        auto screen = open({ aNotice(1, QStringLiteral("Alberca")), aNotice(2, QStringLiteral("Asamblea")) });
        // Row 1 is opened, not row 0, so returning to a notice must bring back Id 2; falling back
        // to the first one would fail.
        screen->NewsButton(1, QStringLiteral("item"));
        // Each case starts from the open detail. "Detail" needs nothing more, while "List" and
        // "NewAdvice" both go back once, and the form is then opened from the list. This lets the
        // checks at the end tell whether the notice was forgotten on the way.
        if (from == QLatin1String("Comments"))
            screen->ViewComments();
        else if (from == QLatin1String("ViewImage"))
            screen->ViewImage();
        else if (from != QLatin1String("Detail"))
            screen->Return();
        if (from == QLatin1String("NewAdvice"))
            screen->ViewNewAdvice();
        // Makes sure the starting panel was really reached; otherwise the return below could give
        // the expected result from the wrong place.
        QCOMPARE(screen->currentSection(), from);
        screen->Return();
        // Leaving the list is handed to the host, which records the scenes asked for. There is no
        // panel of this screen left to check, so the test ends here.
        if (to == QLatin1String("Dashboard")) {
            QCOMPARE(host->opened, QStringList { QStringLiteral("Dashboard") });
            return;
        }
        QCOMPARE(screen->currentSection(), to);
        // The notice stays open just as long as its detail is shown. Back on the list it must be
        // cleared, also when the way there led through the form.
        QCOMPARE(NewsDemo::openNotice(*screen).has_value(), to == QLatin1String("Detail"));
        if (to == QLatin1String("Detail"))
            QCOMPARE(NewsDemo::openNotice(*screen)->Id, 2);
        // The title follows the panel: the notice's own title in the detail, the screen's general
        // one on the list.
        QCOMPARE(screen->ui(QStringLiteral("lblTitle")).text(),
            to == QLatin1String("Detail") ? QStringLiteral("Asamblea") : QStringLiteral("AVISOS Y REPORTES"));
    }
};

QTEST_MAIN(TestNews)
#include "tst_news.moc"
