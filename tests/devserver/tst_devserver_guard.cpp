// What the guard station asks of the stand-in server: validating the codes at the gate and
// recording the entries, the history with the exits, visits without code and delivery notices.
// Codes are made through the resident's own endpoints; every call goes over the wire through the
// client's request path.

#include "DevServer.h"

#include "net/Form.h"
#include "records/AccessRecords.h"
#include "records/Neighbor.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kResident = QStringLiteral("residente@velmora.test");
const QString kTenant = QStringLiteral("inquilino@velmora.test");
const QString kAdmin = QStringLiteral("admin@velmora.test");
const QString kGuard = QStringLiteral("caseta@velmora.test");
// The refusal expected from each endpoint listed in onlyTheGuardStation_data when the caller is
// not the guard.
const QString kNotGuard = QStringLiteral("Solo la caseta de vigilancia puede realizar esta operación");

// The pictures of an entry. An empty array means that the picture is not sent at all, so a default
// Photos is an entry without pictures.
struct Photos {
    QByteArray id;
    QByteArray plates;
};

} // namespace

// The slots share one server. Most follow the same round: a code or notice is made as the
// resident, acted on as the guard, and read back from the resident's or the guard's lists. They
// make their own rows and do not rely on those of another slot, except that history and notices
// are read by their first entry, which must be the one just made. resetDropsGatePhotos empties the
// database and so has to run last.
class DevServerGuardTest : public QObject {
    Q_OBJECT

private:
    // Holds the database and, under media/, the stored pictures. It is declared before m_server so
    // that, members being destroyed in reverse order, a server still running would go before its
    // directory.
    QTemporaryDir m_dir;
    std::unique_ptr<DevServer> m_server;
    // Filled by idOf. A failed login is kept too, as -1, and is not tried again.
    QHash<QString, int> m_ids;
    // Homes by user and name. They are kept as first fetched, so a later change, such as a home's
    // visit status, does not show here.
    QHash<QPair<QString, QString>, NeighborProperty> m_properties;

    // Takes a Form, which can carry pictures. The user the call is made as is given apart from the
    // idUser field, so the two may differ: SaveNewVisit is called as the guard with the visited
    // resident's id.
    std::optional<ResponseAPI> call(const QString& endpoint, const QString& tokenUser, const Form& form)
    {
        return postAs(*m_server, tokenUser, endpoint, form);
    }
    // The same for calls made of text fields alone.
    std::optional<ResponseAPI> call(const QString& endpoint, const QString& tokenUser, const Fields& fields)
    {
        return postAs(*m_server, tokenUser, endpoint, fields);
    }

    // Logs the user in the first time and takes the id from the profile answered; later calls use
    // the stored value. An id of -1 means that the login or its decoding failed, and it shows up
    // as a refusal in the test that uses it.
    int idOf(const QString& user)
    {
        if (!m_ids.contains(user)) {
            freshClient(*m_server);
            Form f;
            f.AddField(QStringLiteral("user"), user);
            f.AddField(QStringLiteral("password"), demoPassword());
            const auto answer = clientPost(QStringLiteral("LoginUser"), f);
            const auto profile = answer ? answer->Decode<ProfileUserNeighbor>(QStringLiteral("Profile")) : std::nullopt;
            m_ids.insert(user, profile ? profile->Id : -1);
        }
        return m_ids.value(user);
    }
    QString id(const QString& user) { return QString::number(idOf(user)); }

    // One request stores all the homes in the user's answer, so asking for another of them costs
    // no further call. A name that is not among them gives a default-constructed record, and the
    // next request for it goes to the server again.
    NeighborProperty property(const QString& user, const QString& alias)
    {
        const auto key = qMakePair(user, alias);
        if (!m_properties.contains(key)) {
            // idProperty is "0" here, not the id of a home: the call is made before any home's id
            // is known.
            const auto answer = call(QStringLiteral("GetPropertiesNeighborByUser"), user,
                Fields { { "idUser", id(user) }, { "idProperty", "0" } });
            const auto list
                = answer ? answer->Decode<JsonList<NeighborProperty>>(QStringLiteral("Properties")) : std::nullopt;
            for (const NeighborProperty& p : list.value_or(JsonList<NeighborProperty>()))
                m_properties.insert(qMakePair(user, p.Name), p);
        }
        return m_properties.value(key);
    }
    QString olivo() { return QString::number(property(kResident, QStringLiteral("Casa Olivo")).Id); }
    // The booth is itself a property, held by the guard's account, so its id comes from the same
    // lookup as a resident's home.
    QString booth() { return QString::number(property(kGuard, QStringLiteral("Caseta principal")).Id); }

    // A code of the resident, made through the resident's endpoint.
    std::optional<VisitCodeVigilant> createCode(const QString& type, const QString& description,
        const QStringList& guests = {}, const QString& alias = "Casa Olivo")
    {
        Form f;
        f.AddField(QStringLiteral("idUser"), id(kResident));
        f.AddField(QStringLiteral("PropertyId"), property(kResident, alias).Id);
        f.AddField(QStringLiteral("Type"), type);
        f.AddField(QStringLiteral("Description"), description);
        f.AddField(QStringLiteral("Validity"), endOfDay(1));
        // One code per guest: three names ask for 3, and an empty list still asks for 1.
        f.AddField(QStringLiteral("NumCodes"), guests.isEmpty() ? 1 : int(guests.size()));
        f.AddField(QStringLiteral("TimeLimit"), QStringLiteral("0"));
        // These two fields mean something for permanent codes only; the other types send them
        // empty.
        f.AddField(QStringLiteral("TypePermanent"), type == QLatin1String("Permanente") ? "Familiar" : "");
        f.AddField(QStringLiteral("AuthorizedPerson"), type == QLatin1String("Permanente") ? "Tío Juan" : "");
        if (!guests.isEmpty())
            f.AddField(QStringLiteral("ListAuthorizedPerson"), guestsJson(guests));
        const auto answer = call(QStringLiteral("GetAccessCode"), kResident, f);
        // A refusal and a missing answer look alike to the caller, which has to check the result
        // before using it.
        if (!answer || !answer->IsSuccess())
            return std::nullopt;
        return answer->Decode<VisitCodeVigilant>(QStringLiteral("Code"));
    }

    // Asks as the guard at the main booth. With the scanner enabled a code already used for an
    // entry can pass, as it is then read at the exit. The envelope is returned untouched, because
    // warnings are among the outcomes tested.
    std::optional<ResponseAPI> validate(const QString& code, bool scanner = false)
    {
        return call(QStringLiteral("ValidateAccessCode"), kGuard,
            Fields { { "idUser", id(kGuard) }, { "PropertyId", booth() }, { "AccessCode", code },
                { "Scanner", scanner ? "Enabled" : "Disabled" } });
    }

    // Records an entry as the guard. The code is named by its id, not by its six characters. A
    // party entry also needs the guest, sent back as the JSON of a record that the server gave out
    // earlier.
    std::optional<ResponseAPI> saveEntry(int codeId, const QString& plates,
        const std::optional<AuthorizedPersonAccess>& guest = std::nullopt, const Photos& photos = {})
    {
        Form f;
        f.AddField(QStringLiteral("idUser"), id(kGuard));
        f.AddField(QStringLiteral("CodeId"), codeId);
        f.AddField(QStringLiteral("PlatesCar"), plates);
        if (guest)
            f.AddField(QStringLiteral("SelectedAuthorizedPerson"), QString::fromUtf8(json::toJson(*guest)));
        // Left out when empty, so that an entry without a picture has no such part in the form.
        if (!photos.id.isEmpty())
            f.AddBinaryData(QStringLiteral("Id"), photos.id, QStringLiteral("id.png"), "image/png");
        if (!photos.plates.isEmpty())
            f.AddBinaryData(QStringLiteral("Plates"), photos.plates, QStringLiteral("plates.png"), "image/png");
        return call(QStringLiteral("SaveReportAccessControl"), kGuard, f);
    }

    // Looks for the code in the resident's own list for Casa Olivo, which shows what the guard's
    // action did on the other side. Codes made for another home are not meant to be looked up
    // here.
    std::optional<VisitCodeVigilant> residentSees(int codeId)
    {
        const auto answer = call(QStringLiteral("GetCodesUser"), kResident,
            Fields { { "idUser", id(kResident) }, { "PropertyId", olivo() } });
        const auto list = answer ? answer->Decode<JsonList<VisitCodeVigilant>>(QStringLiteral("Codes")) : std::nullopt;
        for (const VisitCodeVigilant& c : list.value_or(JsonList<VisitCodeVigilant>())) {
            if (c.Id == codeId)
                return c;
        }
        return std::nullopt;
    }

    // The first entry of a list answer, read by position as the station does.
    static QList<VisitCodeVigilant> firstList(const std::optional<ResponseAPI>& answer)
    {
        // No answer, a refusal and an answer without data all give an empty list, so callers check
        // for that before they take first().
        if (!answer || !answer->IsSuccess() || answer->Data.isEmpty())
            return {};
        return json::fromJson<JsonList<VisitCodeVigilant>>(answer->EntryAt(0).value_or(QString()))
            .value_or(JsonList<VisitCodeVigilant>());
    }

    // What stands before the name of a stored picture in its address. With it removed, the rest is
    // the file's path under media/ in m_dir, which is how resetDropsGatePhotos finds the file.
    QString mediaBase() const { return QStringLiteral("http://127.0.0.1:%1/media/").arg(m_server->port()); }

    // A change straight in the server's database (WAL: the server keeps running).
    bool exec(const QString& sql)
    {
        sqlite3* db = nullptr;
        bool ok = sqlite3_open(m_server->dbPath().toUtf8().constData(), &db) == SQLITE_OK;
        // Waits up to five seconds for a lock held by the server; without it a write of the
        // server's at that moment would make the statement fail at once.
        sqlite3_busy_timeout(db, 5000);
        // Runs only if the database was opened.
        ok = ok && sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        // Called after a failed opening as well, since sqlite3_open normally hands out a
        // connection that must be closed even then.
        sqlite3_close(db);
        return ok;
    }

private slots:
    void initTestCase()
    {
        // Checked first, so that a missing program is reported by the name of the variable to set
        // and not as a server that fails to start.
        QVERIFY2(!DevServer::program().isEmpty(), "VELMORA_DEVSERVER names the server binary");
        QVERIFY(m_dir.isValid());
        m_server = std::make_unique<DevServer>(m_dir.filePath(QStringLiteral("guard.sqlite")));
        QVERIFY(m_server->start({ QStringLiteral("--quiet") }));
    }

    // Releases the server here, while the temporary directory with its database still exists.
    void cleanupTestCase() { m_server.reset(); }

    // ---- validation ---------------------------------------------------------------------------

    void validationOutcomes_data()
    {
        // "setup" names the state the code is brought into before it is validated;
        // validationOutcomes turns the name into calls. Warnings carry a code word as message,
        // such as NoValid or Expired, while the plain success carries a sentence.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("scanner");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        QTest::newRow("fresh code") << "fresh" << false << "Success"
                                    << "Código válido";
        QTest::newRow("unknown") << "unknown" << false << "Warnning"
                                 << "NoValid";
        QTest::newRow("deleted") << "deleted" << false << "Warnning"
                                 << "NoValid";
        QTest::newRow("another association") << "elsewhere" << false << "Warnning"
                                             << "NoValid";
        QTest::newRow("past its validity") << "expired" << false << "Warnning"
                                           << "Expired";
        // This row and the two after it belong together. A used single-entry code is refused at
        // the entrance, accepted by the scanner while the visitor is still inside, and refused
        // even by the scanner once the exit is recorded.
        QTest::newRow("single entry used") << "used" << false << "Warnning"
                                           << "AlreadyValidated";
        QTest::newRow("single entry used, scanner at the exit") << "used" << true << "Success"
                                                                << "Código válido";
        QTest::newRow("single entry out") << "left" << true << "Warnning"
                                          << "AlreadyValidated";
        QTest::newRow("party entries used") << "party used" << false << "Warnning"
                                            << "NotAvalibleCodes";
        QTest::newRow("permanent switched off") << "disabled" << false << "Warnning"
                                                << "Disabled";
        QTest::newRow("permanent used, still valid") << "permanent used" << false << "Success"
                                                     << "Código válido";
        // Switching a permanent code off stops new entries, but someone already inside must still
        // be able to leave.
        QTest::newRow("permanent inside, switched off, scanner at the exit")
            << "permanent inside off" << true << "Success"
            << "Código válido";
        QTest::newRow("home not receiving visits") << "unavailable" << false << "Warnning"
                                                   << "Unavailable";
        // A resident's own code succeeds with a message of its own, and the data is then a
        // neighbour, not a visit code.
        QTest::newRow("profile code") << "profile" << false << "Success"
                                      << "IsNeighbor";
        QTest::newRow("profile code too old") << "old profile" << false << "Warnning"
                                              << "Expired";
    }

    // Makes the code, brings it into the state named, validates it once and checks the envelope
    // and its data. The order matters: the entry comes before the exit or the switching off, and
    // the home is closed to visits only after the code has been made for it.
    void validationOutcomes()
    {
        QFETCH(QString, setup);
        QFETCH(bool, scanner);
        QFETCH(QString, type);
        QFETCH(QString, message);

        QString code;
        std::optional<VisitCodeVigilant> made;
        // No code is created in this case or for the profile codes, so "made" stays empty; the
        // steps below use it only for the setups that filled it.
        if (setup == QLatin1String("unknown")) {
            code = QStringLiteral("ZZZZZZ");
        } else if (setup == QLatin1String("profile") || setup == QLatin1String("old profile")) {
            // The tenant's personal code, which arrives as plain text in the first entry of the
            // answer.
            const auto answer = call(QStringLiteral("GetAccessCodeProfile"), kTenant,
                Fields { { "idUser", id(kTenant) }, { "PropertyId", "0" } });
            QVERIFY(answer && answer->IsSuccess());
            code = answer->EntryAt(0).value_or(QString());
            // Moves the code's date far back in the database, so that it is too old without any
            // waiting.
            if (setup == QLatin1String("old profile"))
                QVERIFY(exec(QStringLiteral("UPDATE users SET access_code_date = '2020-01-01T00:00:00Z' WHERE id = %1")
                                 .arg(idOf(kTenant))));
        } else {
            // The prefix covers "permanent used" and "permanent inside off"; "disabled" lacks it
            // and needs its own case. Setups not named here get a single-entry Personal code.
            const QString kind = setup == QLatin1String("party used") ? QStringLiteral("Fiesta")
                : setup == QLatin1String("disabled")                  ? QStringLiteral("Permanente")
                : setup.startsWith(QLatin1String("permanent"))        ? QStringLiteral("Permanente")
                                                                      : QStringLiteral("Personal");
            // Both other homes belong to the same resident, so the code itself is properly made:
            // Magnolia lies in another association than the booth, and Almendro is the home that
            // stops receiving visits.
            const QString alias = setup == QLatin1String("elsewhere") ? QStringLiteral("Depto. Magnolia 4B")
                : setup == QLatin1String("unavailable")               ? QStringLiteral("Casa Almendro")
                                                                      : QStringLiteral("Casa Olivo");
            // The party has a single guest, so one entry is enough to use it up.
            made = createCode(kind, QStringLiteral("Caso %1").arg(setup),
                kind == QLatin1String("Fiesta") ? QStringList { "Único invitado" } : QStringList(), alias);
            QVERIFY(made);
            code = made->Code;
        }

        if (setup == QLatin1String("deleted")) {
            QVERIFY(call(QStringLiteral("DeleteCodeUser"), kResident,
                Fields { { "idUser", id(kResident) }, { "CodeId", QString::number(made->Id) } })
                        ->IsSuccess());
        } else if (setup == QLatin1String("expired")) {
            // The validity is set back in the database, because createCode asks for one that has
            // not run out.
            QVERIFY(exec(QStringLiteral("UPDATE access_codes SET validity = '2020-01-01T23:59:00' WHERE id = %1")
                             .arg(made->Id)));
        } else if (setup == QLatin1String("used") || setup == QLatin1String("left")
            || setup.startsWith(QLatin1String("permanent"))) {
            // "permanent used" and "permanent inside off" come through here too; what remains of
            // the latter is done further down.
            QVERIFY(saveEntry(made->Id, QStringLiteral("JKL-001"))->IsSuccess());
            if (setup == QLatin1String("left"))
                QVERIFY(call(QStringLiteral("GetOutCodeUser"), kGuard,
                    Fields { { "idUser", id(kGuard) }, { "CodeId", QString::number(made->Id) } })
                            ->IsSuccess());
        } else if (setup == QLatin1String("party used")) {
            // A party's entry must name its guest; the record comes from the answer that created
            // the code.
            QVERIFY(saveEntry(made->Id, QStringLiteral("JKL-002"), made->ListAuthorizePerson.first())->IsSuccess());
        }
        // A separate condition, not one more branch of the chain above, because "permanent inside
        // off" needs both steps: first the entry, then this call, which switches off a code that
        // is still active.
        if (setup == QLatin1String("disabled") || setup == QLatin1String("permanent inside off")) {
            QVERIFY(call(QStringLiteral("ActiveCodeUser"), kResident,
                Fields { { "idUser", id(kResident) }, { "CodeId", QString::number(made->Id) } })
                        ->IsSuccess());
        }
        const QString almendro = QString::number(property(kResident, QStringLiteral("Casa Almendro")).Id);
        // Sets whether Casa Almendro receives visits; used to close it before the validation and
        // to open it again afterwards.
        const auto availability = [&](const char* status) {
            return call(QStringLiteral("UpdateStatusPropertyVisit"), kResident,
                Fields { { "idUser", id(kResident) }, { "PropertyId", almendro }, { "Status", status } });
        };
        if (setup == QLatin1String("unavailable"))
            QVERIFY(availability("No Disponible")->IsSuccess());

        // The fresh code is sent in lower case, so its success also shows that case does not
        // matter.
        const auto answer = validate(setup == QLatin1String("fresh") ? code.toLower() : code, scanner);
        // Opened again before the answer is checked, so that a failing check does not leave the
        // home closed for later rows or slots.
        if (setup == QLatin1String("unavailable"))
            QVERIFY(availability("Disponible")->IsSuccess());
        verifyEnvelope(answer, type, message);

        if (message == QLatin1String("IsNeighbor")) {
            // The first entry holds the resident together with the home, and both are needed for
            // the checks below.
            const auto neighbor = json::fromJson<NeighborInAsociation>(answer->EntryAt(0).value_or(QString()));
            QVERIFY(neighbor && neighbor->Neighbor && neighbor->Property);
            QCOMPARE(neighbor->Neighbor->Id, idOf(kTenant));
            QCOMPARE(neighbor->Neighbor->AccessCode, QString()); // the resident's code stays out
            QVERIFY(!neighbor->Neighbor->Name.isEmpty());
            // Phone, e-mail and birthday must arrive empty or invalid: the guard gets the name and
            // the home, not the contact details.
            QCOMPARE(neighbor->Neighbor->Phone, QString());
            QCOMPARE(neighbor->Neighbor->Email, QString());
            QVERIFY(!neighbor->Neighbor->BirthDay.isValid());
            // The home's financial status, on the other hand, does reach the guard.
            QCOMPARE(neighbor->Property->Name, QStringLiteral("Casa Jacaranda"));
            QCOMPARE(neighbor->Property->FinancialStatus, QStringLiteral("Debtor"));
        } else if (type == QLatin1String("Success")) {
            const auto c = json::fromJson<VisitCodeVigilant>(answer->EntryAt(0).value_or(QString()));
            QVERIFY(c);
            QCOMPARE(c->Id, made->Id);
            QCOMPARE(c->Code, made->Code);
            QVERIFY(c->UserNeighbor && c->Property);
            QCOMPARE(c->UserNeighbor->Id, idOf(kResident));
            // Only the fresh code has no entry yet. The other setups that succeed here, "used",
            // "permanent used" and "permanent inside off", recorded one first and so read
            // "Validated".
            QCOMPARE(c->StatusVigilant, setup == QLatin1String("fresh") ? QString() : QStringLiteral("Validated"));
        } else {
            // A refusal brings no data, so the guard learns the reason but nothing about the code.
            QVERIFY(answer->Data.isEmpty());
        }
    }

    // ---- entries and exits --------------------------------------------------------------------

    void entryIsRecordedWithPhotosAndSeenByTheResident()
    {
        const auto made = createCode(QStringLiteral("Servicio"), QStringLiteral("Plomero"));
        QVERIFY(made);
        // One second is taken off in case the server's stamp has no fractions: an entry at
        // 10:00:05.4 stamped 10:00:05 is still later than 10:00:04.4.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        // Made from different numbers, so that mixing up the two pictures shows when the bytes are
        // compared below.
        const Photos photos { pngPicture(1), pngPicture(2) };
        verifyEnvelope(saveEntry(made->Id, QStringLiteral("ABC-123"), std::nullopt, photos), "Success",
            "Se ha validado el código correctamente");

        auto seen = residentSees(made->Id);
        QVERIFY(seen);
        QCOMPARE(seen->StatusVigilant, QStringLiteral("Validated")); // the resident's list reads "Validado"
        QVERIFY(seen->ViglantDate >= before && seen->ViglantDate <= QDateTime::currentDateTimeUtc());
        // The entry is stored twice over: as the code's current state and as the first item of its
        // trail. Time, status and pictures must agree in both.
        QCOMPARE(seen->ExtraValidations.size(), 1);
        QVERIFY(seen->ExtraValidations.first().Description.contains(QLatin1String("ABC-123")));
        QCOMPARE(seen->ExtraValidations.first().ViglantDate, seen->ViglantDate);
        QCOMPARE(seen->ExtraValidations.first().StatusVigilant, QStringLiteral("Validated"));
        // Both photos stored under the server's names and served back, on the code and its trail.
        const std::pair<QString, QByteArray> served[]
            = { { seen->ImageId, photos.id }, { seen->ImagePlates, photos.plates } };
        // Each picture must be served from the address kept on the code, under gate/ and the
        // guard's id, with the very bytes that were sent.
        for (const auto& [address, bytes] : served) {
            QVERIFY2(
                address.startsWith(mediaBase() + QStringLiteral("gate/%1-").arg(idOf(kGuard))), qPrintable(address));
            const HttpAnswer got = httpGet(QUrl(address));
            QCOMPARE(got.status, 200);
            QCOMPARE(got.body, bytes);
        }
        QCOMPARE(seen->ExtraValidations.first().ImageId, seen->ImageId);
        QCOMPARE(seen->ExtraValidations.first().ImagePlates, seen->ImagePlates);

        // The guard's history and the lookup by the six characters (any case) show it.
        const auto history = firstList(call(QStringLiteral("GetHistoryVigilantCodes"), kGuard,
            Fields { { "idUser", id(kGuard) }, { "PropertyId", booth() } }));
        QVERIFY(!history.isEmpty());
        // The latest movement comes first, so the entry just recorded heads the history.
        QCOMPARE(history.first().Id, made->Id);
        const auto lookup = firstList(call(QStringLiteral("GetVigilantCode"), kGuard,
            Fields { { "idUser", id(kGuard) }, { "PropertyId", booth() }, { "Code", made->Code.toLower() } }));
        // The lookup finds this code alone, although it was typed in lower case.
        QCOMPARE(lookup.size(), 1);
        QCOMPARE(lookup.first().StatusVigilant, QStringLiteral("Validated"));

        // The exit.
        const Fields out { { "idUser", id(kGuard) }, { "CodeId", QString::number(made->Id) } };
        // The exit is recorded by the code's id and changes the status from "Validated" to
        // "GetOut".
        verifyEnvelope(
            call(QStringLiteral("GetOutCodeUser"), kGuard, out), "Success", "Se ha cambiado el estatus del código");
        seen = residentSees(made->Id);
        QVERIFY(seen);
        QCOMPARE(seen->StatusVigilant, QStringLiteral("GetOut")); // "Salida"
        QVERIFY(seen->GetOutDate >= seen->ViglantDate);
        // Leaving twice is turned down; only the type of the answer is checked.
        QCOMPARE(call(QStringLiteral("GetOutCodeUser"), kGuard, out)->Type, QStringLiteral("Warnning"));
        // A second entry on the same single-entry code is refused in words.
        verifyEnvelope(
            saveEntry(made->Id, QStringLiteral("ABC-123")), "Warnning", "El código ya fue validado anteriormente");
    }

    // Each row breaks one thing: the first has no identifier and sends no picture, the second has
    // an identifier but bytes that are no image.
    void refusedEntries_data()
    {
        QTest::addColumn<QString>("plates");
        QTest::addColumn<QByteArray>("photo");
        QTest::addColumn<QString>("message");
        QTest::newRow("no identifier") << "" << QByteArray() << "Debes escribir un identificador de entrada";
        QTest::newRow("not a picture") << "XYZ-1" << QByteArray("not a png") << "La imagen no es válida";
    }

    void refusedEntries()
    {
        QFETCH(QString, plates);
        QFETCH(QByteArray, photo);
        QFETCH(QString, message);
        const auto made = createCode(QStringLiteral("Personal"), QStringLiteral("Rechazo"));
        QVERIFY(made);
        // The bytes go in as the "Id" picture; the one of the plates stays empty and is not sent.
        verifyEnvelope(saveEntry(made->Id, plates, std::nullopt, Photos { photo, {} }), "Warnning", message);
        const auto seen = residentSees(made->Id);
        QVERIFY(seen);
        // The refused entry must leave no trace, neither a status nor an item in the trail, so the
        // same code could still be used.
        QCOMPARE(seen->StatusVigilant, QString());
        QVERIFY(seen->ExtraValidations.isEmpty());
    }

    // One party code admits three guests, one entry each. Every round validates the code, takes
    // the next guest from the guard's answer, records the entry and reads the result as the
    // resident.
    void partyGuestsAreAdmittedOneByOne()
    {
        const QStringList names
            = { QStringLiteral("Ana Ruiz"), QStringLiteral("Luis Paz"), QStringLiteral("Invitado 3") };
        const auto made = createCode(QStringLiteral("Fiesta"), QStringLiteral("Posada"), names);
        QVERIFY(made);
        // Nothing is used up by an entry that names no guest: the first round below still finds
        // all three waiting.
        verifyEnvelope(
            saveEntry(made->Id, QStringLiteral("P-0")), "Warnning", "Debes selecionar a una persona autorizada");

        // The code's status after each entry: "CheckinOut" while guests are still to come, and
        // "Validated" once the third is in.
        const QStringList statuses
            = { QStringLiteral("CheckinOut"), QStringLiteral("CheckinOut"), QStringLiteral("Validated") };
        for (int i = 0; i < 3; ++i) {
            const auto answer = validate(made->Code);
            verifyEnvelope(answer, "Success", "Código válido");
            const auto shown = json::fromJson<VisitCodeVigilant>(answer->EntryAt(0).value_or(QString()));
            QVERIFY(shown);
            QCOMPARE(shown->ListAuthorizePerson.size(), 3);
            AuthorizedPersonAccess guest = shown->ListAuthorizePerson.at(i);
            // Entries go in list order, so in round i the guests before this one are in and this
            // one is still waiting.
            QCOMPARE(guest.Status, QStringLiteral("Standby"));
            if (i == 2)
                guest.NameAuthorized = QStringLiteral("Marta Gil"); // corrected by the guard
            verifyEnvelope(saveEntry(made->Id, QStringLiteral("P-%1").arg(i), guest), "Success",
                "Se ha validado el código correctamente");
            const auto seen = residentSees(made->Id);
            QVERIFY(seen);
            QCOMPARE(seen->StatusVigilant, statuses.at(i));
            QCOMPARE(seen->ExtraValidations.size(), i + 1);
            // The guest keeps the same place in the list after being admitted, which is what lets
            // the loop go by index.
            QCOMPARE(seen->ListAuthorizePerson.at(i).Status, QStringLiteral("Validated"));
            QVERIFY(seen->ListAuthorizePerson.at(i).DateAccess.isValid());
            // The copy sent again still says "Standby", so the refusal must come from what the
            // server has stored and not from the status in the form.
            if (i == 0) // the same guest twice
                verifyEnvelope(saveEntry(made->Id, QStringLiteral("P-x"), guest), "Warnning",
                    "La persona autorizada ya fue validada");
        }
        // With all three guests in, the code is refused before any guest is chosen.
        verifyEnvelope(validate(made->Code), "Warnning", "NotAvalibleCodes");
        const auto seen = residentSees(made->Id);
        // The name the guard corrected replaces "Invitado 3" in the guest list, and the trail's
        // description carries it as well.
        QCOMPARE(seen->ListAuthorizePerson.at(2).NameAuthorized, QStringLiteral("Marta Gil"));
        QVERIFY(seen->ExtraValidations.at(2).Description.contains(QLatin1String("Marta Gil")));
    }

    // ---- visits without code ------------------------------------------------------------------

    void residentsListCarriesTheRemarks()
    {
        const auto boothProperty = property(kGuard, QStringLiteral("Caseta principal"));
        // The association's id is read from the booth below, so it has to be present.
        QVERIFY(boothProperty.Assocation);
        const auto answer = call(QStringLiteral("GetUsersVigilant"), kGuard,
            Fields { { "idUser", id(kGuard) }, { "AssociationId", QString::number(boothProperty.Assocation->Id) } });
        QVERIFY(answer && answer->IsSuccess());
        const auto list = answer->Decode<JsonList<VisitCodeVigilant>>(QStringLiteral("listUsers"));
        QVERIFY(list && !list->isEmpty());
        // The guard station draws names, homes, visit status and pictures: nothing more of anyone.
        QVERIFY(!answer->EntryAt(0).value_or(QString()).contains(QLatin1String("@velmora.test")));
        // Set when the tenant's entry is met. Without it, a list lacking the tenant would pass the
        // loop with those checks never run.
        bool tenantSeen = false;
        for (const VisitCodeVigilant& entry : *list) {
            QVERIFY(entry.UserNeighbor && entry.Property);
            QCOMPARE(entry.UserNeighbor->AccessCode, QString());
            QVERIFY(!entry.UserNeighbor->Name.isEmpty());
            QCOMPARE(entry.UserNeighbor->Phone, QString());
            QCOMPARE(entry.UserNeighbor->Email, QString());
            QCOMPARE(entry.UserNeighbor->Gender, QString());
            QVERIFY(!entry.UserNeighbor->BirthDay.isValid());
            // The booth is a property of the association too, but it is not a home to visit and
            // must not be listed.
            QVERIFY(entry.Property->Name != QLatin1String("Caseta principal"));
            QVERIFY(entry.Property->Name != QLatin1String("Depto. Magnolia 4B")); // another association
            if (entry.UserNeighbor->Id == idOf(kTenant)) {
                tenantSeen = true;
                QCOMPARE(entry.Property->FinancialStatus, QStringLiteral("Debtor"));
                QCOMPARE(entry.Property->IsOwner, false);
                QCOMPARE(entry.Property->StatusVisit, QStringLiteral("Disponible"));
            }
        }
        QVERIFY(tenantSeen);
    }

    void visitWithoutCodeIsRegistered()
    {
        // The home's id is sent with the visit and compared afterwards with the one in the
        // history.
        const auto tenantHome = property(kTenant, QStringLiteral("Casa Jacaranda"));
        Form f;
        f.AddField(QStringLiteral("PlatesCar"), QStringLiteral("SIN-777"));
        f.AddField(QStringLiteral("Type"), QStringLiteral("Entrega"));
        f.AddField(QStringLiteral("Description"), QStringLiteral("Paquetería"));
        f.AddField(QStringLiteral("idUser"), id(kTenant)); // the resident visited, not the guard
        f.AddField(QStringLiteral("idProperty"), tenantHome.Id);
        f.AddBinaryData(QStringLiteral("Id"), pngPicture(5), QStringLiteral("id.png"), "image/png");
        const auto answer = call(QStringLiteral("SaveNewVisit"), kGuard, f);
        verifyEnvelope(answer, "Success", "Se ha registrado la visita correctamente");

        const auto history = firstList(call(QStringLiteral("GetHistoryVigilantCodes"), kGuard,
            Fields { { "idUser", id(kGuard) }, { "PropertyId", booth() } }));
        QVERIFY(!history.isEmpty());
        // A reference into the local list, which outlives the checks; being the latest movement,
        // the visit comes first.
        const VisitCodeVigilant& visit = history.first();
        QCOMPARE(visit.Description, QStringLiteral("Paquetería"));
        QCOMPARE(visit.Type, QStringLiteral("Entrega"));
        QCOMPARE(visit.StatusVigilant, QStringLiteral("Validated"));
        QVERIFY(visit.UserNeighbor && visit.Property);
        QCOMPARE(visit.UserNeighbor->Id, idOf(kTenant));
        QCOMPARE(visit.Property->Id, tenantHome.Id);
        // The visit has no code to validate, yet it is recorded as an entry like any other, with
        // one item in its trail.
        QCOMPARE(visit.ExtraValidations.size(), 1);
        QCOMPARE(httpGet(QUrl(visit.ImageId)).status, 200);
        // No picture of the plates was sent, so its address stays empty.
        QCOMPARE(visit.ImagePlates, QString());

        // An incomplete form, and a home that is no resident's of that association.
        Form missing;
        // Only the identifier is left empty; the other fields repeat a visit that was just
        // accepted, so the refusal can only come from this one.
        missing.AddField(QStringLiteral("PlatesCar"), QString());
        missing.AddField(QStringLiteral("Type"), QStringLiteral("Personal"));
        missing.AddField(QStringLiteral("Description"), QStringLiteral("Visita"));
        missing.AddField(QStringLiteral("idUser"), id(kTenant));
        missing.AddField(QStringLiteral("idProperty"), tenantHome.Id);
        verifyEnvelope(call(QStringLiteral("SaveNewVisit"), kGuard, missing), "Warnning",
            "Debes proporcionar toda la información de la visita");
        Form elsewhere;
        elsewhere.AddField(QStringLiteral("PlatesCar"), QStringLiteral("X"));
        elsewhere.AddField(QStringLiteral("Type"), QStringLiteral("Personal"));
        elsewhere.AddField(QStringLiteral("Description"), QStringLiteral("Visita"));
        elsewhere.AddField(QStringLiteral("idUser"), id(kResident));
        // This home does belong to kResident. It is refused because it lies outside the booth's
        // association, though the message speaks of the owner.
        elsewhere.AddField(QStringLiteral("idProperty"), property(kResident, QStringLiteral("Depto. Magnolia 4B")).Id);
        verifyEnvelope(
            call(QStringLiteral("SaveNewVisit"), kGuard, elsewhere), "Error", "La propiedad no pertenece al usuario");
    }

    // ---- delivery notices ---------------------------------------------------------------------

    void deliveryNoticeIsValidatedWithoutIdentifier()
    {
        // The resident announces a delivery; the answer holds the notice, whose id is then looked
        // for in the guard's list.
        const auto sent = call(QStringLiteral("SaveAdviceDelivery"), kResident,
            Fields { { "idUser", id(kResident) }, { "PropertyId", olivo() }, { "Type", "Entrega" },
                { "Description", "Comida" } });
        QVERIFY(sent && sent->IsSuccess());
        const auto notice = sent->Decode<VisitCodeVigilant>(QStringLiteral("Advice"));
        QVERIFY(notice);

        // The same request is sent before and after the validation, so the two lists can be
        // compared.
        const Fields list { { "idUser", id(kGuard) }, { "PropertyId", booth() } };
        auto notices = firstList(call(QStringLiteral("GetAdvicesAccess"), kGuard, list));
        QVERIFY(!notices.isEmpty());
        // The newest notice comes first, and with no status it is still waiting.
        QCOMPARE(notices.first().Id, notice->Id);
        QCOMPARE(notices.first().StatusVigilant, QString());
        QVERIFY(notices.first().UserNeighbor);
        QCOMPARE(notices.first().UserNeighbor->Id, idOf(kResident));

        Form f;
        f.AddField(QStringLiteral("idUser"), id(kGuard));
        // The identifier is empty on purpose: saveEntry is refused without one, but a delivery is
        // not.
        f.AddField(QStringLiteral("PlatesCar"), QString());
        f.AddField(QStringLiteral("IdAccess"), notice->Id);
        f.AddBinaryData(QStringLiteral("Plates"), pngPicture(7), QStringLiteral("plates.png"), "image/png");
        verifyEnvelope(call(QStringLiteral("SaveReportAdviceAccess"), kGuard, f), "Success",
            "Se ha validado la entrega correctamente");
        notices = firstList(call(QStringLiteral("GetAdvicesAccess"), kGuard, list));
        QCOMPARE(notices.first().StatusVigilant, QStringLiteral("Validated"));
        QVERIFY(notices.first().ViglantDate.isValid());
        // The picture of the plates can be fetched from the address that the notice now carries.
        QCOMPARE(httpGet(QUrl(notices.first().ImagePlates)).status, 200);
        // The very same form again: a notice can be validated only once.
        verifyEnvelope(call(QStringLiteral("SaveReportAdviceAccess"), kGuard, f), "Warnning",
            "El aviso de entrega ya fue validado");
    }

    // ---- who may ask --------------------------------------------------------------------------

    void onlyTheGuardStation_data()
    {
        // Two users by eight endpoints make sixteen rows, named like "residente SaveNewVisit" from
        // the part of the address before the @.
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("endpoint");
        const QStringList endpoints = { "ValidateAccessCode", "SaveReportAccessControl", "GetHistoryVigilantCodes",
            "GetVigilantCode", "GetOutCodeUser", "SaveNewVisit", "GetAdvicesAccess", "SaveReportAdviceAccess" };
        // GetUsersVigilant also serves the comment box's message to a resident: its table of who
        // may ask is in tst_commentbox_devserver.
        for (const QString& user : { kResident, kAdmin }) {
            for (const QString& endpoint : endpoints)
                QTest::newRow(qPrintable(user.section('@', 0, 0) + " " + endpoint)) << user << endpoint;
        }
    }

    void onlyTheGuardStation()
    {
        QFETCH(QString, user);
        QFETCH(QString, endpoint);
        // The caller's own home is sent, so that the refusal is not about a property belonging to
        // someone else.
        const auto home = user == kResident ? property(kResident, QStringLiteral("Casa Olivo"))
                                            : property(kAdmin, QStringLiteral("Casa Ceiba"));
        const QString own = QString::number(home.Id);
        const QString association = QString::number(home.Assocation ? home.Assocation->Id : 1);
        // Ids of rows that exist: a demo code of the association and, for the notice, any code id.
        const auto codes = firstList(call(QStringLiteral("GetCodesUser"), kResident,
            Fields { { "idUser", id(kResident) }, { "PropertyId", olivo() } }));
        QVERIFY(!codes.isEmpty());
        const QString codeId = QString::number(codes.first().Id);
        // Holds the fields of all the endpoints in the table at once, under the different names
        // they use, such as PropertyId and idProperty. The call is then complete for each of them,
        // and what is left to refuse is the caller.
        const Fields fields { { "idUser", id(user) }, { "PropertyId", own }, { "AccessCode", codes.first().Code },
            { "Scanner", "Disabled" }, { "CodeId", codeId }, { "PlatesCar", "ABC" }, { "Code", codes.first().Code },
            { "AssociationId", association }, { "Type", "Personal" }, { "Description", "Visita" },
            { "idProperty", own }, { "IdAccess", "1" } };
        verifyEnvelope(call(endpoint, user, fields), "Error", kNotGuard);
    }

    // Last: it empties the database.
    void resetDropsGatePhotos()
    {
        const auto made = createCode(QStringLiteral("Personal"), QStringLiteral("Antes de reiniciar"));
        QVERIFY(made);
        // One picture is enough: the point is a file on disk that the reset has to remove.
        QVERIFY(saveEntry(made->Id, QStringLiteral("R-1"), std::nullopt, Photos { pngPicture(11), {} })->IsSuccess());
        const auto seen = residentSees(made->Id);
        QVERIFY(seen);
        // Turns the address into the path under media/; it must be a gate picture for the check on
        // the disk to mean anything.
        const QString stored = seen->ImageId.mid(mediaBase().size());
        QVERIFY(stored.startsWith(QLatin1String("gate/")));
        // Checked before the reset as well, since a file that was never there would make the last
        // check pass for nothing.
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("media/") + stored)));
        // The same server object is started again with the reset option. The ids and homes kept in
        // m_ids and m_properties date from before it, one more reason for this slot to be the
        // last.
        QVERIFY(m_server->start({ QStringLiteral("--quiet"), QStringLiteral("--reset") }));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("media/") + stored)));
    }
};

// No window system is needed, although the tests do make and send pictures.
QTEST_GUILESS_MAIN(DevServerGuardTest)
#include "tst_devserver_guard.moc"
