// What the notices and the community board ask of the stand-in server: who may read, publish,
// react and comment, the push and the badge of a new notice, adverts edited, pictured and sold
// by their poster only. Every call goes over the wire as the demo users' clients send it.

#include "DevServer.h"

#include "community/records/CommunityRecords.h"
#include "community/records/NewsRecords.h"
#include "records/Neighbor.h"

#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// The number beside each address is the property given to that user in kUsers.
const QString kResident = QStringLiteral("residente@velmora.test"); // Casa Olivo (1)
const QString kTenant = QStringLiteral("inquilino@velmora.test"); // Casa Jacaranda (2)
const QString kAdmin = QStringLiteral("admin@velmora.test"); // Casa Ceiba (3)
const QString kSecretary = QStringLiteral("secretaria@velmora.test"); // Casa Laurel (4)
const QString kTreasurer = QStringLiteral("tesorero@velmora.test");
const QString kGuard = QStringLiteral("caseta@velmora.test");
const QString kNewcomer = QStringLiteral("nuevo@velmora.test");
const int kLasPalmas = 1;
const int kLosArcos = 2;

// The two numbers are sent to the server as the caller's user and property; property 0 stands for
// having none.
struct DemoUser {
    QString email;
    int id;
    int property;
};
// These ids must agree with the server's demo data, because the tests send them as they are and
// also compare them with owners in the answers.
const DemoUser kUsers[] = { { kResident, 1, 1 }, { kTenant, 2, 2 }, { kAdmin, 3, 3 }, { kSecretary, 4, 4 },
    { kTreasurer, 5, 5 }, { kGuard, 6, 6 }, { kNewcomer, 7, 0 } };

// An address that isn't in the table gives the first entry, the resident, so a new demo user needs
// a row here before a test uses it. The reference stays valid because the table lasts for the
// whole run.
const DemoUser& user(const QString& email)
{
    for (const DemoUser& u : kUsers) {
        if (u.email == email)
            return u;
    }
    return kUsers[0];
}

QString id(const QString& email)
{
    return QString::number(user(email).id);
}
// For the newcomer this gives "0", the mark for no property.
QString home(const QString& email)
{
    return QString::number(user(email).property);
}

// No answer at all and an answer whose named entry can't be decoded both end as an empty optional,
// so callers have one case to handle.
template <class T> std::optional<T> entry(const std::optional<ResponseAPI>& answer, const QString& name)
{
    if (!answer)
        return std::nullopt;
    return answer->Decode<T>(name);
}

} // namespace

// The tests share one server and one database and run in the order they are declared, so what one
// stores is still there for the next. Counts are therefore taken before and after a change, and
// each test looks up its own titles or ids.
class TestDevServerCommunity : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Declared after the directory and so destroyed before it: the server is gone by the time the
    // folder with its database is removed.
    std::unique_ptr<DevServer> server;

    // The login comes from the first argument, while idUser is a plain field each test must add
    // itself, normally as id(as).
    std::optional<ResponseAPI> call(const QString& as, const QString& endpoint, const Fields& fields)
    {
        return postAs(*server, as, endpoint, fields);
    }

    // A refusal gives the same empty list as an association without notices. Tests about who may
    // read therefore use call and look at the answer's type.
    QList<NewsUser> news(const QString& as, int association = kLasPalmas)
    {
        return entry<JsonList<NewsUser>>(
            call(as, QStringLiteral("GetNews"),
                { { "idUser", id(as) }, { "AssociationId", QString::number(association) } }),
            QStringLiteral("listNews"))
            .value_or(JsonList<NewsUser>());
    }

    // Reads the Las Palmas board whoever asks; as with news, a refusal comes back as an empty
    // list.
    QList<AdviceCommunity> adverts(const QString& as)
    {
        return entry<JsonList<AdviceCommunity>>(
            call(as, QStringLiteral("GetAdviceCommunity"),
                { { "idUser", id(as) }, { "AssociationId", QString::number(kLasPalmas) } }),
            QStringLiteral("listAdvices"))
            .value_or(JsonList<AdviceCommunity>());
    }

    // Sent as a form because a notice can carry a picture; with no png the picture part is left
    // out altogether. The fixed date is the one the badge and push test later expects back, so
    // change both together.
    std::optional<ResponseAPI> publish(
        const QString& as, const QString& title, int association = kLasPalmas, const QByteArray& png = {})
    {
        Form form;
        form.AddField(QStringLiteral("idUser"), id(as));
        form.AddField(QStringLiteral("AssociationId"), association);
        form.AddField(QStringLiteral("Title"), title);
        form.AddField(QStringLiteral("Description"), QStringLiteral("Texto del aviso"));
        form.AddField(QStringLiteral("DateAdvice"), QStringLiteral("2026-12-29"));
        if (!png.isEmpty())
            form.AddBinaryData(QStringLiteral("advice"), png, QStringLiteral("advice.png"), "image/png");
        return postAs(*server, as, QStringLiteral("SaveAdvice"), form);
    }

    // Returns -1 when the dashboard can't be read. Two failed reads can't satisfy a before + 1
    // check, since that would need 0 and get -1.
    int totalNotices(const QString& as)
    {
        const auto d = entry<DashboardProperty>(call(as, QStringLiteral("GetDashboardPropertyNeighbor"),
                                                    { { "idUser", id(as) }, { "idPropertyId", home(as) } }),
            QStringLiteral("Dashboard"));
        return d ? d->TotNotices : -1;
    }

    // Searches Las Palmas and returns the first notice with exactly this title, so a test needs a
    // title no other test publishes.
    std::optional<NewsUser> noticeTitled(const QString& as, const QString& title)
    {
        for (const NewsUser& n : news(as)) {
            if (n.Title == title)
                return n;
        }
        return std::nullopt;
    }

    // Id 0 asks for a new advert and a positive one edits that advert. The other fields are filled
    // with acceptable values, so a refusal comes from what the test varies.
    QString advertJson(int advertId, const QString& title, const QString& type = AdviceType::Garage)
    {
        AdviceCommunity a;
        a.Id = advertId;
        a.Title = title;
        a.Description = QStringLiteral("Descripción");
        a.Price = QStringLiteral("$100");
        a.Email = QStringLiteral("yo@velmora.test");
        a.Phone = QStringLiteral("33 1111 2222");
        a.Type = type;
        return QString::fromUtf8(json::toJson(a));
    }

    // SaveAdviceCommunity takes the poster's property in the AssociationId field, unlike
    // GetAdviceCommunity, which takes the association there. Hence home(as) here: the tenant must
    // send 2, and sending 1 is refused as another user's property.
    int createAdvert(const QString& as, const QString& title)
    {
        const auto answer = call(as, QStringLiteral("SaveAdviceCommunity"),
            { { "idUser", id(as) }, { "AssociationId", home(as) }, { "Advice", advertJson(0, title) } });
        if (!answer || answer->Message != QLatin1String("Created"))
            return 0;
        // The new id comes back as text in the first entry. Missing or non-numeric text becomes 0,
        // the same value as a refused save, so callers check for more than 0.
        return answer->EntryAt(0).value_or(QString()).toInt();
    }

private slots:
    void initTestCase()
    {
        // The database lives in the temporary folder, so every run starts from the demo data
        // alone.
        server = std::make_unique<DevServer>(dir.filePath(QStringLiteral("community.sqlite")));
        // A failure here makes QTest skip all the test functions, which would otherwise call a
        // server that isn't listening.
        QVERIFY(server->start());
    }

    // Must stay ahead of the tests that publish: it expects exactly the three demo notices, with
    // the pool notice first.
    void theDemoNoticesComeWithPicturesReactionsAndComments()
    {
        const QList<NewsUser> list = news(kResident);
        QCOMPARE(list.size(), 3);
        QCOMPARE(list.first().Title, QStringLiteral("Mantenimiento de la alberca"));
        QCOMPARE(list.first().Comments.size(), 2);
        QCOMPARE(list.first().Comments.first().Owner->Neighbor->Name, QStringLiteral("Lucía"));
        QCOMPARE(list.first().Comments.first().Owner->Property->Id, 1);
        // A comment shows its author to every reader, so the profile comes with the name and
        // picture but with access code, email and phone left blank.
        const ProfileUserNeighbor author = *list.first().Comments.first().Owner->Neighbor;
        QVERIFY(author.AccessCode.isEmpty());
        QVERIFY(author.Email.isEmpty());
        QVERIFY(author.Phone.isEmpty());
        QVERIFY(!author.ImageProfile.isEmpty()); // Lucía's picture
        QCOMPARE(list.first().Like.size(), 2);
        // Image holds a complete address that can be fetched as it is, without a login header.
        // Decoding the body shows that a real picture came back and not just a 200.
        const HttpAnswer picture = httpGet(QUrl(list.first().Image));
        QCOMPARE(picture.status, 200);
        QVERIFY(!QImage::fromData(picture.body).isNull());
        QCOMPARE(adverts(kResident).size() >= 5, true);
    }

    void onlyMembersReadTheNoticesAndTheBoard_data()
    {
        QTest::addColumn<QString>("as");
        QTest::addColumn<int>("association");
        QTest::addColumn<bool>("reads");
        QTest::newRow("resident") << kResident << kLasPalmas << true;
        QTest::newRow("guard") << kGuard << kLasPalmas << true;
        // Membership isn't tied to the one property listed in kUsers: the resident also belongs to
        // Los Arcos, while the tenant in the next row doesn't.
        QTest::newRow("resident in her second association") << kResident << kLosArcos << true;
        QTest::newRow("tenant elsewhere") << kTenant << kLosArcos << false;
        QTest::newRow("no property") << kNewcomer << kLasPalmas << false;
    }
    void onlyMembersReadTheNoticesAndTheBoard()
    {
        QFETCH(QString, as);
        QFETCH(int, association);
        QFETCH(bool, reads);
        const Fields fields { { "idUser", id(as) }, { "AssociationId", QString::number(association) } };
        // Notices and board follow the same membership rule, so each row is tried on both
        // endpoints with the same fields.
        for (const char* endpoint : { "GetNews", "GetAdviceCommunity" }) {
            const auto answer = call(as, QString::fromLatin1(endpoint), fields);
            QVERIFY(answer);
            QCOMPARE(answer->Type, reads ? QStringLiteral("Success") : QStringLiteral("Error"));
        }
    }

    void onlyAdministratorsAndSecretariesPublish_data()
    {
        QTest::addColumn<QString>("as");
        QTest::addColumn<int>("association");
        QTest::addColumn<bool>("publishes");
        QTest::newRow("administrator") << kAdmin << kLasPalmas << true;
        QTest::newRow("secretary") << kSecretary << kLasPalmas << true;
        QTest::newRow("resident") << kResident << kLasPalmas << false;
        QTest::newRow("tenant") << kTenant << kLasPalmas << false;
        QTest::newRow("treasurer") << kTreasurer << kLasPalmas << false;
        QTest::newRow("guard") << kGuard << kLasPalmas << false;
        // The role counts per association: the same administrator who publishes in Las Palmas is
        // refused in Los Arcos.
        QTest::newRow("administrator of another association") << kAdmin << kLosArcos << false;
    }
    void onlyAdministratorsAndSecretariesPublish()
    {
        QFETCH(QString, as);
        QFETCH(int, association);
        QFETCH(bool, publishes);
        // Caller and association make the title unique to the row. The administrator appears
        // twice, ending in 1 and in 2, and the notice accepted in the first row can't be mistaken
        // for the refused one.
        const QString title = QStringLiteral("Aviso de %1 en %2").arg(as).arg(association);
        const auto answer = publish(as, title, association);
        QVERIFY(answer);
        QCOMPARE(answer->Type, publishes ? QStringLiteral("Success") : QStringLiteral("Error"));
        // Looks at the stored list as well as the answer, so a publish that reports an error but
        // still saves the notice fails here.
        QCOMPARE(noticeTitled(kResident, title).has_value(), publishes && association == kLasPalmas);
    }

    void aPublishedNoticeCountsOnTheBadgeAndIsPushedToTheAssociation()
    {
        // The device has to be registered before the notice is published, or there is nowhere to
        // push it.
        QVERIFY(call(kResident, QStringLiteral("UpdatePushNotification"),
            { { "idUser", id(kResident) }, { "PushNotificationId", "device-lucia" } }));
        // Notices accepted by earlier tests already count, so the badge is compared with its
        // present value and not with a fixed number.
        const int before = totalNotices(kResident);
        const QByteArray png = pngPicture(3, QSize(40, 30));
        verifyEnvelope(publish(kSecretary, QStringLiteral("Corte de agua"), kLasPalmas, png), QStringLiteral("Success"),
            QStringLiteral("Se ha creado el aviso"));
        QCOMPARE(totalNotices(kResident), before + 1);
        // Read as the tenant, who neither wrote the notice nor registered the device, to show that
        // it reached the association.
        const auto notice = noticeTitled(kTenant, QStringLiteral("Corte de agua"));
        QVERIFY(notice);
        QCOMPARE(notice->NewDate.date(), QDate(2026, 12, 29));
        // The picture must come back byte for byte, so the server may not re-encode or resize it.
        QCOMPARE(httpGet(QUrl(notice->Image)).body, png);
        // The poll carries the token of the user who registered the device, since the resident is
        // the one the push is meant for.
        const HttpAnswer poll
            = httpGet(QUrl(server->baseUrl().toString() + QStringLiteral("/push/poll?device=device-lucia")),
                { { "Authorization", "Basic " + tokenFor(kResident, demoPassword(), clientKey()).toUtf8() } });
        const QJsonArray pushed = poll.json().value(QStringLiteral("notifications")).toArray();
        // Checked before last(), which must not be called on an empty array.
        QVERIFY(!pushed.isEmpty());
        // The newest notification is at the end; earlier ones may be waiting for the same device.
        // Its body is the notice's title, not the description.
        QCOMPARE(pushed.last().toObject().value(QStringLiteral("body")).toString(), QStringLiteral("Corte de agua"));
        QCOMPARE(pushed.last()
                     .toObject()
                     .value(QStringLiteral("additionalData"))
                     .toObject()
                     .value(QStringLiteral("LoadScene"))
                     .toString(),
            QStringLiteral("News"));
    }

    void anIncompleteNoticeIsRefused_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        // Two spaces count as no title, so the check can't be a plain test for empty text.
        QTest::newRow("blank title") << "  "
                                     << "2026-12-29"
                                     << "Revisa los campos del formulario";
        // The form is right but February has no 31st, so the date must be checked against the
        // calendar. The next row is a real day in the wrong form and gets the same message.
        QTest::newRow("impossible date") << "Aviso"
                                         << "2026-02-31"
                                         << "La fecha es incorrecta";
        QTest::newRow("other date form") << "Aviso"
                                         << "29/12/2026"
                                         << "La fecha es incorrecta";
    }
    void anIncompleteNoticeIsRefused()
    {
        QFETCH(QString, title);
        QFETCH(QString, date);
        QFETCH(QString, message);
        // In these tests Warnning answers a field with bad content, and Error answers a caller
        // without the right to act. The administrator may publish, so here the fields alone are to
        // blame.
        verifyEnvelope(call(kAdmin, QStringLiteral("SaveAdvice"),
                           { { "idUser", id(kAdmin) }, { "AssociationId", "1" }, { "Title", title },
                               { "Description", "Texto" }, { "DateAdvice", date } }),
            QStringLiteral("Warnning"), message);
    }

    // A reaction is the property's: repeating it withdraws it, the other one replaces it.
    void reactionsBelongToTheProperty()
    {
        // The notice is used without a check, so the demo data must hold one with exactly this
        // title. Property 1 must not have liked it yet, or the first Like would withdraw the
        // reaction instead of adding it.
        const NewsUser notice = *noticeTitled(kResident, QStringLiteral("Fumigación de áreas verdes"));
        // The answer to a reaction is the refreshed list of notices, so the effect is read from it
        // without another GetNews.
        const auto react = [&](const QString& reaction) {
            return entry<JsonList<NewsUser>>(
                call(kResident, QStringLiteral("SaveReactionNewInAssoc"),
                    { { "idUser", id(kResident) }, { "PropertyId", "1" },
                        { "NewAssociationId", QString::number(notice.Id) }, { "Reaction", reaction } }),
                QStringLiteral("listNews"));
        };
        // If the notice is missing, this gives a default one with empty lists, and the checks that
        // expect a property in them fail.
        const auto find = [&](const std::optional<JsonList<NewsUser>>& list) {
            for (const NewsUser& n : list.value_or(JsonList<NewsUser>())) {
                if (n.Id == notice.Id)
                    return n;
            }
            return NewsUser();
        };
        // Property 1 goes through three states: Like puts it in Like, Dislike moves it to Dislike,
        // and a second Dislike takes it out of both.
        NewsUser after = find(react(QStringLiteral("Like")));
        QVERIFY(after.Like.contains(1));
        QVERIFY(!after.Dislike.contains(1));
        after = find(react(QStringLiteral("Dislike")));
        QVERIFY(!after.Like.contains(1));
        QVERIFY(after.Dislike.contains(1));
        after = find(react(QStringLiteral("Dislike")));
        QVERIFY(!after.Dislike.contains(1));
        QVERIFY(after.Dislike.contains(2)); // the tenant's stays
    }

    void reactionsAndCommentsAreRefusedOutsideTheCallersHomes_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("type");
        QTest::newRow("reaction through another's property") << "SaveReactionNewInAssoc"
                                                             << "2"
                                                             << "Error";
        QTest::newRow("comment through another's property") << "SaveCommmentInNew"
                                                            << "2"
                                                            << "Error";
        // The notice is the same Las Palmas one in every row, so the association is varied through
        // the property: seen from property 8, the notice belongs elsewhere.
        QTest::newRow("reaction to another association's notice") << "SaveReactionNewInAssoc"
                                                                  << "8"
                                                                  << "Error";
        QTest::newRow("comment reaction through another's property") << "SaveReactionComment"
                                                                     << "3"
                                                                     << "Error";
    }
    void reactionsAndCommentsAreRefusedOutsideTheCallersHomes()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, property);
        QFETCH(QString, type);
        const NewsUser notice = *noticeTitled(kResident, QStringLiteral("Mantenimiento de la alberca"));
        // One set of fields serves all three endpoints, with a real notice, a real comment and
        // acceptable text. That leaves the property as the one reason to refuse.
        const auto answer = call(kResident, endpoint,
            { { "idUser", id(kResident) }, { "PropertyId", property },
                { "NewAssociationId", QString::number(notice.Id) },
                { "CommentId", QString::number(notice.Comments.first().Id) }, { "Reaction", "Like" },
                { "Comment", "Hola" } });
        QVERIFY(answer);
        QCOMPARE(answer->Type, type);
    }

    void aCommentIsStoredAsWrittenAndABlankOneRefused()
    {
        const NewsUser notice = *noticeTitled(kTenant, QStringLiteral("Asamblea general de vecinos"));
        // Holds what both comments have in common. Each call appends to a copy, because << changes
        // the list it is applied to and the blank text would otherwise be sent along with the
        // second comment.
        const Fields base { { "idUser", id(kTenant) }, { "PropertyId", "2" },
            { "NewAssociationId", QString::number(notice.Id) } };
        verifyEnvelope(call(kTenant, QStringLiteral("SaveCommmentInNew"),
                           Fields(base) << std::pair { QStringLiteral("Comment"), QStringLiteral("   ") }),
            QStringLiteral("Warnning"), QStringLiteral("Debes escribir un comentario"));
        const auto answer = call(kTenant, QStringLiteral("SaveCommmentInNew"),
            Fields(base) << std::pair { QStringLiteral("Comment"), QStringLiteral(" Ahí estaré <b>&</b> ") });
        QVERIFY(answer && answer->IsSuccess());
        // Fetched again as another member, so the comment is seen as stored and not as echoed to
        // its writer.
        const auto fresh = noticeTitled(kSecretary, notice.Title);
        QVERIFY(fresh);
        // The outer spaces and the markup come back untouched. Trimming serves to detect a blank
        // comment, not to alter the stored one, and escaping is left to whoever displays it.
        QCOMPARE(fresh->Comments.last().Content, QStringLiteral(" Ahí estaré <b>&</b> "));
        QCOMPARE(fresh->Comments.last().Owner->Neighbor->Id, 2);
    }

    void theBoardIsEditedByThePosterOnly()
    {
        // The tenant posts and the resident then tries each way of changing the advert: editing,
        // closing the sale and adding a picture.
        const int advert = createAdvert(kTenant, QStringLiteral("Bicicleta"));
        QVERIFY(advert > 0);
        // Property 1 is the resident's own, so the refusal can only be about who posted the
        // advert.
        const Fields edit { { "idUser", id(kResident) }, { "AssociationId", "1" },
            { "Advice", advertJson(advert, QStringLiteral("Mía")) } };
        verifyEnvelope(call(kResident, QStringLiteral("SaveAdviceCommunity"), edit), QStringLiteral("Error"),
            QStringLiteral("La publicación no pertenece al usuario"));
        verifyEnvelope(call(kResident, QStringLiteral("ChangeStatusCommunity"),
                           { { "idUser", id(kResident) }, { "AssociationId", "1" },
                               { "AdiviceId", QString::number(advert) }, { "Status", "Sold" } }),
            QStringLiteral("Error"), QStringLiteral("La publicación no pertenece al usuario"));
        Form upload;
        upload.AddField(QStringLiteral("idUser"), id(kResident));
        // An upload names the advert and no property, so the poster has to be found from the
        // advert itself.
        upload.AddField(QStringLiteral("AdviceId"), advert);
        upload.AddBinaryData(QStringLiteral("advice"), pngPicture(1), QStringLiteral("advice.png"), "image/png");
        verifyEnvelope(postAs(*server, kResident, QStringLiteral("UploadImageAdviceCommunity"), upload),
            QStringLiteral("Error"), QStringLiteral("La publicación no pertenece al usuario"));
        // Saving through a property that is not the caller's.
        verifyEnvelope(call(kTenant, QStringLiteral("SaveAdviceCommunity"),
                           { { "idUser", id(kTenant) }, { "AssociationId", "1" },
                               { "Advice", advertJson(0, QStringLiteral("Otra")) } }),
            QStringLiteral("Error"), QStringLiteral("La propiedad no pertenece al usuario"));
        // Reads the board again as the poster, because an error answer alone doesn't show that
        // nothing was saved.
        for (const AdviceCommunity& a : adverts(kTenant)) {
            if (a.Id == advert) {
                QCOMPARE(a.Title, QStringLiteral("Bicicleta"));
                QCOMPARE(a.Status, AdviceStatus::Active);
                QVERIFY(a.Images.isEmpty());
            }
        }
    }

    void aPosterEditsPicturesAndSellsTheAdvert()
    {
        // Works on an advert of its own, so the edit, pictures and sale don't disturb the adverts
        // of other tests.
        const int advert = createAdvert(kResident, QStringLiteral("Triciclo"));
        QVERIFY(advert > 0);
        verifyEnvelope(
            call(kResident, QStringLiteral("SaveAdviceCommunity"),
                { { "idUser", id(kResident) }, { "AssociationId", "1" },
                    { "Advice", advertJson(advert, QStringLiteral("Triciclo rojo"), AdviceType::Service) } }),
            QStringLiteral("Success"), QStringLiteral("Updated"));
        // Both pictures go in one request under the same field name and file name, so the server
        // must keep repeated parts apart and in order.
        Form upload;
        upload.AddField(QStringLiteral("idUser"), id(kResident));
        upload.AddField(QStringLiteral("AdviceId"), advert);
        upload.AddBinaryData(QStringLiteral("advice"), pngPicture(1), QStringLiteral("advice.png"), "image/png");
        upload.AddBinaryData(QStringLiteral("advice"), pngPicture(2), QStringLiteral("advice.png"), "image/png");
        QVERIFY(postAs(*server, kResident, QStringLiteral("UploadImageAdviceCommunity"), upload)->IsSuccess());
        // Status values are a fixed set, and a word outside it is refused even for the poster. The
        // valid Sold that follows shows the advert could still be changed.
        verifyEnvelope(call(kResident, QStringLiteral("ChangeStatusCommunity"),
                           { { "idUser", id(kResident) }, { "AssociationId", "1" },
                               { "AdiviceId", QString::number(advert) }, { "Status", "Vendido" } }),
            QStringLiteral("Warnning"), QStringLiteral("El estatus no es válido"));
        verifyEnvelope(call(kResident, QStringLiteral("ChangeStatusCommunity"),
                           { { "idUser", id(kResident) }, { "AssociationId", "1" },
                               { "AdiviceId", QString::number(advert) }, { "Status", "Sold" } }),
            QStringLiteral("Success"), QStringLiteral("Updated"));
        // Looked up by id as the tenant: a sold advert stays on the board for the neighbors, with
        // its new status.
        std::optional<AdviceCommunity> seen;
        for (const AdviceCommunity& a : adverts(kTenant)) {
            if (a.Id == advert)
                seen = a;
        }
        QVERIFY(seen);
        QCOMPARE(seen->Title, QStringLiteral("Triciclo rojo"));
        QCOMPARE(seen->Type, AdviceType::Service);
        QCOMPARE(seen->Status, AdviceStatus::Sold);
        QCOMPARE(seen->UserNeighbor->Id, 1);
        QCOMPARE(seen->Images.size(), 2);
        // The second picture sent is the second one listed. pngPicture must give the same bytes
        // for the same number, since the expected picture is made anew here.
        QCOMPARE(httpGet(QUrl(seen->Images.at(1))).body, pngPicture(2));
    }

    void aBadAdvertOrPictureIsRefused_data()
    {
        QTest::addColumn<QString>("advice");
        QTest::addColumn<QString>("message");
        // The text breaks off after the colon, so it fails as JSON before any field is looked at.
        QTest::newRow("not JSON") << "{\"Title\":"
                                  << "La publicación no es válida";
        // A phone of one space counts as missing. The text has no Price either, but so does the
        // next row, which gets as far as the category check, so a price isn't required.
        QTest::newRow("no phone")
            << R"({"Id":0,"Title":"A","Description":"B","Email":"a@b.mx","Phone":" ","Type":"Rent"})"
            << "Debes escribir la información completa de la publicación";
        QTest::newRow("a fourth category")
            << R"({"Id":0,"Title":"A","Description":"B","Email":"a@b.mx","Phone":"1","Type":"Venta"})"
            << "La categoría de la publicación no es válida";
    }
    void aBadAdvertOrPictureIsRefused()
    {
        QFETCH(QString, advice);
        QFETCH(QString, message);
        // Sent through the resident's own property, so the refusal comes from the advert's text
        // and not from the caller's rights.
        verifyEnvelope(call(kResident, QStringLiteral("SaveAdviceCommunity"),
                           { { "idUser", id(kResident) }, { "AssociationId", "1" }, { "Advice", advice } }),
            QStringLiteral("Warnning"), message);
    }

    void aNewAdvertCountsOnTheBadge()
    {
        // Works like totalNotices, with -1 for an unreadable dashboard, but reads the board's
        // counter.
        const auto community = [&] {
            const auto d = entry<DashboardProperty>(call(kAdmin, QStringLiteral("GetDashboardPropertyNeighbor"),
                                                        { { "idUser", id(kAdmin) }, { "idPropertyId", "3" } }),
                QStringLiteral("Dashboard"));
            return d ? d->TotCommunity : -1;
        };
        const int before = community();
        // The tenant posts and the administrator's badge is watched, so the count covers other
        // people's adverts. Earlier tests have added some too, hence the comparison with before.
        QVERIFY(createAdvert(kTenant, QStringLiteral("Patines")) > 0);
        QCOMPARE(community(), before + 1);
    }
};

// Runs without a display, on a core application whose event loop the network calls can use. The
// moc include below is needed because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_GUILESS_MAIN(TestDevServerCommunity)
#include "tst_devserver_community.moc"
