// The staff's views of the payments screen against a scripted server: the resident list and its
// search, the validation checkout with its one delayed rebuild, the date from three inputs, the
// registration and the receipt review on the wire, custom payments and service readings.

#include "PaymentsFixture.h"
#include "TestDoubles.h"

#include "money/records/PaymentRules.h"
#include "tours/MoneyDemos.h"
#include "ui/UtilsCommon.h"

using namespace velmora;
using PaymentsDemo = DemoAccess<PaymentsController>;
using test::envelope;

namespace {

// Decodes the literal as UTF-8, so accented expectations such as "PAGO PENDIENTE DE APROBACIÓN"
// compare correctly whatever the 8-bit encoding of the machine. The source file has to stay saved
// as UTF-8 for this to hold.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// The user id and the property id are separate arguments so that a request can be checked for each
// of them: Ana is 101 at property 501, and a mix-up of the two would show. A type of "Inactive"
// instead of the default is what makes the list add "N/A" to the name.
VisitCodeVigilant aResident(int id, const char* name, const char* lastName, const char* street, int number,
    int propertyId, const char* type = "Active")
{
    VisitCodeVigilant entry;
    ProfileUserNeighbor user;
    user.Id = id;
    user.Name = S(name);
    user.LastName = S(lastName);
    NeighborProperty home;
    home.Id = propertyId;
    home.Street = S(street);
    home.NumExt = number;
    home.Type = S(type);
    entry.UserNeighbor = user;
    entry.Property = home;
    return entry;
}

// The list travels as JSON text inside a string value of the envelope, not as a nested array, so
// it is serialized here before the envelope is built.
QByteArray residentsAnswer(const QList<VisitCodeVigilant>& residents)
{
    JsonList<VisitCodeVigilant> list(residents);
    list.setPresent(true);
    return envelope(S("Success"), {}, { { S("listUsers"), QString::fromUtf8(json::toJson(list)) } });
}

// The search rows depend on these values: two residents share the street Encino, the number 30
// belongs to Carla alone, and "sal" occurs in Bruno's last name alone. Changing a name, street or
// number here means checking those rows again.
QList<VisitCodeVigilant> threeResidents()
{
    return { aResident(101, "Ana", "Robles", "Encino", 12, 501), aResident(102, "Bruno", "Salas", "Olivo", 7, 502),
        aResident(103, "Carla", "Ibarra", "Encino", 30, 503, "Inactive") };
}

// The statement's charges also as one list, as the server sends them.
void withFlatList(PaymentData& data)
{
    // Copies the charges out of the months, so it has to run after the months are filled; a charge
    // added to a month later would be missing from the flat list. The const view keeps the loop
    // from detaching the shared container.
    for (const DetailPaymentsUser& month : std::as_const(data.PaymentsDetails))
        data.PaymentsUser.append(month.Payments);
    data.PaymentsUser.setPresent(true);
}

// Months are listed newest first, so index 0 is December, 1 is November and 2 is October in the
// calls that take a month and a row. The total and the count leave out the paid charge 32: 1000 +
// 1000 + 900 + 300 = 3200 over 4 charges.
PaymentData residentStatement()
{
    // October holds two charges awaiting approval that differ in one respect the receipt review
    // needs: charge 11 has an image and charge 12 has none. Charge 12 is also the one-time charge
    // of the single charge form.
    PaymentUser standby = test::aCharge(11, S("Standby"), 10, 2026, 900, 2);
    standby.Image = S("https://media.test/receipt.png");
    PaymentUser noPicture = test::aCharge(12, S("Standby"), 10, 2026, 300, 3);
    noPicture.Type = S("Unico");
    PaymentData data = test::aStatement(
        { test::aMonth(12, 2026, { test::aCharge(21, S("NoPay"), 12, 2026, 1000, 1) }, 1000),
            test::aMonth(11, 2026,
                { test::aCharge(31, S("NoPay"), 11, 2026, 1000, 1), test::aCharge(32, S("Pay"), 11, 2026, 200, 4) },
                1000),
            test::aMonth(10, 2026, { standby, noPicture }, 1200) },
        3200, 4);
    withFlatList(data);
    return data;
}

// The charges a partial amount settles, as GetPartialPayments answers.
QByteArray partialAnswer(const QList<PaymentUser>& charges)
{
    JsonList<PaymentUser> settled(charges);
    settled.setPresent(true);
    return envelope(S("Success"), {}, { { S("Pagos"), QString::fromUtf8(json::toJson(settled)) } });
}

// Both lists go into the answer even when one is empty. The screen ignores an answer with fewer
// than two entries, so leaving an empty list out would test something else than emptying the
// table.
QByteArray twoLists(const QList<PaymentUser>& custom, const QList<PaymentUser>& concepts)
{
    JsonList<PaymentUser> a(custom);
    a.setPresent(true);
    JsonList<PaymentUser> b(concepts);
    b.setPresent(true);
    return envelope(S("Success"), {},
        { { S("CustomPayments"), QString::fromUtf8(json::toJson(a)) },
            { S("Concepts"), QString::fromUtf8(json::toJson(b)) } });
}

// Only the id and the name are set, which is enough to fill the dropdown and to see which id a
// save sends. Two concepts may share a name, as the custom payments test needs.
PaymentUser aConcept(int id, const char* name)
{
    PaymentUser c;
    c.Id = id;
    c.Name = S(name);
    return c;
}

} // namespace

// The helpers stand outside the private slots section because Qt Test runs each slot there as a
// test, except init, cleanup and the _data functions. A helper scripts the answers, opens the
// screen and hands its ownership to the test; the steps that follow rely on the request counts the
// helper leaves behind.
class TestPaymentsStaff : public test::PaymentsTestBase {
    Q_OBJECT

    // The screen of a treasurer in the validation view with the resident list loaded.
    std::unique_ptr<PaymentsController> openValidation()
    {
        // The answer is scripted before the screen opens, so it is in place when the validation
        // view asks for the residents.
        server->replyTo("GetUsersVigilant", 200, residentsAnswer(threeResidents()));
        auto screen = open(test::aStatement({}));
        screen->ViewValidatePayment();
        // QVERIFY ends its function with a plain return, which does not compile in a function that
        // returns a pointer. The helper warns instead and still returns the screen, so a failed
        // load shows up as this warning followed by failing checks in the test.
        if (!answered(*screen, "GetUsersVigilant", 1))
            qWarning("no resident list");
        return screen;
    }

    // ... with Ana selected and her statement shown.
    std::unique_ptr<PaymentsController> withResident()
    {
        // Leaves one request for the resident list and two for statements: the staff member's own
        // on opening and Ana's after the selection. Tests built on this helper therefore wait for
        // the third statement request when they expect a reload.
        auto screen = openValidation();
        // Scripted after the screen has opened with its empty statement, so that the charges
        // belong to the resident and not to the staff member.
        server->replyTo("GetAllDetailPayments", 200, test::statementAnswer(residentStatement()));
        screen->ViewUsersValidate();
        screen->SelectUser(0);
        if (!answered(*screen, "GetAllDetailPayments", 2) || screen->monthsValidate().size() != 3)
            qWarning("no resident statement");
        return screen;
    }

    // Reads the names from the rows as drawn and in their order, so a comparison also catches a
    // wrong order, a missing "N/A" or a row too many.
    QStringList names(PaymentsController& screen)
    {
        QStringList shown;
        for (int row = 0; row < screen.usersValidate().count(); ++row)
            shown.append(screen.usersValidate().item(row)(S("Name")).text());
        return shown;
    }

private slots:
    // Runs before each test and before each data row, so no row inherits the login or the locale
    // of another. The default locale is fixed because formatted amounts such as "$1,000.00" would
    // otherwise depend on the machine.
    void init()
    {
        setUpRun();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        test::logInResident({ S("Finanzas") });
    }
    void cleanup() { tearDownRun(); }

    void theResidentList()
    {
        auto screen = openValidation();
        const test::CapturedRequest* request = server->lastRequestTo("GetUsersVigilant");
        // The list is requested in the name of the logged-in staff member, 42, and for the
        // association 7, not for a resident.
        QCOMPARE(request->field(S("idUser")), S("42"));
        QCOMPARE(request->field(S("AssociationId")), S("7"));
        QCOMPARE(names(*screen), (QStringList { S("Ana Robles"), S("Bruno Salas"), S("Carla Ibarra N/A") }));
        QCOMPARE(screen->usersValidate().item(2)(S("Name")).color(), PaymentColors::inactivePropertyColor);
        QCOMPARE(screen->usersValidate().item(0)(S("Address")).text(), S("Encino #12"));
    }

    // Each row gives the texts typed one after the other and the names left at the end. Rows with
    // two texts show what the second search does to a list the first has already narrowed.
    void theSearch_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("shown");
        const QStringList all { S("Ana Robles"), S("Bruno Salas"), S("Carla Ibarra N/A") };
        QTest::newRow("by street, any case")
            << QStringList { S("enc") } << QStringList { S("Ana Robles"), S("Carla Ibarra N/A") };
        QTest::newRow("by number") << QStringList { S("30") } << QStringList { S("Carla Ibarra N/A") };
        QTest::newRow("by last name") << QStringList { S("SAL") } << QStringList { S("Bruno Salas") };
        // "sal" leaves Bruno alone; the single "x" after it neither searches nor resets, so Bruno
        // stays.
        QTest::newRow("one character changes nothing")
            << QStringList { S("sal"), S("x") } << QStringList { S("Bruno Salas") };
        // "enc" leaves Ana and Carla; "zz" matches nobody, and the two rows stay instead of an
        // empty list.
        QTest::newRow("no match keeps the items")
            << QStringList { S("enc"), S("zz") } << QStringList { S("Ana Robles"), S("Carla Ibarra N/A") };
        // An empty text is not treated like a single character: it lifts the filter that "sal" had
        // set and brings all three residents back.
        QTest::newRow("empty shows all") << QStringList { S("sal"), QString() } << all;
    }
    void theSearch()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, shown);
        auto screen = openValidation();
        // The search runs after each text and not once at the end, because the result can depend
        // on the list the previous text left.
        for (const QString& text : typed) {
            screen->ui(S("txtSearchUser")).setText(text);
            screen->SearchUser();
        }
        QCOMPARE(names(*screen), shown);
    }

    void selectingAResidentLoadsTheirStatement()
    {
        auto screen = withResident();
        QCOMPARE(screen->currentSection(), S("ValidatePayment"));
        QCOMPARE(screen->ui(S("lblUserSelected")).text(), S("Ana Robles"));
        QCOMPARE(screen->ui(S("lblHomeSelected")).text(), S("Encino #12"));
        const test::CapturedRequest* request = server->lastRequestTo("GetAllDetailPayments");
        // The statement is requested for the selected resident, 101 at property 501, while the
        // association remains that of the staff member.
        QCOMPARE(request->field(S("idUser")), S("101"));
        QCOMPARE(request->field(S("PropertyId")), S("501"));
        QCOMPARE(request->field(S("AssociationId")), S("7"));
        // No period was chosen, so the request covers the whole calendar year of the test clock,
        // which stands in December 2026.
        QCOMPARE(request->field(S("period")), S("2026-01-01"));
        QCOMPARE(request->field(S("period2")), S("2026-12-31"));
        ListModel* october = qobject_cast<ListModel*>(screen->chargesValidateOf(2));
        // The cast gives null if the month has no list of this type; stopping here keeps the next
        // lines from dereferencing it.
        QVERIFY(october);
        QCOMPARE(october->item(0)(S("Status")).text(), S("PAGO PENDIENTE DE APROBACIÓN"));
        // A charge awaiting approval offers no toggle, so it cannot be picked for the checkout
        // from its row; it goes through the receipt review or the single charge form.
        QVERIFY(!october->item(0)(S("tglPay")).shown());
        ListModel* november = qobject_cast<ListModel*>(screen->chargesValidateOf(1));
        QCOMPARE(november->item(1)(S("Status")).text(), S("PAGO VALIDADO"));
        QCOMPARE(november->item(0)(S("Amount")).text(), S("$1,000.00"));
        // Each month's badge says in words what its colour does.
        for (int row = 0; row < screen->statementValidate().count(); ++row) {
            const Widget& badge = screen->statementValidate().item(row)(S("Status"));
            QCOMPARE(badge.text(), badge.color() == PaymentColors::NoPay ? S("Por pagar") : S("Pagado"));
        }
        // The summary writes a space after the currency sign, "$ 3,200.00", whereas the amount of
        // a charge row is written without one, "$1,000.00". The two expectations differ on purpose
        // and cannot share a constant.
        QCOMPARE(screen->ui(S("lblAmountSummaryValidate")).text(), S("$ 3,200.00"));
        QCOMPARE(screen->ui(S("lblCountSummaryValidate")).text(), S("4 pagos pendientes"));
    }

    // The first correction starts a pause of 3000 ms, and a later one does not restart it. The
    // second correction comes at 1500; at 1500 + 1499 = 2999 nothing has been rebuilt, and one
    // more millisecond brings the single rebuild with 800 + 434.5 = 1234.5.
    void correctionsAreCollectedForThreeSeconds()
    {
        auto screen = withResident();
        screen->SelectPaymentToCheckoutValidate(0, 0, true);
        screen->SelectPaymentToCheckoutValidate(1, 0, true);
        QCOMPARE(screen->checkoutValidate().count(), 2);
        // Created after the two selections, so that the updates they cause are not counted. The
        // total's label stands for the whole rebuild: one change of it means one rebuild.
        QSignalSpy rebuilds(&screen->ui(S("lblTotalValidate")), &Widget::changed);
        Widget& confirmAmount = screen->panel(S("pnlConfirmValidation"))(S("Amount"));

        // Row 0 of the checkout is November's charge although December's was selected first, so
        // the 800 ends up in the record of month 1. Row numbers here are those of the checkout,
        // not the order of the selections.
        screen->UpdatePaymentToCheckoutValidate(0, S("800"));
        // Until the rebuild comes, the confirmation shows dots instead of a total that no longer
        // fits the corrected amounts.
        QCOMPARE(confirmAmount.text(), S("..."));
        QVERIFY(PaymentsDemo::refreshingValidationCheckout(*screen));
        Clock::advance(1500);
        screen->UpdatePaymentToCheckoutValidate(1, S("434.5"));
        screen->UpdatePaymentToCheckoutValidate(1, S("not a number")); // keeps 434.5
        Clock::advance(1499);
        QCOMPARE(rebuilds.count(), 0);
        QCOMPARE(confirmAmount.text(), S("..."));
        Clock::advance(1);
        QCOMPARE(rebuilds.count(), 1);
        QVERIFY(!PaymentsDemo::refreshingValidationCheckout(*screen));
        QCOMPARE(screen->CheckoutValidateTotal(), 1234.5);
        QCOMPARE(confirmAmount.text(), S("$ 1,234.50"));
        QCOMPARE(screen->ui(S("lblTotalValidate")).text(), S("$ 1,234.50"));
        // Neither the second correction nor the rejected text has left a timer of its own: long
        // after the pause the count is still one.
        Clock::advance(10000);
        QCOMPARE(rebuilds.count(), 1);
        // The corrected amounts live in the statement's own records.
        QCOMPARE(screen->monthsValidate().at(1).charges.at(0)->PendingAmountPayment, 800.0);
    }

    // A refresh updates the rows it already shows: the amount input being typed in stays, with
    // what was typed, and keeps the keystrokes that come after the pause.
    void aRefreshLeavesTheRowBeingTyped()
    {
        auto screen = withResident();
        screen->SelectPaymentToCheckoutValidate(0, 0, true);
        screen->SelectPaymentToCheckoutValidate(1, 0, true);
        // A model reset would make a view create its rows again and take the input away from the
        // person typing, so the number of resets must stay at zero through the refreshes.
        QSignalSpy resets(&screen->checkoutValidate(), &QAbstractItemModel::modelReset);
        // The row the view's input belongs to: it must outlive the refreshes.
        QPointer<ViewState> typed = &screen->checkoutValidate().item(0);
        // Each text is followed by a full pause, so three refreshes happen while the amount is
        // still growing from "1" to "199.5".
        for (const QString& keystrokes : { S("1"), S("1.5"), S("199.5") }) {
            screen->UpdatePaymentToCheckoutValidate(0, keystrokes);
            Clock::advance(3000); // the pause: the delayed refresh comes
            QVERIFY(!PaymentsDemo::refreshingValidationCheckout(*screen));
            // The QPointer turns null when the row object is destroyed, so this check fails if a
            // refresh replaced the row. The comparison after it adds that the same object is still
            // row 0.
            QVERIFY(typed);
            QCOMPARE(&screen->checkoutValidate().item(0), typed.data());
            // The input keeps the raw text, "1.5" and not "$ 1.50"; the formatted amount goes to
            // the separate Amount text. Formatting the input itself would disturb the next
            // keystroke.
            QCOMPARE((*typed)(S("txtAmount")).text(), keystrokes);
        }
        QCOMPARE(resets.count(), 0);
        // November's charge has its typed 199.5 and December's its untouched 1000, which gives
        // 1199.5.
        QCOMPARE(screen->CheckoutValidateTotal(), 1199.5);
        QCOMPARE((*typed)(S("Amount")).text(), S("$ 199.50"));
        QCOMPARE(screen->panel(S("pnlConfirmValidation"))(S("Amount")).text(), S("$ 1,199.50"));
        // A charge that joins draws the rows anew, each input with its amount.
        screen->SelectPaymentToCheckoutValidate(0, 0, false);
        // December's charge has been taken out, so the one left is November's, and its new row
        // shows the corrected 199.5 instead of the original 1000.
        QCOMPARE(screen->checkoutValidate().count(), 1);
        QCOMPARE(screen->checkoutValidate().item(0)(S("txtAmount")).text(), S("199.5"));
    }

    void theSingleChargeForm_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("shownConcept");
        QTest::addColumn<QString>("shownAmount");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("validates");
        QTest::addColumn<double>("joins"); // the amount it joins the checkout with; 0: it does not
        // Concept 1: December's and November's charges; the last one listed is shown.
        QTest::newRow("the concept's last charge") << 0 << 0 << S("Cuota 31") << S("1000") << true << true << 650.0;
        // The amount of a one-time charge is locked: the test types 650 into the input, yet the
        // charge joins the checkout with its own 300.
        QTest::newRow("a one-time charge keeps its amount")
            << 2 << 1 << S("Cuota 12 Único") << S("300") << false << true << 300.0;
        // Charge 32 is already paid, so the button is hidden. The test calls the handler all the
        // same, and the checkout has to stay empty.
        QTest::newRow("a paid charge has nothing to validate")
            << 1 << 1 << S("Cuota 32") << S("200") << true << false << 0.0;
    }
    void theSingleChargeForm()
    {
        QFETCH(int, month);
        QFETCH(int, row);
        QFETCH(QString, shownConcept);
        QFETCH(QString, shownAmount);
        QFETCH(bool, editable);
        QFETCH(bool, validates);
        QFETCH(double, joins);
        auto screen = withResident();
        // This overload takes a row name instead of a month and a row. A name that matches no
        // concept must leave the form closed instead of opening it with old content.
        screen->OnCenterPaymentValidate(S("Payment_99")); // no such concept
        QVERIFY(!screen->ui(S("pnlSinglePayment")).shown());
        screen->OnCenterPaymentValidate(month, row);
        QVERIFY(screen->ui(S("pnlSinglePayment")).shown());
        screen->Return(); // the back action closes the form, not the view
        QVERIFY(!screen->ui(S("pnlSinglePayment")).shown());
        QCOMPARE(screen->currentSection(), S("ValidatePayment"));
        // The back action has closed the form, so it is opened again for the checks on its
        // content.
        screen->OnCenterPaymentValidate(month, row);
        ViewState& form = screen->panel(S("pnlSinglePayment"));
        QCOMPARE(form(S("Concept")).text(), shownConcept);
        QCOMPARE(form(S("txtAmount")).text(), shownAmount);
        QCOMPARE(form(S("txtAmount")).enabled(), editable);
        QCOMPARE(form(S("btnValdatePayment")).shown(), validates);
        // Setting the text from code works on a disabled input too, so for the one-time charge
        // this checks that the handler itself ignores the 650 and does not rely on the input being
        // locked.
        form(S("txtAmount")).setText(S("650"));
        screen->ValidateSinglePaymentHandled();
        // A joins value of 0 stands for a charge that must not enter the checkout, so the expected
        // size follows from it: one charge or none.
        QCOMPARE(PaymentsDemo::validationCheckout(*screen).size(), joins > 0 ? 1 : 0);
        if (joins > 0) {
            QCOMPARE(PaymentsDemo::validationCheckout(*screen).first()->PendingAmountPayment, joins);
            QCOMPARE(screen->checkoutValidate().count(), 1);
            QVERIFY(!screen->ui(S("pnlSinglePayment")).shown());
        }
        screen->ViewUsersValidate(); // a section change closes the form
        QVERIFY(!screen->ui(S("pnlSinglePayment")).shown());
    }

    // An empty value in the sent column means the date has to be refused. 2024 is a leap year, so
    // 29 February passes and 30 February does not; single digits are accepted and padded, 5, 3 and
    // 2026 becoming 2026-03-05.
    void theValidationDate_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("sent");
        QTest::newRow("30/02/2024") << S("30") << S("02") << S("2024") << QString();
        QTest::newRow("29/02/2024") << S("29") << S("02") << S("2024") << S("2024-02-29");
        QTest::newRow("letters") << S("1") << S("ab") << S("2024") << QString();
        QTest::newRow("empty day") << QString() << S("3") << S("2024") << QString();
        QTest::newRow("single digits") << S("5") << S("3") << S("2026") << S("2026-03-05");
    }
    void theValidationDate()
    {
        QFETCH(QString, day);
        QFETCH(QString, month);
        QFETCH(QString, year);
        QFETCH(QString, sent);
        auto screen = withResident();
        // A charge has to be selected first: with an empty checkout the confirmation stops at a
        // different alert, and the date would not be what is tested.
        screen->SelectPaymentToCheckoutValidate(0, 0, true);
        screen->ui(S("txtDayValidation")).setText(day);
        screen->ui(S("txtMonthValidation")).setText(month);
        screen->ui(S("txtYearValidation")).setText(year);
        screen->ConfirmValidatePayment();
        // A refused date ends the test here: the alert is shown, the confirmation stays closed,
        // and there is no request to look at.
        if (sent.isEmpty()) {
            QCOMPARE(screen->alert().Title, S("Validación de pago"));
            QCOMPARE(screen->alert().Content, S("Fecha de validación de pago incorrecta"));
            QCOMPARE(screen->alert().Type, 1);
            QVERIFY(!screen->ui(S("pnlConfirmValidation")).shown());
            return;
        }
        QVERIFY(screen->ui(S("pnlConfirmValidation")).shown());
        QCOMPARE(screen->panel(S("pnlConfirmValidation"))(S("Name")).text(), S("Ana Robles"));
        QCOMPARE(screen->panel(S("pnlConfirmValidation"))(S("Home")).text(), S("Encino #12"));
        // The button's text holds the name of the method to run on confirmation. The full and the
        // partial registration share this panel and are told apart by this name.
        QCOMPARE(screen->panel(S("pnlConfirmValidation"))(S("btnConfirm")).text(), S("RegisterPaymentValidated"));
        server->replyTo("UpdateValidatedPayment", 200, envelope(S("Success")));
        screen->RegisterPaymentValidated();
        QVERIFY(answered(*screen, "UpdateValidatedPayment", 1));
        QCOMPARE(server->lastRequestTo("UpdateValidatedPayment")->field(S("DateValidation")), sent);
    }

    void theRegistrationOnTheWire()
    {
        auto screen = withResident();
        // The date inputs are filled in advance with the day of the test clock, 23 December, which
        // is why the request further down carries 2026-12-23 without any date being typed.
        QCOMPARE(screen->ui(S("txtDayValidation")).text(), S("23"));
        QCOMPARE(screen->ui(S("txtMonthValidation")).text(), S("12"));
        screen->ConfirmValidatePayment();
        QCOMPARE(screen->alert().Content, S("Seleciona un pago para validar"));
        // November has charges 31 and 32. Since 32 is paid, 31 is the single row of the checkout,
        // and the correction that follows can address it as row 0.
        screen->SelectAllPaymentDetailValidate(1, true); // the paid charge stays out
        screen->UpdatePaymentToCheckoutValidate(0, S("750.25"));
        screen->ui(S("txtAditionalInfo")).setText(S("Pago en ventanilla"));
        screen->ui(S("dplMethodPayment")).setText(S("Efectivo"));
        // The test does not advance the clock after the correction, so it does not wait for the
        // delayed refresh. The 750.25 must be sent all the same, taken from the charge and not
        // from the refreshed texts.
        screen->ConfirmValidatePayment();
        server->replyTo("UpdateValidatedPayment", 200, envelope(S("Success")));
        screen->RegisterPaymentValidated();
        QVERIFY(answered(*screen, "UpdateValidatedPayment", 1));
        const test::CapturedRequest* request = server->lastRequestTo("UpdateValidatedPayment");
        QCOMPARE(request->field(S("idUser")), S("101"));
        QCOMPARE(request->field(S("PropertyId")), S("501"));
        QCOMPARE(request->field(S("idUserValidator")), S("42"));
        QCOMPARE(request->field(S("AditionalInfo")), S("Pago en ventanilla"));
        QCOMPARE(request->field(S("paymentMethod")), S("Efectivo"));
        QCOMPARE(request->field(S("DateValidation")), S("2026-12-23"));
        // The charges are sent as JSON text in one form field. Reading them back into records
        // checks the content without depending on the order or the spacing of the JSON.
        const auto sent = json::fromJson<JsonList<PaymentUser>>(request->field(S("Payments")).toUtf8());
        QVERIFY(sent);
        QCOMPARE(sent->size(), 1);
        QCOMPARE(sent->at(0).Id, 31);
        QCOMPARE(sent->at(0).PendingAmountPayment, 750.25);
        QCOMPARE(screen->alert().Content, S("Se ha registrado el pago"));
        QCOMPARE(screen->alert().Type, 0);
        // A successful registration reloads the resident's statement, the third request after the
        // two from opening and selecting. The panel is closed and the checkout emptied, so the
        // same charges are not left ready for a second registration.
        QVERIFY(answered(*screen, "GetAllDetailPayments", 3));
        QVERIFY(!screen->ui(S("pnlConfirmValidation")).shown());
        QVERIFY(PaymentsDemo::validationCheckout(*screen).isEmpty());
    }

    void aRefusedRegistrationIsAnError()
    {
        auto screen = withResident();
        screen->SelectPaymentToCheckoutValidate(0, 0, true);
        screen->ConfirmValidatePayment();
        // The refusal arrives with HTTP status 200; the status word of the envelope decides. The
        // odd spelling "Warnning" is the one scripted for the server throughout these tests.
        server->replyTo("UpdateValidatedPayment", 200, envelope(S("Warnning"), S("El pago ya fue registrado")));
        screen->RegisterPaymentValidated();
        QVERIFY(answered(*screen, "UpdateValidatedPayment", 1));
        QCOMPARE(screen->alert().Title, S("Error al registrar pago"));
        QCOMPARE(screen->alert().Content, S("El pago ya fue registrado"));
        // Alert type 2 marks an error, against 0 for a completed registration and 1 for an invalid
        // date.
        QCOMPARE(screen->alert().Type, 2);
        // The count stays at two, so a refusal does not reload the statement. The confirmation
        // stays open as well, with the checkout still behind it.
        QCOMPARE(server->requestCount("GetAllDetailPayments"), 2);
        QVERIFY(screen->ui(S("pnlConfirmValidation")).shown());
    }

    void aPartialRegistration()
    {
        auto screen = withResident();
        screen->ViewPartialValidation();
        QCOMPARE(screen->currentSection(), S("PartialValidation"));
        // An empty amount and an amount of zero are refused with different messages, so both are
        // tried before a valid one.
        screen->GetPartialPaymentsValidationHandled();
        QCOMPARE(screen->alert().Content, S("Debes escribir el monto para calcular el abono"));
        screen->ui(S("txtAmountPartialValidation")).setText(S("0"));
        screen->GetPartialPaymentsValidationHandled();
        QCOMPARE(screen->alert().Content, S("El abono debe ser mayor a cero"));
        // The 1500 covers November's 1000 in full and 500 of December's 1000, so the second charge
        // comes back with the status "Partial" and the smaller amount.
        PaymentUser part = test::aCharge(21, S("Partial"), 12, 2026, 500);
        JsonList<PaymentUser> settled({ test::aCharge(31, S("NoPay"), 11, 2026, 1000), part });
        settled.setPresent(true);
        // The list is put under an arbitrary key, while partialAnswer uses "Pagos". The screen has
        // to find the charges in both cases, so it must not depend on the key's name.
        server->replyTo("GetPartialPayments", 200,
            envelope(S("Success"), {}, { { S("Whatever"), QString::fromUtf8(json::toJson(settled)) } }));
        screen->ui(S("txtAmountPartialValidation")).setText(S("1500"));
        screen->GetPartialPaymentsValidationHandled();
        QVERIFY(answered(*screen, "GetPartialPayments", 1));
        QCOMPARE(server->lastRequestTo("GetPartialPayments")->field(S("idUser")), S("101"));
        QCOMPARE(server->lastRequestTo("GetPartialPayments")->field(S("PropertyId")), S("501"));
        QCOMPARE(server->lastRequestTo("GetPartialPayments")->field(S("Amount")), S("1500"));
        QCOMPARE(screen->partialValidation().count(), 2);
        // Row 1 is the charge that is covered in part, and its concept is drawn in another colour
        // to set it apart.
        QCOMPARE(screen->partialValidation().item(1)(S("Concept")).color(), PaymentColors::inactivePropertyColor);

        // The year is left as the screen filled it in, 2026. Day 30 of month 2 is therefore
        // refused, and after the day is changed to 1 the request carries 2026-02-01.
        screen->ui(S("txtDayPartialValidation")).setText(S("30"));
        screen->ui(S("txtMonthPartialValidation")).setText(S("2"));
        // Called without the confirmation step, which shows that the registration checks the date
        // itself.
        screen->RegisterPartialPaymentValidated();
        QCOMPARE(screen->alert().Content, S("Fecha de validación de pago incorrecta"));
        screen->ui(S("txtDayPartialValidation")).setText(S("1"));
        screen->ui(S("txtAmountPartialValidationDescription")).setText(S("Abono de diciembre"));
        server->replyTo("UpdateValidatedPayment", 200, envelope(S("Success")));
        screen->RegisterPartialPaymentValidated();
        QVERIFY(answered(*screen, "UpdateValidatedPayment", 1));
        const test::CapturedRequest* request = server->lastRequestTo("UpdateValidatedPayment");
        QCOMPARE(request->field(S("DateValidation")), S("2026-02-01"));
        QCOMPARE(request->field(S("AditionalInfo")), S("Abono de diciembre"));
        // No payment method was chosen, so the first entry of the list is sent instead of an empty
        // value.
        QCOMPARE(request->field(S("paymentMethod")), PaymentsController::PaymentMethods().first());
        QCOMPARE(json::fromJson<JsonList<PaymentUser>>(request->field(S("Payments")).toUtf8())->size(), 2);
    }

    // The two rows share one path up to the server's answer. Success must clear the whole partial
    // form, while a refusal must keep it so that the person can try again without typing anything
    // twice.
    void aPartialAmountIsRegisteredOnce_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("registered");
        QTest::newRow("registered") << S("Success") << true;
        QTest::newRow("refused") << S("Warnning") << false;
    }
    void aPartialAmountIsRegisteredOnce()
    {
        QFETCH(QString, answer);
        QFETCH(bool, registered);
        auto screen = withResident();
        screen->ViewPartialValidation();
        server->replyTo("GetPartialPayments", 200,
            partialAnswer(
                { test::aCharge(31, S("NoPay"), 11, 2026, 1000), test::aCharge(21, S("Partial"), 12, 2026, 500) }));
        screen->ui(S("txtAmountPartialValidation")).setText(S("1500"));
        screen->GetPartialPaymentsValidationHandled();
        QVERIFY(answered(*screen, "GetPartialPayments", 1));
        screen->ui(S("txtAmountPartialValidationDescription")).setText(S("Abono en efectivo"));

        // The button asks first.
        screen->ConfirmPartialPaymentValidated();
        // Asking for confirmation sends nothing; the amount is registered when the method named on
        // the panel's button runs.
        QCOMPARE(server->requestCount("UpdateValidatedPayment"), 0);
        QVERIFY(screen->ui(S("pnlConfirmValidation")).shown());
        ViewState& confirm = screen->panel(S("pnlConfirmValidation"));
        QCOMPARE(confirm(S("Name")).text(), S("Ana Robles"));
        QCOMPARE(confirm(S("Home")).text(), S("Encino #12"));
        QCOMPARE(confirm(S("Amount")).text(), S("$ 1,500.00"));
        QCOMPARE(confirm(S("btnConfirm")).text(), S("RegisterPartialPaymentValidated"));

        server->replyTo("UpdateValidatedPayment", 200, envelope(answer, S("El abono no se registró")));
        screen->RegisterPartialPaymentValidated();
        QVERIFY(answered(*screen, "UpdateValidatedPayment", 1));
        QCOMPARE(json::fromJson<JsonList<PaymentUser>>(
                     server->lastRequestTo("UpdateValidatedPayment")->field(S("Payments")).toUtf8())
                     ->size(),
            2);
        // The checks from here on follow the same flag: after a refusal the panel, the two
        // charges, the amount 1500 and the description are all still there, and after a success
        // they are all gone.
        QCOMPARE(screen->ui(S("pnlConfirmValidation")).shown(), !registered);
        QCOMPARE(screen->listPaymentCheckoutPartialValidation.isEmpty(), registered);
        QCOMPARE(screen->partialValidation().count(), registered ? 0 : 2);
        QCOMPARE(screen->ui(S("txtAmountPartialValidation")).text(), registered ? QString() : S("1500"));
        QCOMPARE(screen->ui(S("txtAmountPartialValidationDescription")).text(),
            registered ? QString() : S("Abono en efectivo"));
        if (!registered)
            return;
        // A second press has nothing left to pay.
        screen->ConfirmPartialPaymentValidated();
        // The cleared list makes the confirmation stop at the alert for an empty selection. The
        // registration is then called directly as well, as a second press on an old button would
        // do, and the request count has to remain at one.
        QCOMPARE(screen->alert().Content, S("Seleciona un pago para validar"));
        QVERIFY(!screen->ui(S("pnlConfirmValidation")).shown());
        screen->RegisterPartialPaymentValidated();
        QCOMPARE(server->requestCount("UpdateValidatedPayment"), 1);
    }

    // A checkout refresh due while a partial amount is being confirmed leaves its amount alone.
    void aCheckoutRefreshLeavesThePartialConfirmation()
    {
        // Both registrations use the same confirmation panel. The correction to 10 leaves a
        // refresh due after three seconds; by then the panel belongs to the partial 700. The
        // refresh must still update the checkout total to 10 but not write it into the panel.
        auto screen = withResident();
        screen->SelectPaymentToCheckoutValidate(0, 0, true);
        screen->UpdatePaymentToCheckoutValidate(0, S("10"));
        screen->ViewPartialValidation();
        server->replyTo("GetPartialPayments", 200, partialAnswer({ test::aCharge(31, S("NoPay"), 11, 2026, 700) }));
        screen->ui(S("txtAmountPartialValidation")).setText(S("700"));
        screen->GetPartialPaymentsValidationHandled();
        QVERIFY(answered(*screen, "GetPartialPayments", 1));
        screen->ConfirmPartialPaymentValidated();
        Clock::advance(3000);
        QCOMPARE(screen->CheckoutValidateTotal(), 10.0);
        QCOMPARE(screen->panel(S("pnlConfirmValidation"))(S("Amount")).text(), S("$ 700.00"));
    }

    // ---- custom payments

    void customPaymentsNeedAResident()
    {
        // Opens the validation view without selecting anyone, so the request for custom payments
        // would have no resident to name. The screen must stay where it is and send nothing.
        auto screen = openValidation();
        screen->ViewCustomPayments();
        QCOMPARE(screen->alert().Title, S("Personalización de pagos"));
        QCOMPARE(screen->alert().Content, S("Selecciona a un residente para personalizar los pagos"));
        QCOMPARE(screen->currentSection(), S("ValidatePayment"));
        QCOMPARE(server->requestCount("GetCustomPayments"), 0);
    }

    void customPayments()
    {
        auto screen = withResident();
        // The charge is built with an amount of 0 and receives its 1250 in Payment.
        PaymentUser custom = test::aCharge(70, S("NoPay"), 3, 2026, 0, 1);
        custom.Name = S("Cuota de mantenimiento");
        custom.Payment = 1250;
        // Two of the three concepts are called "Agua", with the ids 5 and 6. The dropdown lists
        // both, hence three options, and the save has to settle on one of them.
        server->replyTo("GetCustomPayments", 200,
            twoLists({ custom }, { aConcept(1, "Cuota de mantenimiento"), aConcept(5, "Agua"), aConcept(6, "Agua") }));
        screen->ViewCustomPayments();
        QCOMPARE(screen->currentSection(), S("CustomPayments"));
        QVERIFY(answered(*screen, "GetCustomPayments", 1));
        QCOMPARE(server->lastRequestTo("GetCustomPayments")->field(S("idUser")), S("101"));
        QCOMPARE(server->lastRequestTo("GetCustomPayments")->field(S("PropertyId")), S("501"));
        QCOMPARE(screen->customPayments().count(), 1);
        QCOMPARE(screen->customPayments().item(0)(S("Month")).text(), S("Mar"));
        QCOMPARE(screen->customPayments().item(0)(S("Year")).text(), S("2026"));
        QCOMPARE(screen->ui(S("dplCustomPaymentType")).options().size(), 3);

        // The checks, in order.
        screen->SaveCustomPaymentHandled();
        QCOMPARE(screen->alert().Content, S("Debes escribir el monto del pago personalizado"));
        // The zero amount and the unknown concept "Gas" are wrong at the same time, which shows
        // the order of the checks: the concept is reported first, and the zero only after a known
        // concept has been chosen.
        screen->ui(S("txtCustomPaymentAmount")).setText(S("0"));
        screen->ui(S("dplCustomPaymentType")).setText(S("Gas"));
        screen->SaveCustomPaymentHandled();
        QCOMPARE(screen->alert().Content, S("Debes seleccionar un pago de asociación"));
        screen->ui(S("dplCustomPaymentType")).setText(S("Agua"));
        screen->SaveCustomPaymentHandled();
        QCOMPARE(screen->alert().Content, S("El monto debe ser mayor a 0"));
        QCOMPARE(server->requestCount("SaveCustomPayment"), 0);

        // Two concepts of one name: the first is saved; only the month and year of the day go.
        screen->customDate().SetCustomDate(QDate(2026, 6, 17));
        // The date set before is taken over by this call, so the 17 June 2026 counts as chosen
        // only from here on.
        screen->customDate().SetDatetime();
        screen->ui(S("txtCustomPaymentAmount")).setText(S("310.5"));
        // The answer to a save has the same two lists as the answer to the view and is drawn in
        // the same way; with the first list empty, the one custom payment shown so far disappears.
        server->replyTo("SaveCustomPayment", 200, twoLists({}, { aConcept(5, "Agua") }));
        screen->SaveCustomPaymentHandled();
        QVERIFY(answered(*screen, "SaveCustomPayment", 1));
        const test::CapturedRequest* saved = server->lastRequestTo("SaveCustomPayment");
        QCOMPARE(saved->field(S("IdPaymentAssoc")), S("5"));
        QCOMPARE(saved->field(S("Month")), S("6"));
        QCOMPARE(saved->field(S("Year")), S("2026"));
        QCOMPARE(saved->field(S("Amount")), S("310.5"));
        // The day of the chosen date has no field in the request, not even an empty one.
        QVERIFY(!saved->part(S("Day")));
        QCOMPARE(screen->alert().Content, S("Se guardó el pago personalizado correctamente"));
        QCOMPARE(screen->customPayments().count(), 0); // an empty first list empties the table
    }

    void aDeleteActsOnTheResidentTheListWasDrawnFor()
    {
        auto screen = withResident();
        PaymentUser custom = test::aCharge(70, S("NoPay"), 3, 2026, 1250, 1);
        server->replyTo("GetCustomPayments", 200, twoLists({ custom }, { aConcept(1, "Cuota") }));
        screen->ViewCustomPayments();
        QVERIFY(answered(*screen, "GetCustomPayments", 1));
        // Another resident is picked meanwhile, without drawing the list again.
        screen->SelectUser(VisitCodeVigilant(threeResidents().at(1)));
        // The answer reports success but has a single entry, so the screen has no pair of lists to
        // draw from.
        server->replyTo("DeleteCustomPayment", 200, envelope(S("Success"), S("x"), { { S("A"), S("[]") } }));
        screen->DeleteCustomPayment(0);
        QVERIFY(answered(*screen, "DeleteCustomPayment", 1));
        const test::CapturedRequest* request = server->lastRequestTo("DeleteCustomPayment");
        QCOMPARE(request->field(S("CustomPaymentId")), S("70"));
        // Bruno, 102 at property 502, is the selected resident by now, but the row shown belongs
        // to Ana. Sending the current selection would pair her payment 70 with his ids.
        QCOMPARE(request->field(S("idUser")), S("101"));
        QCOMPARE(request->field(S("PropertyId")), S("501"));
        // An answer with fewer than two entries changes nothing.
        QCOMPARE(screen->customPayments().count(), 1);
        // Without the two lists the success message must not appear either, although the status
        // word says "Success".
        QVERIFY(screen->alert().Content != S("Se eliminó el pago personalizado correctamente"));
    }

    // ---- service readings

    void aServiceReading_data()
    {
        // The loads column is the number of further statement requests after the upload: one when
        // the reading was saved, none after a warning or an error.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("withPicture");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("loads");
        QTest::newRow("saved with a picture") << S("Success") << true << S("Lectura de servicios") << 1;
        QTest::newRow("saved without a picture") << S("Success") << false << S("Lectura de servicios") << 1;
        QTest::newRow("a warning does not reload")
            << S("Warnning") << true << S("No se ha subido la imágen del servicio") << 0;
        QTest::newRow("an error") << S("Error") << false << S("Error al registrar servicio") << 0;
    }
    void aServiceReading()
    {
        QFETCH(QString, answer);
        QFETCH(bool, withPicture);
        QFETCH(QString, title);
        QFETCH(int, loads);
        // Declared before the screen, so it is destroyed after it and the camera outlives the
        // controller that uses it.
        test::CameraDouble camera;
        PaymentUser water = test::aCharge(41, S("NoPay"), 11, 2026, 230, 9);
        water.Type = S("Servicio");
        water.ServiceQuantityPrevious = 120;
        water.ServiceQuantity = 120;
        server->replyTo("GetUsersVigilant", 200, residentsAnswer(threeResidents()));
        auto screen = open(test::aStatement({ test::aMonth(11, 2026, { water }, 230) }, 230, 1));
        QVERIFY(screen->ui(S("btnServicesUser")).shown());
        screen->ViewServices();
        QCOMPARE(screen->currentSection(), S("Services"));
        QVERIFY(answered(*screen, "GetUsersVigilant", 1));
        // The staff member's own statement and the resident's have the same content here, so the
        // requests, and not the texts on screen, tell which of the two was loaded.
        server->replyTo("GetAllDetailPayments", 200,
            test::statementAnswer(test::aStatement({ test::aMonth(11, 2026, { water }, 230) }, 230, 1)));
        screen->ViewUsersServices();
        // Index 1 is Bruno. The statement request has to carry his id 102 and the area "Services",
        // which tells it apart from the request of the validation view.
        screen->SelectUserServices(1);
        QCOMPARE(screen->currentSection(), S("Services"));
        QVERIFY(answered(*screen, "GetAllDetailPayments", 2));
        QCOMPARE(server->lastRequestTo("GetAllDetailPayments")->field(S("Area")), S("Services"));
        QCOMPARE(server->lastRequestTo("GetAllDetailPayments")->field(S("idUser")), S("102"));
        QCOMPARE(screen->ui(S("txtCurrentService")).text(), S("0"));

        // Nothing has been typed and no charge opened yet, so the handler must stop at the alert
        // for the missing reading and amount.
        screen->SaveRegisterServiceHandled();
        QCOMPARE(screen->alert().Content, S("Debes escribir la lectura y el monto a pagar del servicio"));
        screen->SelectPaymentUserService(0, 0);
        QCOMPARE(screen->panel(S("pnlServiceForm"))(S("BeforeService")).text(), S("120"));
        screen->ui(S("txtCurrentService")).setText(S("134"));
        screen->ui(S("txtAmountPayService")).setText(S("287.5"));
        if (withPicture) {
            camera.next = test::aPhoto(Qt::darkCyan, QSize(64, 48));
            screen->meterPhoto().FromCamera();
        }
        server->replyTo("UploadRegisterService", 200, envelope(answer, S("Mensaje del servidor")));
        // Taken just before the save, so that the comparison at the end counts the reload alone
        // and not the requests made on the way here.
        const int before = server->requestCount("GetAllDetailPayments");
        screen->SaveRegisterServiceHandled();
        QVERIFY(answered(*screen, "UploadRegisterService", 1));
        const test::CapturedRequest* request = server->lastRequestTo("UploadRegisterService");
        // The reading is sent in the name of the staff member, 42, but for the property of the
        // resident, 502. The charge's own id, concept, month and year follow.
        QCOMPARE(request->field(S("idUser")), S("42"));
        QCOMPARE(request->field(S("PropertyId")), S("502"));
        QCOMPARE(request->field(S("PaymentId")), S("41"));
        QCOMPARE(request->field(S("IdPaymentAssociation")), S("9"));
        QCOMPARE(request->field(S("MonthPay")), S("11"));
        QCOMPARE(request->field(S("YearPay")), S("2026"));
        QCOMPARE(request->field(S("CurrentRegister")), S("134"));
        QCOMPARE(request->field(S("Amount")), S("287.5"));
        // The picture is optional. Without one the part has to be absent from the request, not
        // sent empty, so its presence is compared with the flag of the row.
        const auto file = request->part(S("service"));
        QCOMPARE(file.has_value(), withPicture);
        if (withPicture) {
            QCOMPARE(file->fileName, S("service.png"));
            // A PNG file starts with the byte 0x89 followed by the letters PNG, so this checks the
            // encoding of the content and not just the file name. The hex escape ends before the
            // P, which is not a hex digit.
            QVERIFY(file->value.startsWith("\x89PNG"));
        }
        QCOMPARE(screen->alert().Title, title);
        // Lets pending events run first. Where no reload is expected, the wait after it is already
        // satisfied, so a reload still queued would otherwise escape the final count.
        QTest::qWait(0);
        QVERIFY(answered(*screen, "GetAllDetailPayments", before + loads));
        QCOMPARE(server->requestCount("GetAllDetailPayments"), before + loads);
    }

    // The rows are three ways of leaving a reading for which a picture was taken. In each of them
    // the next reading must start without it, or the meter of one service would be filed under
    // another.
    void eachReadingStartsWithoutAMeterPicture_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("registered, then the next charge") << S("registered");
        QTest::newRow("another charge opened") << S("charge");
        QTest::newRow("another resident picked") << S("resident");
    }
    void eachReadingStartsWithoutAMeterPicture()
    {
        QFETCH(QString, then);
        test::CameraDouble camera;
        PaymentUser water = test::aCharge(41, S("NoPay"), 11, 2026, 230, 9);
        water.Type = S("Servicio");
        PaymentUser gas = test::aCharge(42, S("NoPay"), 11, 2026, 120, 10);
        gas.Type = S("Servicio");
        auto screen = openValidation();
        // Scripted once and used for whichever resident is picked, so both Ana and Bruno have the
        // water charge in row 0 and the gas charge in row 1.
        server->replyTo("GetAllDetailPayments", 200,
            test::statementAnswer(test::aStatement({ test::aMonth(11, 2026, { water, gas }, 350) }, 350, 2)));
        screen->ViewServices();
        // Entering the services view loads the resident list again, after the one from the
        // validation view, hence the count of two.
        QVERIFY(answered(*screen, "GetUsersVigilant", 2));
        screen->SelectUserServices(0);
        QVERIFY(answered(*screen, "GetAllDetailPayments", 2));
        screen->SelectPaymentUserService(0, 0);
        camera.next = test::aPhoto(Qt::darkCyan, QSize(64, 48));
        screen->meterPhoto().FromCamera();
        QVERIFY(screen->ui(S("imgCurrentService")).hasPicture());
        server->replyTo("UploadRegisterService", 200, envelope(S("Success")));
        // Fills in both values the save requires and presses it. It takes no picture, so a file in
        // the request can only come from an earlier one.
        const auto read = [&] {
            screen->ui(S("txtCurrentService")).setText(S("150"));
            screen->ui(S("txtAmountPayService")).setText(S("99"));
            screen->SaveRegisterServiceHandled();
        };
        if (then == QLatin1String("registered")) {
            read();
            QVERIFY(answered(*screen, "UploadRegisterService", 1));
            // The first upload must contain the picture; otherwise its absence from the second
            // would prove nothing.
            QVERIFY(server->lastRequestTo("UploadRegisterService")->part(S("service")));
            QVERIFY(answered(*screen, "GetAllDetailPayments", 3));
        } else if (then == QLatin1String("resident")) {
            screen->SelectUserServices(1);
            QVERIFY(answered(*screen, "GetAllDetailPayments", 3));
        }
        // With another resident the first charge is opened, since nothing of theirs has been read;
        // in the other two cases the next charge of the same resident, the gas in row 1, is
        // opened.
        screen->SelectPaymentUserService(0, then == QLatin1String("resident") ? 0 : 1);
        QVERIFY(!screen->ui(S("imgCurrentService")).hasPicture());
        // This is 1 when the first reading was registered and 0 in the other two cases, so the
        // wait that follows is for one more upload in either case.
        const int before = server->requestCount("UploadRegisterService");
        read();
        QVERIFY(answered(*screen, "UploadRegisterService", before + 1));
        QVERIFY(!server->lastRequestTo("UploadRegisterService")->part(S("service")));
    }

    // The readings show the resident's summary in texts of their own: the staff member's own
    // summary stays on the main section.
    void theReadingsKeepTheStaffSummary()
    {
        // The staff member's own statement is empty, which gives the summary "Vecino cumplido",
        // and Bruno owes 230. The two summaries differ in text and colour, so one overwriting the
        // other cannot go unnoticed.
        server->replyTo("GetUsersVigilant", 200, residentsAnswer(threeResidents()));
        auto screen = open(test::aStatement({}, 0, 0));
        QCOMPARE(screen->ui(S("lblAmountSummary")).text(), S("Vecino cumplido"));
        PaymentUser water = test::aCharge(41, S("NoPay"), 11, 2026, 230, 9);
        water.Type = S("Servicio");
        server->replyTo("GetAllDetailPayments", 200,
            test::statementAnswer(test::aStatement({ test::aMonth(11, 2026, { water }, 230) }, 230, 1)));
        screen->ViewServices();
        QVERIFY(answered(*screen, "GetUsersVigilant", 1));
        screen->SelectUserServices(1);
        QVERIFY(answered(*screen, "GetAllDetailPayments", 2));
        QCOMPARE(screen->ui(S("lblHomeSelectedServices")).text(), S("Olivo #7"));
        QCOMPARE(screen->ui(S("lblAmountSummaryServices")).text(), S("$ 230.00"));
        QCOMPARE(screen->ui(S("lblCountSummaryServices")).text(), S("1 pagos pendientes"));
        QCOMPARE(screen->ui(S("imgBarSummaryServices")).color(), PaymentColors::NoPay);
        // Checked again after the resident's summary has been drawn: the first check alone would
        // pass even if the readings wrote into the same labels.
        QCOMPARE(screen->ui(S("lblAmountSummary")).text(), S("Vecino cumplido"));
        QCOMPARE(screen->ui(S("lblStatusSummary")).text(), S("Pagado"));
        QCOMPARE(screen->ui(S("imgBarSummary")).color(), PaymentColors::validatedPay);
    }

    void theServicePeriod()
    {
        auto screen = withResident();
        screen->ViewServices();
        // The date is set and taken over before the finish view is opened and confirmed; the new
        // end then triggers the third statement request.
        screen->serviceEnd().SetCustomDate(QDate(2026, 6, 15));
        screen->serviceEnd().SetDatetime();
        screen->ViewPeriodServicesFinish();
        screen->SetFinishPeriodService();
        QCOMPARE(screen->currentSection(), S("Services"));
        QVERIFY(answered(*screen, "GetAllDetailPayments", 3));
        // Only the end of the period moves, to 15 June; the start stays at the first day of the
        // year. The label shows just the month and the year of the new end.
        QCOMPARE(server->lastRequestTo("GetAllDetailPayments")->field(S("period")), S("2026-01-01"));
        QCOMPARE(server->lastRequestTo("GetAllDetailPayments")->field(S("period2")), S("2026-06-15"));
        QCOMPARE(screen->ui(S("lblPeriodFinishServices")).text(), S("Jun-2026"));
    }

    void reviewingAReceipt_data()
    {
        QTest::addColumn<bool>("approve");
        QTest::addColumn<QString>("status");
        QTest::newRow("approved") << true << S("Pay");
        QTest::newRow("rejected") << false << S("Reject");
    }
    void reviewingAReceipt()
    {
        QFETCH(bool, approve);
        QFETCH(QString, status);
        auto screen = withResident();
        // No receipt has been opened yet, so there is no charge to approve and the handler has to
        // stop at the alert.
        screen->ValidateImagePaymentHandled();
        QCOMPARE(screen->alert().Content, S("Selecciona un pago pendiente de validación"));
        // October's row 1 is charge 12, which has no image. The review must not open for it, and
        // the section stays as it was.
        screen->ViewValidateImagePayment(2, 1);
        QCOMPARE(screen->alert().Content, S("El pago no tiene una imagen para validar"));
        QCOMPARE(screen->currentSection(), S("ValidatePayment"));
        screen->ViewValidateImagePayment(2, 0);
        QCOMPARE(screen->currentSection(), S("ImageValidation"));
        // The heading is put together from the month and year, the concept and the amount of
        // charge 11, so it confirms that the right receipt is open before it is judged.
        QCOMPARE(screen->ui(S("lblImageValidation")).text(), S("Octubre 2026 - Cuota 11 - $900.00"));
        // A rejection without a reason is refused before anything is sent; the same handler goes
        // through further down, once the reason is filled in.
        if (!approve) {
            screen->RejectImagePaymentHandled();
            QCOMPARE(screen->alert().Content, S("Debes escribir una razón por la cual se rechaza el pago"));
            QCOMPARE(server->requestCount("UpdateStatusPaymentValidation"), 0);
        }
        screen->ui(S("txtReasonValidation")).setText(S("Revisado"));
        server->replyTo("UpdateStatusPaymentValidation", 200, envelope(S("Success")));
        if (approve)
            screen->ValidateImagePaymentHandled();
        else
            screen->RejectImagePaymentHandled();
        QVERIFY(answered(*screen, "UpdateStatusPaymentValidation", 1));
        const test::CapturedRequest* request = server->lastRequestTo("UpdateStatusPaymentValidation");
        // The id is that of the staff member who reviews, not Ana's 101; the charge under review
        // is named by its own id, 11.
        QCOMPARE(request->field(S("idUser")), S("42"));
        QCOMPARE(request->field(S("PropertyId")), S("5"));
        QCOMPARE(request->field(S("Status")), status);
        QCOMPARE(request->field(S("PaymentId")), S("11"));
        QCOMPARE(request->field(S("AditionalInfo")), S("Revisado"));
        QCOMPARE(screen->currentSection(), S("ValidatePayment"));
        QCOMPARE(screen->alert().Content, S("Se ha actualizado el estatus del pago"));
        QVERIFY(answered(*screen, "GetAllDetailPayments", 3));
        // After the review the screen returns to the validation view and loads the statement again
        // for Ana, so the selection has survived the visit to the receipt.
        QCOMPARE(server->lastRequestTo("GetAllDetailPayments")->field(S("idUser")), S("101"));
    }
};

// Supplies the main function that runs the tests. The moc file is included after it because a
// class with Q_OBJECT is defined in this source file; without the include its meta-object code
// would be missing at link time.
QTEST_MAIN(TestPaymentsStaff)
#include "tst_payments_staff.moc"
