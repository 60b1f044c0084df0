// What the resident's side of the access-control screen asks of the stand-in server: visitor
// codes of every kind with their guests and photos, the resident's list of codes, deleting and
// switching them, the home's availability for visits and delivery notices. Every call goes over
// the wire through the client's own request path.

#include "DevServer.h"

#include "net/Form.h"
#include "records/AccessRecords.h"
#include "records/Neighbor.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace velmora;
using namespace velmora::test;

namespace {

// These users and messages are compared with the server's data and answers as whole texts, so a
// changed accent or word in either makes the tests fail.
const QString kResident = QStringLiteral("residente@velmora.test");
const QString kTenant = QStringLiteral("inquilino@velmora.test");
const QString kAdmin = QStringLiteral("admin@velmora.test");
// Two ownership refusals: this one is for a property id that belongs to someone else, the next for
// a code id. The two after them come from the token check instead.
const QString kNotYours = QStringLiteral("La propiedad no pertenece al usuario");
const QString kNotYourCode = QStringLiteral("El código no pertenece al usuario");
const QString kNotThatUser = QStringLiteral("El token de autorización no corresponde al usuario");
const QString kTokenRefused = QStringLiteral("Token de autorización no válido");
// Six capitals and digits without 0, 1, I, L and O, which are easily confused when read aloud or
// typed. The anchors refuse longer texts.
const QRegularExpression kCodeForm(QStringLiteral("^[23456789ABCDEFGHJKMNPQRSTUVWXYZ]{6}$"));

// The demo codes of the resident at Casa Olivo, newest first.
const QStringList kDemoCodes = { QStringLiteral("Cumpleaños de Sofía"), QStringLiteral("Visita de la abuela"),
    QStringLiteral("Mi hermana, visita frecuente") };

// Keeps the order of the list, so comparing the result checks the sorting and the number of codes
// as well as the texts.
QStringList descriptions(const QList<VisitCodeVigilant>& codes)
{
    QStringList list;
    for (const VisitCodeVigilant& c : codes)
        list << c.Description;
    return list;
}

// What a code form holds besides the user and the property.
struct CodeForm {
    // refusedForms() fills this struct by position, so a member added or moved here has to be
    // changed there too.
    QString type;
    QString description = QStringLiteral("Visita");
    // Worked out anew for each form, so it is tomorrow relative to the moment the form is made.
    QString validity = endOfDay(1);
    // For "Fiesta" and "Obra" this has to agree with the number of guests; the other kinds in
    // these tests are sent with 1.
    int numCodes = 1;
    QString typePermanent;
    QString authorized;
    QStringList guests; // sent as ListAuthorizedPerson for "Fiesta" and "Obra"
    // Form field name and file content. The names are "Permanent", "Permanent2" and "Permanent3",
    // one for each picture slot of the record.
    QList<std::pair<QString, QByteArray>> photos;
};

} // namespace

// Creates, reads and changes visitor codes through the wire and checks some results in the
// database as well. All tests share one server and one database, and Qt Test runs the slots in the
// order they are declared. Codes made by one test stay for the next, so tests look at the newest
// entry, at an id or at a difference in counts, not at totals they did not set up.
class DevServerAccessTest : public QObject {
    Q_OBJECT

private:
    // Holds the database and the stored pictures. It is declared before the server so that it
    // outlives the process using it.
    QTemporaryDir m_dir;
    std::unique_ptr<DevServer> m_server;
    // Ids by e-mail address, filled by idOf(). They hold for one seeded database and have to be
    // cleared after a reset.
    QHash<QString, int> m_ids;

    // The overload for forms that carry files; plain name and value pairs take the one below. An
    // empty tokenUser sends the request without a token.
    std::optional<ResponseAPI> call(const QString& endpoint, const QString& tokenUser, const Form& form)
    {
        return postAs(*m_server, tokenUser, endpoint, form);
    }
    std::optional<ResponseAPI> call(const QString& endpoint, const QString& tokenUser, const Fields& fields)
    {
        return postAs(*m_server, tokenUser, endpoint, fields);
    }

    // Logs in from a fresh client run without a token and returns the whole answer, so that
    // callers can read the profile or the last property from it.
    std::optional<ResponseAPI> login(const QString& user)
    {
        freshClient(*m_server);
        Form f;
        f.AddField(QStringLiteral("user"), user);
        f.AddField(QStringLiteral("password"), demoPassword());
        return clientPost(QStringLiteral("LoginUser"), f);
    }

    // One login for each user, then the remembered value. A login that fails leaves -1, which the
    // requests then send as the user id.
    int idOf(const QString& user)
    {
        if (!m_ids.contains(user)) {
            const auto answer = login(user);
            const auto profile = answer ? answer->Decode<ProfileUserNeighbor>(QStringLiteral("Profile")) : std::nullopt;
            m_ids.insert(user, profile ? profile->Id : -1);
        }
        return m_ids.value(user);
    }
    QString id(const QString& user) { return QString::number(idOf(user)); }

    // The user's properties as the server has them now. A refusal and a missing answer give an
    // empty list, the same as a user without any.
    QList<NeighborProperty> propertiesOf(const QString& user)
    {
        const auto answer = call(QStringLiteral("GetPropertiesNeighborByUser"), user,
            Fields { { QStringLiteral("idUser"), id(user) }, { QStringLiteral("idProperty"), "0" } });
        if (!answer || !answer->IsSuccess())
            return {};
        return answer->Decode<JsonList<NeighborProperty>>(QStringLiteral("Properties"))
            .value_or(JsonList<NeighborProperty>());
    }

    // The id of the property with that alias, or -1. It is not cached, so each call costs a
    // request; tests therefore keep the result in a local variable.
    int propertyOf(const QString& user, const QString& alias)
    {
        for (const NeighborProperty& p : propertiesOf(user)) {
            if (p.Name == alias)
                return p.Id;
        }
        return -1;
    }
    // The home most tests work on. It has the demo codes from the start and gathers more with each
    // test.
    int olivo() { return propertyOf(kResident, QStringLiteral("Casa Olivo")); }

    // Sends the form as it is, without checking it, so that the refusal tests can pass wrong
    // values through the same path.
    std::optional<ResponseAPI> createCode(const QString& user, int propertyId, const CodeForm& c)
    {
        // The client's field order.
        Form f;
        f.AddField(QStringLiteral("idUser"), id(user));
        f.AddField(QStringLiteral("PropertyId"), propertyId);
        f.AddField(QStringLiteral("Type"), c.type);
        f.AddField(QStringLiteral("Description"), c.description);
        f.AddField(QStringLiteral("Validity"), c.validity);
        f.AddField(QStringLiteral("NumCodes"), c.numCodes);
        f.AddField(QStringLiteral("TimeLimit"), QStringLiteral("0"));
        f.AddField(QStringLiteral("TypePermanent"), c.typePermanent);
        f.AddField(QStringLiteral("AuthorizedPerson"), c.authorized);
        for (const auto& [field, png] : c.photos) {
            // The field name without its first nine letters, "Permanent", leaves the slot number:
            // "Permanent3" gives "3" and the file name "perm3.png". The first slot has no number
            // and is named apart.
            const QString file = field == QLatin1String("Permanent")
                ? QStringLiteral("perm.png")
                : field.mid(9).prepend(QStringLiteral("perm")) + ".png";
            f.AddBinaryData(field, png, file, "image/png");
        }
        // For the other kinds the guests of the form are not sent, so a test may fill them in for
        // all kinds alike.
        if (c.type == QLatin1String("Fiesta") || c.type == QLatin1String("Obra"))
            f.AddField(QStringLiteral("ListAuthorizedPerson"), guestsJson(c.guests));
        return call(QStringLiteral("GetAccessCode"), user, f);
    }

    // The codes of one property in the order the server lists them. A refusal, no data and
    // unreadable JSON all give an empty list, so a test that expects codes has to check for that.
    QList<VisitCodeVigilant> codesOf(const QString& user, int propertyId)
    {
        const auto answer = call(QStringLiteral("GetCodesUser"), user,
            Fields { { QStringLiteral("idUser"), id(user) },
                { QStringLiteral("PropertyId"), QString::number(propertyId) } });
        if (!answer || !answer->IsSuccess() || answer->Data.isEmpty())
            return {};
        // Read by position, as the client does.
        return json::fromJson<JsonList<VisitCodeVigilant>>(answer->EntryAt(0).value_or(QString()))
            .value_or(JsonList<VisitCodeVigilant>());
    }

    // Looks a code up by id in the list the resident sees. A nullopt is how the tests recognise a
    // deleted code, since the list leaves it out.
    std::optional<VisitCodeVigilant> listed(const QString& user, int propertyId, int codeId)
    {
        for (const VisitCodeVigilant& c : codesOf(user, propertyId)) {
            if (c.Id == codeId)
                return c;
        }
        return std::nullopt;
    }

    // Creates a code and returns it as the answer carries it.
    std::optional<VisitCodeVigilant> created(const QString& user, int propertyId, const CodeForm& c)
    {
        const auto answer = createCode(user, propertyId, c);
        // The answer needs two entries: the code as plain text and the full record.
        if (!answer || !answer->IsSuccess() || answer->Data.size() < 2)
            return std::nullopt;
        auto code = json::fromJson<VisitCodeVigilant>(answer->EntryAt(1).value_or(QString()));
        // Both entries have to name the same code. A mismatch gives nullopt, so a QVERIFY on the
        // result also covers this.
        if (code && code->Code != answer->EntryAt(0))
            return std::nullopt;
        return code;
    }

    // Deleting and switching name the code alone, without a property, so the server has to work
    // out the owner from the code. The user's own id goes along with the user's own token.
    std::optional<ResponseAPI> onCode(const QString& endpoint, const QString& user, int codeId)
    {
        return call(endpoint, user,
            Fields { { QStringLiteral("idUser"), id(user) }, { QStringLiteral("CodeId"), QString::number(codeId) } });
    }

    // Built from the port on each call, because a restart gives the server another one. Do not
    // keep the result across a restart.
    QString mediaBase() const { return QStringLiteral("http://127.0.0.1:%1/media/").arg(m_server->port()); }

    // One query on the server's database file (WAL: readable while the server runs).
    QList<QStringList> query(const char* sql)
    {
        // Stays empty when the file cannot be opened or the statement cannot be prepared, the same
        // as when no row matches.
        QList<QStringList> rows;
        sqlite3* db = nullptr;
        // Read only, so a check cannot change the data it looks at, and a missing file is not
        // created.
        if (sqlite3_open_v2(m_server->dbPath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // SQLite usually hands out a handle even when opening fails, and it has to be closed
            // as well.
            sqlite3_close(db);
            return rows;
        }
        // Starts as null because finalizing runs even when preparing failed, and SQLite accepts a
        // null statement there.
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                QStringList row;
                // Each column is read as text, numbers too, so a count of 3 compares as "3". A
                // NULL column becomes an empty text.
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
                rows << row;
            }
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return rows;
    }

private slots:
    // A failure here keeps Qt Test from running any of the tests, so they can use m_server without
    // checking it.
    void initTestCase()
    {
        QVERIFY2(!DevServer::program().isEmpty(), "VELMORA_DEVSERVER names the server binary");
        QVERIFY(m_dir.isValid());
        m_server = std::make_unique<DevServer>(m_dir.filePath(QStringLiteral("access.sqlite")));
        // Started without the shared day, so the server goes by the real date, as endOfDay() and
        // QDate::currentDate() do in the tests below.
        QVERIFY(m_server->start({ QStringLiteral("--quiet") }));
    }

    // Ends the server while its folder still exists.
    void cleanupTestCase() { m_server.reset(); }

    // ---- demo data ----------------------------------------------------------------------------

    // First: before any code of the tests.
    void demoCodesCarryTheirTrailAndGuests()
    {
        // The resident holds a profile code; the codes' records do not carry it.
        const auto profileCode = call(QStringLiteral("GetAccessCodeProfile"), kResident,
            Fields { { "idUser", id(kResident) }, { "PropertyId", QString::number(olivo()) } });
        // Shows that there is a profile code that could leak; without it the empty AccessCode
        // below would prove nothing.
        QVERIFY(profileCode && profileCode->IsSuccess());
        const QList<VisitCodeVigilant> list = codesOf(kResident, olivo());
        for (const VisitCodeVigilant& c : list) {
            QVERIFY(c.UserNeighbor);
            QCOMPARE(c.UserNeighbor->Name, QStringLiteral("Lucía"));
            QCOMPARE(c.UserNeighbor->AccessCode, QString());
            QVERIFY(!c.UserNeighbor->AccessCodeDate.isValid());
        }
        // Compares the whole list, so one more code at this home makes it fail. This is what ties
        // the test to the first place.
        QCOMPARE(descriptions(list), kDemoCodes);
        for (const VisitCodeVigilant& c : list)
            QVERIFY2(kCodeForm.match(c.Code).hasMatch(), qPrintable(c.Code));

        // The positions follow kDemoCodes, whose order has just been checked: 0 is the party, 1
        // the grandmother's visit, 2 the sister's permanent code.
        const VisitCodeVigilant& party = list.at(0);
        QCOMPARE(party.Type, QStringLiteral("Fiesta"));
        QCOMPARE(party.StatusVigilant, QStringLiteral("Validated"));
        QCOMPARE(party.NumCodes, 3);
        QVERIFY(party.ViglantDate.isValid());
        // One of the three guests has come in, and the same moment has to appear in three places:
        // on the code, in its trail and on the first guest. The second guest is still waiting and
        // has no date.
        QCOMPARE(party.ExtraValidations.size(), 1);
        QCOMPARE(party.ExtraValidations.first().Description, QStringLiteral("Entró Paola Méndez"));
        QCOMPARE(party.ExtraValidations.first().ViglantDate, party.ViglantDate);
        QCOMPARE(party.ListAuthorizePerson.size(), 3);
        QCOMPARE(party.ListAuthorizePerson.at(0).Status, QStringLiteral("Validated"));
        QCOMPARE(party.ListAuthorizePerson.at(0).DateAccess, party.ViglantDate);
        QCOMPARE(party.ListAuthorizePerson.at(1).Status, QStringLiteral("Standby"));
        QVERIFY(!party.ListAuthorizePerson.at(1).DateAccess.isValid());

        const VisitCodeVigilant& visit = list.at(1);
        QCOMPARE(visit.StatusVigilant, QStringLiteral("GetOut"));
        // A visitor who has left keeps the time of entry, and the exit has to be later than it.
        QVERIFY(visit.GetOutDate > visit.ViglantDate);
        QCOMPARE(visit.ExtraValidations.size(), 1);

        const VisitCodeVigilant& permanent = list.at(2);
        QCOMPARE(permanent.Type, QStringLiteral("Permanente"));
        QCOMPARE(permanent.StatusCode, QStringLiteral("Active"));
        QCOMPARE(permanent.AuthorizePerson, QStringLiteral("Elena Hernández Ruiz"));
        // Checks both, as emptiness alone would not tell a list sent empty from one that was not
        // sent.
        QVERIFY(permanent.ExtraValidations.isPresent() && permanent.ExtraValidations.isEmpty());
    }

    // ---- creating codes -----------------------------------------------------------------------

    void eachKindIsCreatedAndListed_data()
    {
        // The columns have to match the QFETCH names and types in the test. The last one is the
        // expected status: only the permanent row has one, the others expect an empty text.
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("numCodes");
        QTest::addColumn<QStringList>("guests");
        QTest::addColumn<QString>("typePermanent");
        QTest::addColumn<QString>("authorized");
        QTest::addColumn<QString>("statusCode");
        // Carries a typePermanent although the kind is not permanent, so the test also shows that
        // the subtype is kept for a single visit.
        QTest::newRow("single visit") << "Personal" << 1 << QStringList() << "Jardinero"
                                      << ""
                                      << "";
        QTest::newRow("service") << "Servicio" << 1 << QStringList() << ""
                                 << ""
                                 << "";
        QTest::newRow("delivery") << "Entrega" << 1 << QStringList() << ""
                                  << ""
                                  << "";
        // Two entries and two guests: the number of codes and the length of the list have to agree
        // for a party.
        QTest::newRow("party") << "Fiesta" << 2 << QStringList { "Ana", "Luis" } << ""
                               << ""
                               << "";
        QTest::newRow("works") << "Obra" << 1 << QStringList { "Maestro Pedro" } << ""
                               << ""
                               << "";
        // "Familiar" needs a person but no picture. The subtype "Servicio" would be refused here
        // without one.
        QTest::newRow("permanent") << "Permanente" << 1 << QStringList() << "Familiar"
                                   << "Tía Rosa"
                                   << "Active";
    }

    void eachKindIsCreatedAndListed()
    {
        QFETCH(QString, type);
        QFETCH(int, numCodes);
        QFETCH(QStringList, guests);
        QFETCH(QString, typePermanent);
        QFETCH(QString, authorized);
        QFETCH(QString, statusCode);
        // Read before the code is made and reused, so the creation and the list speak of the same
        // property.
        const int property = olivo();
        CodeForm form;
        form.type = type;
        form.description = QStringLiteral("Código %1").arg(type);
        form.numCodes = numCodes;
        form.guests = guests;
        form.typePermanent = typePermanent;
        form.authorized = authorized;
        // One second of slack lets a time stored in whole seconds pass: a call begun at
        // 12:00:05.700 and recorded as 12:00:05 is still after the bound of 12:00:04.700.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        const auto answer = createCode(kResident, property, form);
        QVERIFY(answer);
        QCOMPARE(answer->Type, QStringLiteral("Success"));
        QVERIFY(answer->Data.size() >= 1);
        const QString code = answer->EntryAt(0).value_or(QString()); // by position, as plain text
        QVERIFY2(kCodeForm.match(code).hasMatch(), qPrintable(code));

        // Reads the code back through the list instead of the creation's answer, so the values
        // checked below have gone through the database.
        const QList<VisitCodeVigilant> list = codesOf(kResident, property);
        QVERIFY(!list.isEmpty());
        // Earlier tests and rows have left codes here, so the new one is found by its place at the
        // top and confirmed by its text.
        const VisitCodeVigilant& c = list.first(); // newest first
        QCOMPARE(c.Code, code);
        QCOMPARE(c.Type, type);
        QCOMPARE(c.Description, form.description);
        QCOMPARE(c.StatusCode, statusCode);
        // No guard has dealt with the code yet: it has no guard status, no entry date and an empty
        // trail.
        QCOMPARE(c.StatusVigilant, QString());
        QCOMPARE(c.NumCodes, numCodes);
        QCOMPARE(c.Subtype, typePermanent);
        QCOMPARE(c.AuthorizePerson, authorized);
        QCOMPARE(c.Validity.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), form.validity); // wall clock as sent
        // The upper bound is taken after the answer, so the two bounds enclose the moment of
        // registration.
        QVERIFY(c.RegisterDate >= before && c.RegisterDate <= QDateTime::currentDateTimeUtc());
        QVERIFY(!c.ViglantDate.isValid());
        QVERIFY(c.ExtraValidations.isPresent() && c.ExtraValidations.isEmpty());
        // Two guests for the party row and one for the works row; the rows without guests expect
        // an empty list.
        QCOMPARE(c.ListAuthorizePerson.size(), guests.size());
        QVERIFY(c.UserNeighbor && c.Property);
        QCOMPARE(c.UserNeighbor->Id, idOf(kResident));
        QCOMPARE(c.Property->Id, property);
        // No picture was sent, so the address has to be empty instead of pointing to a file that
        // does not exist.
        QCOMPARE(c.ImageAccess, QString());
    }

    void listIsNewestFirstAndPerProperty()
    {
        const int casaOlivo = olivo();
        // A second home of the same resident. The exact count of two below needs it to be without
        // codes, so other tests should not create any here before this one.
        const int almendro = propertyOf(kResident, QStringLiteral("Casa Almendro"));
        QVERIFY(almendro > 0);
        CodeForm form;
        form.type = QStringLiteral("Personal");
        // Both codes come from the same form and moments apart, so only the ids tell them apart
        // and the order has to hold even for nearly equal times.
        const auto first = created(kResident, almendro, form);
        const auto second = created(kResident, almendro, form);
        QVERIFY(first && second);
        const QList<VisitCodeVigilant> list = codesOf(kResident, almendro);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).Id, second->Id);
        QCOMPARE(list.at(1).Id, first->Id);
        // The user is the same, so this shows that the list goes by property and not merely by
        // owner.
        for (const VisitCodeVigilant& c : codesOf(kResident, casaOlivo))
            QVERIFY(c.Id != first->Id && c.Id != second->Id);
        // The answer of the creation carries the same record as the list.
        QCOMPARE(json::toJson(list.at(0)), json::toJson(*second));
    }

    void codesAreDistinctAndReadable()
    {
        const int property = olivo();
        QSet<QString> codes;
        CodeForm form;
        form.type = QStringLiteral("Servicio");
        // The codes stay at Casa Olivo afterwards, which is why later tests find theirs by id or
        // compare counts.
        for (int i = 0; i < 25; ++i) {
            const auto c = created(kResident, property, form);
            QVERIFY(c);
            QVERIFY2(kCodeForm.match(c->Code).hasMatch(), qPrintable(c->Code));
            codes.insert(c->Code);
        }
        // A set keeps one copy of each text, so a single repeated code would leave 24.
        QCOMPARE(codes.size(), 25);
        // No two codes still valid share their text, whoever made them.
        QVERIFY(query("SELECT code FROM access_codes WHERE deleted_at IS NULL GROUP BY code HAVING COUNT(*) > 1")
                    .isEmpty());
    }

    void partyGuestsRoundTrip()
    {
        const int property = olivo();
        CodeForm form;
        form.type = QStringLiteral("Fiesta");
        form.description = QStringLiteral("Cumpleaños");
        // Equal to the number of names below; a count of 3 with two names is one of the refused
        // forms.
        form.numCodes = 3;
        form.guests = { QStringLiteral("Invitado 1"), QStringLiteral("María José Peña"), QStringLiteral("Invitado 3") };
        const auto code = created(kResident, property, form);
        QVERIFY(code);
        const auto c = listed(kResident, property, code->Id);
        QVERIFY(c);
        QCOMPARE(c->NumCodes, 3);
        QCOMPARE(c->ListAuthorizePerson.size(), 3);
        // Guests are numbered from 1 in the order sent, so index 0 has Id 1 and index 2 has Id 3.
        // All start as waiting, without an entry date.
        for (int i = 0; i < 3; ++i) {
            const AuthorizedPersonAccess& g = c->ListAuthorizePerson.at(i);
            QCOMPARE(g.Id, i + 1);
            QCOMPARE(g.NameAuthorized, form.guests.at(i));
            QCOMPARE(g.Status, QStringLiteral("Standby"));
            QVERIFY(!g.DateAccess.isValid());
        }
        // The exact description finds this party alone: the demo party's text goes on after the
        // same word, and no other test may use this one.
        const auto rows = query("SELECT g.position, g.name, g.status FROM access_code_guests g"
                                " JOIN access_codes c ON c.id = g.access_code_id WHERE c.description = 'Cumpleaños'"
                                " ORDER BY g.position");
        QCOMPARE(rows.size(), 3);
        // The second row has position 2 and a name with accents, which shows that order and UTF-8
        // text survive the way into the database.
        QCOMPARE(rows.at(1), (QStringList { "2", "María José Peña", "Standby" }));
    }

    void refusedForms_data()
    {
        // A row differs from an acceptable form in the one point its name gives, so the expected
        // message shows which rule refused it.
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("property"); // alias of the user's property
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("validity");
        QTest::addColumn<int>("numCodes");
        QTest::addColumn<QStringList>("guests");
        QTest::addColumn<QString>("typePermanent");
        QTest::addColumn<QString>("authorized");
        QTest::addColumn<QString>("kind"); // envelope type
        QTest::addColumn<QString>("message");
        // Taken once, so that the rows share one valid date and none is refused because of it.
        const QString tomorrow = endOfDay(1);
        // The tenant asks for a code at their own home with a complete form; what stands in the
        // way is the home's debt.
        QTest::newRow("debtor property")
            << kTenant << "Casa Jacaranda"
            << "Personal"
            << "Visita" << tomorrow << 1 << QStringList() << ""
            << ""
            << "Warnning"
            << "Debido a tu actual estatus financiero no puedes realizar la generación de códigos de acceso";
        // A single space, so a description of blanks has to count as none.
        QTest::newRow("no description") << kResident << "Casa Olivo"
                                        << "Personal"
                                        << " " << tomorrow << 1 << QStringList() << ""
                                        << ""
                                        << "Warnning"
                                        << "Debes escribir, seleccionar un tipo de visita y agregar la vigencia";
        // The kind is the only wrong value: the description, the date and the count would pass.
        QTest::newRow("unknown kind") << kResident << "Casa Olivo"
                                      << "Mudanza"
                                      << "Visita" << tomorrow << 1 << QStringList() << ""
                                      << ""
                                      << "Warnning"
                                      << "El tipo de acceso no es válido";
        // April has 30 days. The year lies ahead, so the refusal comes from the day that does not
        // exist and not from a date already past.
        QTest::newRow("no such day") << kResident << "Casa Olivo"
                                     << "Personal"
                                     << "Visita"
                                     << "2031-04-31 23:59:00" << 1 << QStringList() << ""
                                     << ""
                                     << "Warnning"
                                     << "La vigencia no es correcta";
        // A real date, but yesterday's, refused with the same message as an impossible one.
        QTest::newRow("day gone") << kResident << "Casa Olivo"
                                  << "Servicio"
                                  << "Visita" << endOfDay(-1) << 1 << QStringList() << ""
                                  << ""
                                  << "Warnning"
                                  << "La vigencia no es correcta";
        // Three entries announced and two names sent.
        QTest::newRow("guest list short") << kResident << "Casa Olivo"
                                          << "Fiesta"
                                          << "Fiesta" << tomorrow << 3 << QStringList { "Ana", "Luis" } << ""
                                          << ""
                                          << "Warnning"
                                          << "La lista de personas autorizadas está incompleta";
        // Count and list agree here, both being zero, so the refusal is about the count itself.
        QTest::newRow("guest count zero") << kResident << "Casa Olivo"
                                          << "Obra"
                                          << "Obra" << tomorrow << 0 << QStringList() << ""
                                          << ""
                                          << "Warnning"
                                          << "El numero de personas autorizadas es incorrecto";
        // Two entries and two names, so the count is right and only the blank name is left to
        // object to.
        QTest::newRow("guest without name") << kResident << "Casa Olivo"
                                            << "Fiesta"
                                            << "Fiesta" << tomorrow << 2 << QStringList { "Ana", " " } << ""
                                            << ""
                                            << "Warnning"
                                            << "Debes escribir todos los nombres de las personas";
        // Only the kinds with a guest list take more than one entry, so 2 is too many for a single
        // visit.
        QTest::newRow("several entries for one visit") << kResident << "Casa Olivo"
                                                       << "Personal"
                                                       << "Visita" << tomorrow << 2 << QStringList() << ""
                                                       << ""
                                                       << "Warnning"
                                                       << "El numero de personas autorizadas es incorrecto";
        // Has a subtype but no person.
        QTest::newRow("permanent without person") << kResident << "Casa Olivo"
                                                  << "Permanente"
                                                  << "Chofer" << tomorrow << 1 << QStringList() << "Familiar"
                                                  << ""
                                                  << "Warnning"
                                                  << "Debes escribir la persona autorizada";
        // Complete except for the picture, which a permanent code for a service needs and one for
        // "Familiar" does not.
        QTest::newRow("permanent service without photo")
            << kResident << "Casa Olivo"
            << "Permanente"
            << "Limpieza" << tomorrow << 1 << QStringList() << "Servicio"
            << "Lupita"
            << "Warnning"
            << "Debes seleccionar una imagén para acceso permanente de servicio";
        // The administrator calls with a valid token and their own id, but with the resident's
        // home. The answer is an "Error" and not the "Warnning" of a badly filled form.
        QTest::newRow("another's property") << kAdmin << "Casa Olivo"
                                            << "Personal"
                                            << "Visita" << tomorrow << 1 << QStringList() << ""
                                            << ""
                                            << "Error" << kNotYours;
    }

    void refusedForms()
    {
        QFETCH(QString, user);
        QFETCH(QString, property);
        QFETCH(QString, type);
        QFETCH(QString, description);
        QFETCH(QString, validity);
        QFETCH(int, numCodes);
        QFETCH(QStringList, guests);
        QFETCH(QString, typePermanent);
        QFETCH(QString, authorized);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        // The alias belongs to the resident in the administrator's row, so it is looked up as the
        // resident. Looked up as the administrator it could give -1 and test an unknown property
        // instead of a foreign one.
        const int propertyId = propertyOf(user == kAdmin ? kResident : user, property);
        QVERIFY(propertyId > 0);
        // Counts the deleted codes too, so any inserted row shows in the comparison at the end.
        const QString countBefore = query("SELECT COUNT(*) FROM access_codes").value(0).value(0);
        // Filled by position in the order the members are declared. The last value leaves the
        // photos empty, which the row without a picture depends on.
        CodeForm form { type, description, validity, numCodes, typePermanent, authorized, guests, {} };
        const auto answer = createCode(user, propertyId, form);
        QVERIFY(answer);
        QCOMPARE(answer->Type, kind);
        QCOMPARE(answer->Message, message);
        QVERIFY(answer->Data.isEmpty());
        QCOMPARE(query("SELECT COUNT(*) FROM access_codes").value(0).value(0), countBefore);
    }

    void permanentPhotosAreStoredAndServed()
    {
        const int property = olivo();
        // Different seeds give different pictures, so mixed up slots would show when the bytes are
        // compared.
        const QByteArray first = pngPicture(1);
        const QByteArray third = pngPicture(3);
        CodeForm form;
        form.type = QStringLiteral("Permanente");
        form.description = QStringLiteral("Limpieza los martes");
        form.typePermanent = QStringLiteral("Servicio");
        form.authorized = QStringLiteral("Guadalupe Ríos");
        // The first and third slot, with a gap between them: the third picture has to stay in its
        // place and not move up to the second.
        form.photos = { { QStringLiteral("Permanent"), first }, { QStringLiteral("Permanent3"), third } };
        const auto code = created(kResident, property, form);
        QVERIFY(code);
        const auto c = listed(kResident, property, code->Id);
        QVERIFY(c);
        QCOMPARE(c->ImageAccess2, QString()); // the empty slot stays empty
        const QList<std::pair<QString, QByteArray>> served = { { c->ImageAccess, first }, { c->ImageAccess3, third } };
        for (const auto& [address, bytes] : served) {
            // An address looks like the media base followed by "access/", the user's id and a
            // dash. The id is the same for both pictures, so the rest of the name has to tell them
            // apart.
            QVERIFY2(address.startsWith(mediaBase() + QStringLiteral("access/%1-").arg(idOf(kResident))),
                qPrintable(address));
            const HttpAnswer a = httpGet(QUrl(address));
            QCOMPARE(a.status, 200);
            QCOMPARE(a.contentType, QByteArray("image/png"));
            // The picture comes back byte for byte, so it is neither scaled nor encoded again on
            // the way.
            QCOMPARE(a.body, bytes);
        }
        QVERIFY(c->ImageAccess != c->ImageAccess3);

        // A file that is no picture is refused and nothing is stored.
        form.photos = { { QStringLiteral("Permanent"), QByteArray("not a picture") } };
        // The other fields are those accepted above, so the refusal can only come from the file.
        // It is sent under the type image/png, which shows that the content is looked at and not
        // just the declared type.
        const auto refused = createCode(kResident, property, form);
        QVERIFY(refused);
        QCOMPARE(refused->Type, QStringLiteral("Warnning"));
        QCOMPARE(refused->Message, QStringLiteral("La imagen no es válida"));
    }

    // ---- deleting and switching ---------------------------------------------------------------

    void onlyOwnCodesAreDeleted()
    {
        const int property = olivo();
        CodeForm form;
        form.type = QStringLiteral("Personal");
        const auto code = created(kResident, property, form);
        QVERIFY(code);

        // The administrator sends their own id with their own token, so the request passes the
        // token check and the ownership of the code decides.
        const auto foreign = onCode(QStringLiteral("DeleteCodeUser"), kAdmin, code->Id);
        QVERIFY(foreign);
        QCOMPARE(foreign->Type, QStringLiteral("Error"));
        QCOMPARE(foreign->Message, kNotYourCode);
        // The refusal has to leave the code in place, not just report an error.
        QVERIFY(listed(kResident, property, code->Id));

        const auto own = onCode(QStringLiteral("DeleteCodeUser"), kResident, code->Id);
        QVERIFY(own);
        QCOMPARE(own->Type, QStringLiteral("Success"));
        QCOMPARE(own->Message, QStringLiteral("Se ha eliminado el código"));
        QVERIFY(!listed(kResident, property, code->Id));

        // A code already deleted and an id that no code has get the same answer as a foreign one,
        // so the message does not tell whether an id exists.
        for (const int gone : { code->Id, 999999 }) {
            const auto again = onCode(QStringLiteral("DeleteCodeUser"), kResident, gone);
            QVERIFY(again);
            QCOMPARE(again->Type, QStringLiteral("Error"));
            QCOMPARE(again->Message, kNotYourCode);
        }
    }

    void onlyPermanentCodesSwitch_data()
    {
        // An empty list of states marks a refused row, and only those rows use the message column.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QStringList>("states"); // after each of two calls; empty: refused with the message
        QTest::addColumn<QString>("message");
        // A permanent code starts as "Active", so the first call gives "Disabled" and the second
        // brings "Active" back.
        QTest::newRow("own permanent") << "Permanente" << kResident << QStringList { "Disabled", "Active" } << "";
        QTest::newRow("own single visit") << "Personal" << kResident << QStringList()
                                          << "Solo los códigos permanentes se pueden activar o desactivar";
        QTest::newRow("own party") << "Fiesta" << kResident << QStringList()
                                   << "Solo los códigos permanentes se pueden activar o desactivar";
        // The kind could be switched, so what refuses the call is the owner; the message is the
        // one for foreign codes.
        QTest::newRow("another's permanent") << "Permanente" << kAdmin << QStringList() << kNotYourCode;
    }

    void onlyPermanentCodesSwitch()
    {
        QFETCH(QString, type);
        QFETCH(QString, caller);
        QFETCH(QStringList, states);
        QFETCH(QString, message);
        const int property = olivo();
        CodeForm form;
        // One form serves all rows. The guest is sent for the party alone, where the single name
        // fits the default count of 1, and the empty subtype means that the permanent code needs
        // no picture.
        form.type = type;
        form.authorized = QStringLiteral("Persona");
        form.guests = { QStringLiteral("Ana") };
        const auto code = created(kResident, property, form);
        QVERIFY(code);
        // Refused calls are measured against this value, as it differs by kind: empty for a visit
        // or a party, "Active" for a permanent code.
        const QString initial = code->StatusCode;
        // Two calls show that the endpoint toggles; one alone could not be told from an endpoint
        // that merely disables.
        for (int i = 0; i < 2; ++i) {
            const auto answer = onCode(QStringLiteral("ActiveCodeUser"), caller, code->Id);
            QVERIFY(answer);
            // Read as the resident even when the administrator made the call, since the list is
            // the owner's.
            const auto now = listed(kResident, property, code->Id);
            QVERIFY(now);
            if (states.isEmpty()) {
                QCOMPARE(answer->Type, QStringLiteral("Error"));
                QCOMPARE(answer->Message, message);
                QCOMPARE(now->StatusCode, initial);
            } else {
                QCOMPARE(answer->Type, QStringLiteral("Success"));
                QCOMPARE(answer->Message, QStringLiteral("Se ha cambiado el estatus del código"));
                QCOMPARE(now->StatusCode, states.at(i));
            }
        }
    }

    // ---- availability and delivery notices ----------------------------------------------------

    void availabilityIsStoredAndSeenAtLogin()
    {
        const int property = olivo();
        // Logs in anew each time, so the value comes from the server and not from the client's
        // memory. A failed login or another last property gives a text that matches no status, and
        // the comparison fails with it in plain sight.
        const auto statusAtLogin = [&]() -> QString {
            const auto answer = login(kResident);
            const auto last = answer ? answer->Decode<NeighborProperty>(QStringLiteral("LastProperty")) : std::nullopt;
            return last && last->Id == property ? last->StatusVisit : QStringLiteral("<other property>");
        };
        // The same value by the other way, from the list of properties; both have to agree after
        // each change.
        const auto statusListed = [&]() -> QString {
            for (const NeighborProperty& p : propertiesOf(kResident)) {
                if (p.Id == property)
                    return p.StatusVisit;
            }
            return {};
        };
        // The demo value. An earlier test that left the home unavailable would break this line.
        QCOMPARE(statusAtLogin(), QStringLiteral("Disponible"));
        // The change to the other value comes first, because setting "Disponible" at once would
        // look the same as doing nothing. The second round puts the demo value back for the tests
        // that follow.
        for (const QString& status : { QStringLiteral("No Disponible"), QStringLiteral("Disponible") }) {
            const auto answer = call(QStringLiteral("UpdateStatusPropertyVisit"), kResident,
                Fields {
                    { "idUser", id(kResident) }, { "PropertyId", QString::number(property) }, { "Status", status } });
            QVERIFY(answer);
            QCOMPARE(answer->Type, QStringLiteral("Success"));
            QCOMPARE(statusAtLogin(), status);
            QCOMPARE(statusListed(), status);
        }

        // A value outside the two accepted ones is refused as a form error, and the stored status
        // stays as the loop left it.
        const auto wrong = call(QStringLiteral("UpdateStatusPropertyVisit"), kResident,
            Fields {
                { "idUser", id(kResident) }, { "PropertyId", QString::number(property) }, { "Status", "Cerrado" } });
        QVERIFY(wrong);
        QCOMPARE(wrong->Type, QStringLiteral("Warnning"));
        QCOMPARE(statusListed(), QStringLiteral("Disponible"));
    }

    void deliveryNoticeIsStoredForTheGuard()
    {
        const int property = olivo();
        // Taken before the notice, to show afterwards that it did not join the resident's codes.
        const QList<VisitCodeVigilant> codesBefore = codesOf(kResident, property);
        // The demo data has notices of its own, so the test counts the difference and not the
        // total.
        const int noticesBefore
            = query("SELECT COUNT(*) FROM delivery_notices").value(0).value(0).toInt(); // the demo's
        const auto answer = call(QStringLiteral("SaveAdviceDelivery"), kResident,
            Fields { { "idUser", id(kResident) }, { "PropertyId", QString::number(property) }, { "Type", "Entrega" },
                { "Description", "Paqueteria" } });
        QVERIFY(answer);
        QCOMPARE(answer->Type, QStringLiteral("Success"));
        QCOMPARE(answer->Message, QStringLiteral("Se ha registrado tu aviso de entrega"));
        const auto notice = answer->Decode<VisitCodeVigilant>(QStringLiteral("Advice"));
        QVERIFY(notice);
        // A notice carries a code of the same form as a visitor code, though it is kept in another
        // table.
        QVERIFY2(kCodeForm.match(notice->Code).hasMatch(), qPrintable(notice->Code));
        QCOMPARE(notice->Type, QStringLiteral("Entrega"));
        QCOMPARE(notice->Description, QStringLiteral("Paqueteria"));
        // No validity was sent; the server sets the notice to the current day.
        QCOMPARE(notice->Validity.date(), QDate::currentDate());
        QVERIFY(notice->UserNeighbor && notice->Property);
        QCOMPARE(notice->Property->Id, property);

        // Expects exactly one row, so no other notice, in the demo data or from another test, may
        // use this description.
        const auto rows
            = query("SELECT code, user_id, property_id, type, description, status_vigilant FROM delivery_notices"
                    " WHERE description = 'Paqueteria'");
        QCOMPARE(rows.size(), 1);
        // Numbers are compared as texts, as query() returns them. The last value is empty because
        // no guard has dealt with the notice yet.
        QCOMPARE(rows.first(),
            (QStringList { notice->Code, id(kResident), QString::number(property), "Entrega", "Paqueteria", "" }));
        // A notice is not one of the resident's codes.
        QCOMPARE(codesOf(kResident, property).size(), codesBefore.size());

        // First an empty description with the right type, then a type other than a delivery with a
        // description given.
        for (const auto& [type, description] : { std::pair { "Entrega", "" }, std::pair { "Personal", "Otros" } }) {
            const auto refused = call(QStringLiteral("SaveAdviceDelivery"), kResident,
                Fields { { "idUser", id(kResident) }, { "PropertyId", QString::number(property) }, { "Type", type },
                    { "Description", description } });
            QVERIFY(refused);
            QCOMPARE(refused->Type, QStringLiteral("Warnning"));
        }
        // One more than before: the accepted notice was stored and the two refused ones were not.
        QCOMPARE(query("SELECT COUNT(*) FROM delivery_notices").value(0).value(0).toInt(), noticesBefore + 1);
    }

    // ---- who may call -------------------------------------------------------------------------

    void onlyTheUserThemself_data()
    {
        // Six endpoints with two callers each give twelve rows. A valid token of someone else and
        // a missing token have to be refused with different messages.
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("tokenUser"); // empty: no token
        QTest::addColumn<QString>("message");
        for (const char* endpoint : { "GetAccessCode", "GetCodesUser", "DeleteCodeUser", "ActiveCodeUser",
                 "UpdateStatusPropertyVisit", "SaveAdviceDelivery" }) {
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
        const int property = olivo();
        CodeForm form;
        form.type = QStringLiteral("Permanente");
        form.authorized = QStringLiteral("Persona");
        // Gives the delete and switch endpoints a real code of the resident, so that a missing
        // check would change something the snapshot can see.
        const auto code = created(kResident, property, form);
        QVERIFY(code);
        // A snapshot of what the six endpoints could change: the codes not deleted, the status of
        // all codes, the number of notices and the availability of the homes.
        const auto state = [&] {
            return query(
                "SELECT (SELECT COUNT(*) FROM access_codes WHERE deleted_at IS NULL),"
                " (SELECT group_concat(status_code) FROM access_codes),"
                " (SELECT COUNT(*) FROM delivery_notices), (SELECT group_concat(status_visit) FROM properties)");
        };
        // Taken after the code is created, as that already changes the first two values.
        const auto before = state();

        // One set of fields for all the endpoints, with the resident's id in it whoever holds the
        // token. That mismatch is what the rows with another user's token test.
        const Fields fields { { "idUser", id(kResident) }, { "PropertyId", QString::number(property) },
            { "CodeId", QString::number(code->Id) }, { "Type", "Entrega" }, { "Description", "Otros" },
            { "Validity", endOfDay(1) }, { "NumCodes", "1" }, { "Status", "No Disponible" } };
        const auto answer = call(endpoint, tokenUser, fields);
        QVERIFY(answer);
        QCOMPARE(answer->Type, QStringLiteral("Error"));
        QCOMPARE(answer->Message, message);
        QVERIFY(answer->Data.isEmpty());
        // An error in the answer is not enough: the data has to be the same as before the call.
        QCOMPARE(state(), before);
    }

    void propertyOfAnotherUser_data()
    {
        QTest::addColumn<QString>("endpoint");
        // These three name a property directly. Creating a code at a foreign home is covered by
        // the refused forms, and the endpoints that take a code id by the tests above.
        for (const char* endpoint : { "GetCodesUser", "UpdateStatusPropertyVisit", "SaveAdviceDelivery" })
            QTest::newRow(endpoint) << QString::fromLatin1(endpoint);
    }

    void propertyOfAnotherUser()
    {
        QFETCH(QString, endpoint);
        // Id and token are both the administrator's, so only the property is foreign. The other
        // values are acceptable ones, which leaves ownership as the reason for the refusal.
        const auto answer = call(endpoint, kAdmin,
            Fields { { "idUser", id(kAdmin) }, { "PropertyId", QString::number(olivo()) }, { "Type", "Entrega" },
                { "Description", "Otros" }, { "Status", "No Disponible" } });
        QVERIFY(answer);
        QCOMPARE(answer->Type, QStringLiteral("Error"));
        QCOMPARE(answer->Message, kNotYours);
    }

    // ---- across runs ------------------------------------------------------------------------

    // Last: it restarts the server.
    void codesSurviveARestartAndResetDropsThem()
    {
        const int property = olivo();
        CodeForm form;
        form.type = QStringLiteral("Permanente");
        form.authorized = QStringLiteral("Jardinero");
        // Uses the middle slot, so the address to follow is in ImageAccess2.
        form.photos = { { QStringLiteral("Permanent2"), pngPicture(9) } };
        const auto code = created(kResident, property, form);
        QVERIFY(code);
        // Cuts off the address up to "/media/" and keeps the part from "access/" on. It has to
        // happen before the restart, while mediaBase() still has the port the address was made
        // with.
        const QString stored = code->ImageAccess2.mid(mediaBase().size());
        QVERIFY(stored.startsWith(QLatin1String("access/")));
        // The pictures lie in a media folder beside the database, under the same path as in their
        // address.
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("media/") + stored)));

        QVERIFY(m_server->start({ QStringLiteral("--quiet") })); // same database, a new free port
        const auto kept = listed(kResident, property, code->Id);
        QVERIFY(kept);
        QCOMPARE(kept->Code, code->Code);
        // mediaBase() now has the new port, so this shows that the address in the answer follows
        // the running server while the stored path stays the same.
        QCOMPARE(kept->ImageAccess2, mediaBase() + stored);
        QCOMPARE(httpGet(QUrl(kept->ImageAccess2)).status, 200);

        // The same files again, but with the reset option, which has to bring back the demo state.
        QVERIFY(m_server->start({ QStringLiteral("--quiet"), QStringLiteral("--reset") }));
        // The database was seeded again, so ids remembered from the old one can no longer be
        // relied on; the next idOf() logs in again.
        m_ids.clear();
        QCOMPARE(descriptions(codesOf(kResident, olivo())), kDemoCodes); // only the demo codes
        // Dropping the codes has to remove their pictures too, or the folder would keep files that
        // no record names.
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("media/") + stored)));
        QVERIFY(query("SELECT 1 FROM delivery_notices WHERE description = 'Paqueteria'").isEmpty()); // only the demo's

        // A database of the schema before the access tables gets them, with the demo codes.
        m_server->stop();
        // The server is stopped first, so this connection has the file to itself while it drops
        // the tables.
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(m_server->dbPath().toUtf8().constData(), &db), SQLITE_OK);
        // Guests and validations go before the codes they belong to. The lowered user_version goes
        // with the missing tables; left at its current value, the file would claim a schema it no
        // longer has.
        QCOMPARE(sqlite3_exec(db,
                     "DROP TABLE access_code_validations; DROP TABLE access_code_guests;"
                     " DROP TABLE access_codes; DROP TABLE delivery_notices; PRAGMA user_version = 2;",
                     nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
        // Started without the reset option, so the tables and the demo codes can only come from
        // bringing the old file up to date.
        QVERIFY(m_server->start({ QStringLiteral("--quiet") }));
        QCOMPARE(descriptions(codesOf(kResident, olivo())), kDemoCodes);
    }
};

// Gives the test a QCoreApplication without a GUI, enough for the event loop that the processes
// and network calls need. The include below is needed because a class with Q_OBJECT is defined in
// this source file.
QTEST_GUILESS_MAIN(DevServerAccessTest)
#include "tst_devserver_access.moc"
