// The association's web payment page of the stand-in server, as a browser reaches it from the
// client's address: signing in, the charges PayData names with their discount and total, escaping,
// and paying once with a form that cannot be forged or replayed.

#include "MoneyTest.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

using namespace velmora;
using namespace velmora::test;
using namespace velmora::test::money;

namespace {

// The prefix "HTTP/1.1 " is nine characters long, so the three digits of the status start at index
// 9: "HTTP/1.1 403 Forbidden" gives 403. An empty answer, or one that starts any other way, gives
// 0.
int statusOf(const QByteArray& answer)
{
    return answer.startsWith("HTTP/1.1 ") ? answer.mid(9, 3).toInt() : 0;
}

// Sends the same request on `count` loopback connections at once: every connection gets all but
// the last byte, then each its last byte, so the server holds them all before any is complete.
// The status of each answer (0: none within the bound).
QList<int> postAtOnce(int port, const QByteArray& request, int count)
{
    // One bound of 20 seconds for reading all the answers together. Connecting has its own waits,
    // but they use up this time too, since the clock starts here.
    const QDeadlineTimer deadline(20000);
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (int i = 0; i < count; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
        if (socket->waitForConnected(5000)) {
            // The callers' request declares its body length, so without the last byte the server
            // cannot take the body as complete and has to keep waiting.
            socket->write(request.chopped(1));
            socket->waitForBytesWritten(5000);
        }
        // A socket that failed to connect is kept as well, so the result always has `count`
        // entries and the failure shows up as a status of 0.
        sockets.push_back(std::move(socket));
    }
    // This has to be a second loop. Finishing each request inside the first one would let the
    // server answer the early ones before the later ones had even connected, and nothing would
    // compete. flush() pushes the byte out without waiting for it.
    for (const auto& socket : sockets) {
        socket->write(request.right(1));
        socket->flush();
    }
    QList<int> statuses;
    for (const auto& socket : sockets) {
        QByteArray answer;
        // No event loop runs here, so the waitFor calls are what move the data. The loop ends when
        // the server closes the connection, which is why the request should ask for "Connection:
        // close"; otherwise it runs until the deadline. Waiting in slices of 100 ms lets the
        // deadline be checked again, and a last byte that is still queued is written before any
        // answer is awaited.
        while (socket->state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()
            && (socket->bytesToWrite() > 0 ? socket->waitForBytesWritten(100) : socket->waitForReadyRead(100)))
            answer += socket->readAll();
        // Picks up what is left in the buffer, above all for a socket the server closed while an
        // earlier one was being read: its loop above never runs.
        answer += socket->readAll();
        statuses.append(statusOf(answer));
    }
    return statuses;
}

} // namespace

// Qt Test runs the slots in the order they are declared, and all of them work on one server and
// its data, so a test starts from what the earlier ones left behind. payingOnThePage, for example,
// needs this month's dues of Casa Olivo still unpaid, so the tests before it only display that
// home's charges. A new test that pays or edits rows should use a charge no later test counts on,
// or put it back.
class DevServerPaymentPageTest : public MoneyTest {
    Q_OBJECT

private slots:
    // When this check fails, Qt Test skips the remaining tests, so none of them has to ask whether
    // the server is there.
    void initTestCase() { QVERIFY2(startServer(), "VELMORA_DEVSERVER names the server binary, which starts"); }

    void cleanupTestCase() { m_server.reset(); }

    // ---- the web payment page -------------------------------------------------------------

    // Casa Olivo's two charges of this month. The client's own pay data holds only digits and
    // ASCII keys, whose Base64 never has "+" or "/": a key the page does not know (it ignores
    // it) carries the bytes that make them, so the page must decode all three signs.
    void pageDecodesPayDataToTheSelectedCharges()
    {
        const QString home = QStringLiteral("Casa Olivo");
        const auto dues = chargeAt(kResident, home, kDues, monthAt(0));
        const auto reserve = chargeAt(kResident, home, kReserve, monthAt(0));
        QVERIFY(dues && reserve);
        // The dues are named with 999.99 rather than the pending amount, so the checks below can
        // tell that the page shows the amount from the link, cents included.
        const QList<PaymentUserShort> items { shortOf(*dues, 999.99),
            shortOf(*reserve, reserve->PendingAmountPayment) };
        const QByteArray json = ::velmora::json::toJson(JsonList<PaymentUserShort>(items));
        const auto hasAllSigns = [](const QString& t) {
            return t.contains(QLatin1Char('+')) && t.contains(QLatin1Char('/')) && t.endsWith(QLatin1Char('='));
        };
        QString data;
        // Base64 turns groups of three bytes into four characters, so which signs appear depends
        // on where a byte falls in its group. A "?" (0x3F) in third place gives "/", and a ">"
        // (0x3E) there gives "+". The shift moves the start of the run by 0, 1 or 2 bytes, and
        // each repeat adds five bytes, which also changes the total length modulo 3 until a
        // closing "=" is needed.
        for (int shift = 0; shift < 3 && !hasAllSigns(data); ++shift) {
            for (int length = 1; length < 6 && !hasAllSigns(data); ++length) {
                const QByteArray extra
                    = ",\"Nota\":\"" + QByteArray(shift, 'a') + QByteArray("\xC2\xBF?~>").repeated(length) + "\"}";
                // Every try starts again from the untouched JSON. Only the first "}" is replaced,
                // and the extra text brings its own closing brace, so the key lands in the first
                // item and the list stays valid JSON.
                QByteArray text = json;
                text.replace(text.indexOf('}'), 1, extra);
                data = QString::fromLatin1(text.toBase64());
            }
        }
        QVERIFY2(hasAllSigns(data), qPrintable(data));

        // In a form-encoded query a bare "+" stands for a space, so the address has to carry it as
        // "%2B" for the Base64 to arrive unchanged.
        const QUrl page = pageUrl(id(kResident), homeId(kResident, home), data);
        QVERIFY(page.toString(QUrl::FullyEncoded).contains(QStringLiteral("%2B")));
        // Without a session the page is not an error: it answers 200 with the sign-in form.
        const Page anonymous = browse(page);
        QCOMPARE(anonymous.status, 200);
        QVERIFY(anonymous.body.contains(QStringLiteral("Iniciar sesión")));
        QVERIFY(tableRows(anonymous.body).isEmpty()); // nothing shown before signing in

        const QByteArray cookie = pageLogin(page, kResident);
        QVERIFY(!cookie.isEmpty());
        const Page shown = browse(page, cookie);
        QCOMPARE(shown.status, 200);
        // Amounts are compared as text, written the Mexican way with a comma for thousands and two
        // decimals, as in "$ 9,000.00".
        const QLocale mx(QLocale::Spanish, QLocale::Mexico);
        const auto money = [&](double v) { return QStringLiteral("$ ") + mx.toString(v, 'f', 2); };
        const QString period
            = shown.body.contains(QStringLiteral("Abono")) ? QStringLiteral("Abono") : QStringLiteral("Por pagar");
        // The wording of the month is read from the first cell of the page, so the comparison asks
        // both rows to carry the same text, and the later check ties it to the right year. value()
        // yields an empty string when there is no table, so the comparison fails instead of
        // reading out of range.
        const QString monthText = tableRows(shown.body).value(0).value(0);
        const QList<QStringList> expected {
            { monthText, kDues, period, money(items.at(0).Payment) },
            { monthText, kReserve, QStringLiteral("Por pagar"), money(items.at(1).Payment) },
        };
        QCOMPARE(tableRows(shown.body), expected);
        QVERIFY(monthText.endsWith(QString::number(monthAt(0).year())));
        QCOMPARE(hiddenValue(shown.body, QStringLiteral("PayData")), data); // posted back exactly
        QVERIFY(
            shown.body.contains(QStringLiteral("Total a pagar: ") + money(items.at(0).Payment + items.at(1).Payment)));

        // The same address with its "+" left unescaped still names the same charges.
        QUrl loose = page;
        // QUrl leaves a "+" in a query as it is written, so this time the server receives the bare
        // sign and has to cope with it.
        loose.setQuery(
            QStringLiteral("userId=%1&PropertyId=%2&PayData=%3").arg(id(kResident), homeId(kResident, home), data));
        QCOMPARE(tableRows(browse(loose, cookie).body), expected);
    }

    // Each row spoils one thing and leaves the rest valid, so the status and the message point at
    // that one check.
    void pageRefusals_data()
    {
        QTest::addColumn<QString>("signIn"); // who signs in on the page ("" nobody)
        QTest::addColumn<QString>("linkUser"); // whose link it is
        // The rows hold just the alias of the home; the test works out whose home it is.
        QTest::addColumn<QString>("linkHome"); // "resident/alias"
        QTest::addColumn<QString>("payData"); // "" the current dues of the home
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");

        QTest::newRow("another user signs in") << kTenant << kResident << "Casa Olivo"
                                               << "" << 403 << "Esta liga de pago pertenece a otro usuario";
        QTest::newRow("wrong password") << "wrong" << kResident << "Casa Olivo"
                                        << "" << 401 << "Usuario o contraseña incorrectos";
        QTest::newRow("another user's property") << kResident << kResident << "Casa Jacaranda"
                                                 << "" << 403 << "La propiedad no pertenece al usuario";
        QTest::newRow("not Base64") << kResident << kResident << "Casa Olivo"
                                    << "no es base64!" << 400 << "Los datos del pago no son válidos";
        // The text decodes as Base64 and parses as JSON, but it is an object where a list of
        // charges is expected.
        QTest::newRow("not a list") << kResident << kResident << "Casa Olivo"
                                    << QString::fromLatin1(QByteArray("{\"a\":1}").toBase64()) << 400
                                    << "Los datos del pago no son válidos";
        QTest::newRow("a month that is none")
            << kResident << kResident << "Casa Olivo" << payData({ PaymentUserShort { 1, 100, 13, monthAt(0).year() } })
            << 400 << "Los datos del pago no son válidos";
        // Well formed in every field, so it passes the checks that answer 400 and is refused with
        // 404 only when the charge is looked up.
        QTest::newRow("a concept the home is not charged")
            << kResident << kResident << "Casa Olivo" << payData({ PaymentUserShort { 99, 100, 1, monthAt(0).year() } })
            << 404 << "Los cargos no corresponden a la propiedad";
    }

    void pageRefusals()
    {
        QFETCH(QString, signIn);
        QFETCH(QString, linkUser);
        QFETCH(QString, linkHome);
        QFETCH(QString, payData);
        QFETCH(int, status);
        QFETCH(QString, message);

        // Casa Jacaranda belongs to kTenant, so its id is looked up through that user, while the
        // link still names linkUser. That mismatch is what the row tests.
        const QString propertyId
            = linkHome == QLatin1String("Casa Jacaranda") ? homeId(kTenant, linkHome) : homeId(linkUser, linkHome);
        // An empty column is filled with a charge the home really owes, so the refusal cannot come
        // from the payment data. The local variable hides the helper of the same name, hence the
        // money:: in front of the call.
        if (payData.isEmpty()) {
            const QString owner = linkHome == QLatin1String("Casa Jacaranda") ? kTenant : linkUser;
            const auto dues = chargeAt(owner, linkHome, kDues, monthAt(0));
            QVERIFY(dues);
            payData = money::payData({ shortOf(*dues, dues->PendingAmountPayment) });
        }
        const QUrl page = pageUrl(id(linkUser), propertyId, payData);
        Page answer;
        QByteArray cookie;
        // The wrong password is posted by hand so that the answer to the login itself can be
        // checked. In the other rows pageLogin stores its own answer first; only if a cookie came
        // back is the page opened, and its answer then replaces the login's.
        if (signIn == QLatin1String("wrong")) {
            answer = browse(pagePath("/Association/UserPayment/Login"), {},
                pageFields(page) + FormFields { { "email", linkUser }, { "password", "incorrecta" } });
        } else {
            cookie = pageLogin(page, signIn, &answer);
            if (!cookie.isEmpty())
                answer = browse(page, cookie);
        }
        QCOMPARE(answer.status, status);
        QVERIFY2(answer.body.contains(message), qPrintable(answer.body));
        // A refusal must not reveal any charge, so no table row may be there.
        QVERIFY(tableRows(answer.body).isEmpty());
    }

    // The page's login is a password guess like the app's: past the free failures of the
    // account, even the right password waits.
    void thePagesLoginMeetsTheLoginThrottle()
    {
        const auto dues = chargeAt(kResident, QStringLiteral("Casa Olivo"), kDues, monthAt(0));
        QVERIFY(dues);
        const QUrl page = pageUrl(id(kResident), homeId(kResident, QStringLiteral("Casa Olivo")),
            money::payData({ shortOf(*dues, dues->PendingAmountPayment) }));
        // The guesses go against an account named here, not against kResident or kTenant, whose
        // logins the later tests need.
        const auto attempt = [&](const QString& password) {
            return browse(pagePath("/Association/UserPayment/Login"), {},
                pageFields(page) + FormFields { { "email", "pino@velmora.test" }, { "password", password } });
        };
        Page answer;
        // The first five guesses (i from 0 to 4) must each be answered 401; from the sixth on 429
        // is accepted too and ends the loop. If twelve guesses bring no 429, the check after the
        // loop fails.
        for (int i = 0; i < 12 && answer.status != 429; ++i) {
            answer = attempt(QStringLiteral("adivina-%1").arg(i));
            QVERIFY(answer.status == 401 || (i >= 5 && answer.status == 429));
        }
        QCOMPARE(answer.status, 429);
        // The throttle must answer before the password counts: the right one gets the same 429 and
        // no cookie, so the answer does not tell a guesser that it was right.
        const Page right = attempt(demoPassword());
        QCOMPARE(right.status, 429);
        QVERIFY2(right.body.contains(QStringLiteral("Demasiados intentos fallidos")), qPrintable(right.body));
        QVERIFY(right.cookie.isEmpty());
    }

    // The page's session lasts as long as the password it was opened with: changed in the app,
    // the page is signed out, and the old cookie stays dead when the password comes back.
    void aChangedPasswordEndsThePagesSession()
    {
        const QString home = QStringLiteral("Casa Jacaranda");
        const auto dues = chargeAt(kTenant, home, kDues, monthAt(0));
        QVERIFY(dues);
        const QUrl page = pageUrl(id(kTenant), homeId(kTenant, home), payData({ shortOf(*dues, 100) }));
        const QByteArray cookie = pageLogin(page, kTenant);
        QVERIFY(!cookie.isEmpty());
        QCOMPARE(tableRows(browse(page, cookie).body).size(), 1);
        const QString olivo = QStringLiteral("Casa Olivo"); // another user's session stays
        const auto othersDues = chargeAt(kResident, olivo, kDues, monthAt(0));
        QVERIFY(othersDues);
        const QUrl othersPage
            = pageUrl(id(kResident), homeId(kResident, olivo), payData({ shortOf(*othersDues, 100) }));
        const QByteArray other = pageLogin(othersPage, kResident);
        QVERIFY(!other.isEmpty());

        // Signs in to the app with the password valid at that moment and sends the change with
        // that token, so the calls must be chained: the `to` of one is the `from` of the next.
        const auto changeTo = [&](const QString& from, const QString& to) {
            freshClient(*m_server, tokenFor(kTenant, from, clientKey()));
            Form form;
            form.AddField(QStringLiteral("password"), to);
            form.AddField(QStringLiteral("idUser"), id(kTenant));
            verifyEnvelope(clientPost(QStringLiteral("ChangePassword"), form), QStringLiteral("Success"),
                QStringLiteral("Contraseña actualizada"));
        };
        const QString changed = QStringLiteral("cambiada-9");
        changeTo(demoPassword(), changed);
        const Page signedOut = browse(page, cookie);
        // The dead session is treated like no session at all: the sign-in form with 200, not a
        // refusal.
        QCOMPARE(signedOut.status, 200);
        QVERIFY(signedOut.body.contains(QStringLiteral("Iniciar sesión")));
        QVERIFY(tableRows(signedOut.body).isEmpty());
        // Restores the password the later tests sign in with. It also makes the next check
        // meaningful: the old cookie has to stay dead even though the password is again the one it
        // was opened with.
        changeTo(changed, demoPassword());
        QVERIFY(tableRows(browse(page, cookie).body).isEmpty());
        // Only the sessions of the user whose password changed may end, and that user can open a
        // new one at once.
        QCOMPARE(tableRows(browse(othersPage, other).body).size(), 1);
        QCOMPARE(tableRows(browse(page, pageLogin(page, kTenant)).body).size(), 1);
    }

    // The page's total takes the concept's discounts, as the app's checkout does.
    void pageAppliesTheDiscount_data()
    {
        QTest::addColumn<QList<int>>("duesMonths"); // offsets of the dues paid whole
        QTest::addColumn<QList<int>>("reserveMonths"); // offsets of the reserve fund paid whole
        QTest::addColumn<double>("partOfThisMonthsDues"); // 0: not paid
        QTest::addColumn<double>("subtotal");
        QTest::addColumn<double>("discount");

        // One month's dues are 1500, so three whole months give 3 x 1500 = 4500, which reaches the
        // 3-period discount of 150.
        QTest::newRow("three dues: fixed amount")
            << QList<int> { -2, -1, 0 } << QList<int> {} << 0.0 << 4500.0 << 150.0;
        QTest::newRow("two dues: none") << QList<int> { -2, -1 } << QList<int> {} << 0.0 << 3000.0 << 0.0;
        // Six charges, but three of each concept: 4500 of dues plus 3 x 250 = 750 of reserve is
        // 5250. Periods are counted per concept, so the dues earn their 150, the reserve earns
        // nothing, and the 6-period percentage is not reached.
        QTest::newRow("each concept its own")
            << QList<int> { -2, -1, 0 } << QList<int> { -2, -1, 0 } << 0.0 << 5250.0 << 150.0;
        // Two whole dues and 500 of the third give 3000 + 500 = 3500. Were the part counted as a
        // period, the 150 would be taken off here.
        QTest::newRow("a charge paid in part does not count")
            << QList<int> { -2, -1 } << QList<int> {} << 500.0 << 3500.0 << 0.0;
    }

    void pageAppliesTheDiscount()
    {
        QFETCH(QList<int>, duesMonths);
        QFETCH(QList<int>, reserveMonths);
        QFETCH(double, partOfThisMonthsDues);
        QFETCH(double, subtotal);
        QFETCH(double, discount);

        const QString home = QStringLiteral("Casa Jacaranda");
        QList<PaymentUserShort> items;
        for (const auto& [name, months] : { std::pair { kDues, duesMonths }, std::pair { kReserve, reserveMonths } }) {
            for (const int offset : months) {
                const auto c = chargeAt(kTenant, home, name, monthAt(offset));
                QVERIFY(c);
                items.append(shortOf(*c, c->PendingAmountPayment));
            }
        }
        // The part is always of this month's dues, so a row that uses it leaves offset 0 out of
        // duesMonths; otherwise the same charge would be named twice.
        if (partOfThisMonthsDues > 0)
            items.append(shortOf(*chargeAt(kTenant, home, kDues, monthAt(0)), partOfThisMonthsDues));
        // The sort is stable, so within a month the dues stay ahead of the reserve, as they were
        // appended.
        std::stable_sort(items.begin(), items.end(),
            [](const PaymentUserShort& a, const PaymentUserShort& b) { return a.MonthPay < b.MonthPay; });

        const QUrl page = pageUrl(id(kTenant), homeId(kTenant, home), payData(items));
        const Page shown = browse(page, pageLogin(page, kTenant));
        QCOMPARE(shown.status, 200);
        QCOMPARE(tableRows(shown.body).size(), items.size());
        const QLocale mx(QLocale::Spanish, QLocale::Mexico);
        const auto money = [&](double v) { return QStringLiteral("$ ") + mx.toString(v, 'f', 2); };
        QVERIFY(shown.body.contains(QStringLiteral("Subtotal: ") + money(subtotal)));
        // Checks both ways: with no discount the line must be missing altogether, not shown as
        // zero.
        QCOMPARE(shown.body.contains(QStringLiteral("Descuento de ")), discount > 0);
        if (discount > 0)
            QVERIFY(shown.body.contains(QStringLiteral("Descuento de ") + money(discount)));
        QVERIFY(shown.body.contains(QStringLiteral("Total a pagar: ") + money(subtotal - discount)));
    }

    // Six dues of the tenant owed (three months opened again) reach the 6-period percentage,
    // before the 3-period fixed amount: 5 % of the six amounts.
    void pageAppliesAPercentage()
    {
        const QString home = QStringLiteral("Casa Jacaranda");
        const QString property = homeId(kTenant, home);
        const auto first = monthAt(-5);
        const auto last = monthAt(-3);
        // Year times 12 plus month numbers the months without a gap, so BETWEEN also works across
        // the turn of a year: December of year 1 is 24 and January of year 2 is 25. The three
        // months stay open after this test.
        QVERIFY(exec(QStringLiteral("UPDATE charges SET status = 'NoPay', pending_cents = amount_cents"
                                    " WHERE property_id = %1 AND concept_id = (SELECT id FROM payment_concepts"
                                    " WHERE name = '%2') AND year * 12 + month BETWEEN %3 AND %4")
                         .arg(property, kDues)
                         .arg(first.year() * 12 + first.month())
                         .arg(last.year() * 12 + last.month())));
        QList<PaymentUserShort> items;
        for (int offset = -5; offset <= 0; ++offset) {
            const auto c = chargeAt(kTenant, home, kDues, monthAt(offset));
            // Six equal dues of 1500 are the premise of the amounts below. This also confirms that
            // the update took effect and that the three latest months are still owed in full.
            QVERIFY(c && c->PendingAmountPayment == 1500);
            items.append(shortOf(*c, 1500));
        }
        const QUrl page = pageUrl(id(kTenant), property, payData(items));
        const Page shown = browse(page, pageLogin(page, kTenant));
        QCOMPARE(shown.status, 200);
        // 6 x 1500 = 9000, 5 % of it is 450, and 8550 remains. Had the 3-period amount won, the
        // discount would read 150 and the total 8,850.00.
        QVERIFY(shown.body.contains(QStringLiteral("Subtotal: $ 9,000.00")));
        QVERIFY(shown.body.contains(QStringLiteral("Descuento de $ 450.00")));
        QVERIFY(shown.body.contains(QStringLiteral("Total a pagar: $ 8,550.00")));
    }

    void pageEscapesWhatItShows()
    {
        // The doubled single quotes are SQL's way to write one, so the stored name ends in
        // 'Techo'. The name holds all five characters that matter in HTML: <, >, &, and both
        // quotes.
        QVERIFY(exec(QStringLiteral("UPDATE payment_concepts SET name = '<script>alert(\"x\")</script> & ''Techo'''"
                                    " WHERE type = 'Unico'")));
        const QString home = QStringLiteral("Casa Jacaranda");
        const auto roof
            = chargeAt(kTenant, home, QStringLiteral("<script>alert(\"x\")</script> & 'Techo'"), monthAt(-1));
        QVERIFY(roof);
        const QUrl page = pageUrl(id(kTenant), homeId(kTenant, home), payData({ shortOf(*roof, 2400) }));
        const Page shown = browse(page, pageLogin(page, kTenant));
        // The name is put back before the page is judged, because a failing check leaves the
        // function at once and the later tests would then meet the changed name.
        QVERIFY(exec(QStringLiteral("UPDATE payment_concepts SET name = '%1' WHERE type = 'Unico'").arg(kRoof)));
        QCOMPARE(shown.status, 200);
        // Looks for the tag anywhere, so this also relies on the page having no script element of
        // its own.
        QVERIFY(!shown.body.contains(QStringLiteral("<script>")));
        QVERIFY(shown.body.contains(
            QStringLiteral("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; &#39;Techo&#39;")));
    }

    // "Pagar" pays what the page showed, once; a forged or replayed form pays nothing.
    void payingOnThePage()
    {
        const QString home = QStringLiteral("Casa Olivo");
        const auto dues = chargeAt(kResident, home, kDues, monthAt(0));
        const auto reserve = chargeAt(kResident, home, kReserve, monthAt(0));
        QVERIFY(dues && reserve);
        // The amounts further down build on this: paying 400 of 1000 must leave 600.
        QCOMPARE(dues->PendingAmountPayment, 1000.0);
        const QUrl page = pageUrl(id(kResident), homeId(kResident, home),
            payData({ shortOf(*dues, 400), shortOf(*reserve, reserve->PendingAmountPayment) }));
        const QByteArray cookie = pageLogin(page, kResident);
        const Page shown = browse(page, cookie);
        const QString csrf = hiddenValue(shown.body, QStringLiteral("csrf"));
        QCOMPARE(csrf.size(), 64);
        const QByteArray origin = m_server->baseUrl().toString().toLatin1();
        const FormFields form = pageFields(page) + FormFields { { "csrf", csrf } };

        // Three refusals in turn: a wrong token, a foreign origin, and no session (401, not 403).
        // None of them may use up the token, because the payment below succeeds with the same
        // form.
        QCOMPARE(browse(pagePath("/Association/UserPayment"), cookie,
                     pageFields(page) + FormFields { { "csrf", "00" } }, origin)
                     .status,
            403);
        QCOMPARE(browse(pagePath("/Association/UserPayment"), cookie, form, "http://example.com").status, 403);
        QCOMPARE(browse(pagePath("/Association/UserPayment"), {}, form, origin).status, 401);
        QCOMPARE(chargeAt(kResident, home, kReserve, monthAt(0))->Status, QStringLiteral("Reject")); // nothing paid yet

        const Page paid = browse(pagePath("/Association/UserPayment"), cookie, form, origin);
        QCOMPARE(paid.status, 200);
        QVERIFY(paid.body.contains(QStringLiteral("Pago realizado")));
        // The receipt lists both charges in the order of the link, so index 1 is the reserve, the
        // one paid in full.
        QCOMPARE(tableRows(paid.body).size(), 2);
        QCOMPARE(tableRows(paid.body).at(1).at(2), QStringLiteral("Pagado"));
        const auto duesNow = chargeAt(kResident, home, kDues, monthAt(0));
        QCOMPARE(duesNow->Status, QStringLiteral("Partial"));
        QCOMPARE(duesNow->PendingAmountPayment, 600.0);
        const auto reserveNow = chargeAt(kResident, home, kReserve, monthAt(0));
        QCOMPARE(reserveNow->Status, QStringLiteral("Pay"));
        QCOMPARE(reserveNow->PendingAmountPayment, 0.0);
        // The first entry of the history must be the payment just made.
        const Charges history = historyOf(kResident, reserve->Id);
        QCOMPARE(history.first().Description, QStringLiteral("Pago en línea"));
        QCOMPARE(history.first().Status, QStringLiteral("Pay"));

        // The session is still valid and 600 is still owed, so only the spent token can refuse
        // this post.
        QCOMPARE(browse(pagePath("/Association/UserPayment"), cookie, form, origin).status, 403); // the same form again
        QCOMPARE(chargeAt(kResident, home, kDues, monthAt(0))->PendingAmountPayment, 600.0);
    }

    // The same partial-payment form posted many times at once pays once: only the post that
    // spent the form's token pays, every other one is refused.
    void simultaneousPostsOfOneFormPayOnce()
    {
        constexpr int kRounds = 20;
        constexpr int kPosts = 24;
        const QString home = QStringLiteral("Casa Encino");
        const Charges owed = owedOf(kResident, home);
        // Every round pays one peso, so a charge owing more than 20 is still open after the last
        // round. A second payment in a round would therefore always be possible, and only the
        // token stands in its way.
        const auto charge = std::find_if(
            owed.cbegin(), owed.cend(), [](const PaymentUser& c) { return c.PendingAmountPayment > kRounds; });
        QVERIFY(charge != owed.cend());
        const QDate month(charge->YearPay, charge->MonthPay, 1);
        const QUrl page = pageUrl(id(kResident), homeId(kResident, home), payData({ shortOf(*charge, 1) }));
        const QByteArray cookie = pageLogin(page, kResident);
        QVERIFY(!cookie.isEmpty());
        const qsizetype paymentsBefore = historyOf(kResident, charge->Id).size();

        for (int round = 1; round <= kRounds; ++round) {
            // A token works for one payment, so each round loads the page again to get a new one.
            const QString csrf = hiddenValue(browse(page, cookie).body, QStringLiteral("csrf"));
            QCOMPARE(csrf.size(), 64);
            const QByteArray body = encodedForm(pageFields(page) + FormFields { { "csrf", csrf } });
            // The request is written out as raw bytes because postAtOnce holds back its final
            // byte. Content-Length counts the encoded body exactly, and "Connection: close" makes
            // the server end the connection, which tells postAtOnce that the answer is complete.
            // No Origin is sent, which the page accepts.
            const QByteArray request
                = "POST /Association/UserPayment HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(m_server->port())
                + "\r\nCookie: " + cookie + "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: "
                + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            const QList<int> statuses = postAtOnce(m_server->port(), request, kPosts);
            QStringList shown;
            for (const int status : statuses)
                shown << QString::number(status);
            // Exactly one 200 and 23 times 403. A connection without an answer counts as 0 and
            // fails the round too, and the message lists all the statuses.
            QVERIFY2(statuses.count(200) == 1 && statuses.count(403) == kPosts - 1,
                qPrintable(QStringLiteral("round %1: %2").arg(round).arg(shown.join(QLatin1Char(',')))));
            const auto now = chargeAt(kResident, home, charge->Name, month);
            QVERIFY(now);
            // The statuses alone could hide a double payment, so the books are checked as well:
            // after round 3 the charge owes exactly 3 pesos less and its history is 3 entries
            // longer.
            QCOMPARE(now->PendingAmountPayment, charge->PendingAmountPayment - round);
            QCOMPARE(historyOf(kResident, charge->Id).size(), paymentsBefore + round);
        }
    }

    // Every page asks the browser to name its origin on the page's own forms (the origin check
    // reads it) and to send no referrer to another site.
    void thePagesNameTheirOriginOnlyToThemselves()
    {
        const auto dues = chargeAt(kResident, QStringLiteral("Casa Olivo"), kDues, monthAt(0));
        QVERIFY(dues);
        const QUrl page = pageUrl(id(kResident), homeId(kResident, QStringLiteral("Casa Olivo")),
            money::payData({ shortOf(*dues, dues->PendingAmountPayment) }));
        const QByteArray cookie = pageLogin(page, kResident);
        const QList<std::pair<QString, Page>> pages { { "sign-in", browse(page) }, { "charges", browse(page, cookie) },
            { "refusal", browse(pageUrl(id(kResident), "1", "x")) } };
        for (const auto& [name, answer] : pages) {
            // HTTP header names ignore case, so the search does too; the value must match exactly.
            const auto policy = std::find_if(answer.headers.cbegin(), answer.headers.cend(),
                [](const auto& h) { return h.first.compare("Referrer-Policy", Qt::CaseInsensitive) == 0; });
            QVERIFY2(policy != answer.headers.cend(), qPrintable(name));
            QCOMPARE(policy->second, QByteArray("same-origin"));
        }
    }

    // Both forms of the page are taken only from the page itself: the origin the browser names
    // is this server's, or none is named (a browser that sends no Origin: then the session's
    // token and its SameSite cookie decide). An opaque origin ("null") is no proof of the page.
    void thePageFormsTakeOnlyTheirOwnOrigin_data()
    {
        QTest::addColumn<QString>("form"); // "login" or "pay"
        QTest::addColumn<QString>("origin"); // "own": this server's
        QTest::addColumn<QString>("token"); // "valid", "missing" or "wrong"
        QTest::addColumn<bool>("session");
        QTest::addColumn<int>("status");

        // clang-format off
        QTest::newRow("pay from its own origin") << "pay" << "own" << "valid" << true << 200;
        QTest::newRow("pay naming no origin") << "pay" << "" << "valid" << true << 200;
        QTest::newRow("pay from an opaque origin") << "pay" << "null" << "valid" << true << 403;
        QTest::newRow("pay from another site") << "pay" << "http://example.com" << "valid" << true << 403;
        // The host is the same, but a different port makes it a different origin.
        QTest::newRow("pay from another port") << "pay" << "http://127.0.0.1:1" << "valid" << true << 403;
        QTest::newRow("pay without the token") << "pay" << "own" << "missing" << true << 403;
        QTest::newRow("pay with another token") << "pay" << "own" << "wrong" << true << 403;
        QTest::newRow("pay from an opaque origin without the token") << "pay" << "null" << "missing" << true << 403;
        // The token is the right one for the session, but the cookie is not sent, so the answer is
        // 401 rather than 403.
        QTest::newRow("pay without the session") << "pay" << "own" << "valid" << false << 401;
        // A successful sign-in answers with a redirect, 303, not with a page.
        QTest::newRow("sign in from its own origin") << "login" << "own" << "" << false << 303;
        QTest::newRow("sign in naming no origin") << "login" << "" << "" << false << 303;
        QTest::newRow("sign in from an opaque origin") << "login" << "null" << "" << false << 403;
        QTest::newRow("sign in from another site") << "login" << "http://example.com" << "" << false << 403;
        // clang-format on
    }

    void thePageFormsTakeOnlyTheirOwnOrigin()
    {
        QFETCH(QString, form);
        QFETCH(QString, origin);
        QFETCH(QString, token);
        QFETCH(bool, session);
        QFETCH(int, status);

        // One peso of the oldest charge Casa Encino owes, each time the page takes the form.
        const QString home = QStringLiteral("Casa Encino");
        // Read again for every row, so the pesos paid by earlier rows do not disturb the
        // comparison at the end.
        const Charges owed = owedOf(kResident, home);
        QVERIFY(!owed.isEmpty());
        const PaymentUser charge = owed.first();
        const QDate month(charge.YearPay, charge.MonthPay, 1);
        const QUrl page = pageUrl(id(kResident), homeId(kResident, home), payData({ shortOf(charge, 1) }));
        const QByteArray sentOrigin
            = origin == QLatin1String("own") ? m_server->baseUrl().toString().toLatin1() : origin.toLatin1();

        if (form == QLatin1String("login")) {
            const Page answer = browse(pagePath("/Association/UserPayment/Login"), {},
                pageFields(page) + FormFields { { "email", kResident }, { "password", demoPassword() } }, sentOrigin);
            QCOMPARE(answer.status, status);
            // A cookie may come only with the redirect; a refused sign-in must not open a session.
            QCOMPARE(answer.cookie.isEmpty(), status != 303);
            return;
        }
        // Signs in even for the row without a session, because the token can only be read from a
        // signed-in page. That row then leaves the cookie out when it posts.
        const QByteArray cookie = pageLogin(page, kResident);
        const QString csrf = hiddenValue(browse(page, cookie).body, QStringLiteral("csrf"));
        QCOMPARE(csrf.size(), 64);
        FormFields fields = pageFields(page);
        // The wrong token has the proper length of 64, so it has to be refused for its content.
        // "missing" adds no field at all.
        if (token == QLatin1String("valid"))
            fields.append({ "csrf", csrf });
        else if (token == QLatin1String("wrong"))
            fields.append({ "csrf", QString(64, QLatin1Char('0')) });
        const Page answer
            = browse(pagePath("/Association/UserPayment"), session ? cookie : QByteArray(), fields, sentOrigin);
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.body.contains(QStringLiteral("Pago realizado")), status == 200);
        const auto after = chargeAt(kResident, home, charge.Name, month);
        QVERIFY(after);
        // The amount owed is the final proof: one peso less when the form was taken, unchanged
        // after any refusal, whatever the page said.
        QCOMPARE(after->PendingAmountPayment, charge.PendingAmountPayment - (status == 200 ? 1 : 0));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The .moc file has to be
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(DevServerPaymentPageTest)
#include "tst_devserver_payment_page.moc"
