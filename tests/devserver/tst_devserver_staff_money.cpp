// The staff's money endpoints of the stand-in server: who may call them, registering a
// resident's charges as paid (whole and in part), reviewing a receipt, custom payments and
// service readings, with their effect on the resident's statement.

#include "MoneyTest.h"

#include "records/AccessRecords.h"

using namespace velmora;
using namespace velmora::test;
using namespace velmora::test::money;

namespace {

// Turns a UTF-8 literal into a QString. Being a function over const char*, it also takes pointers
// held in a variable, such as the endpoint names looped over in onlyTheStaffMayCall_data, which
// QStringLiteral cannot.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

const QString kTreasurer = QStringLiteral("tesorero@velmora.test");

} // namespace

// Qt Test runs the private slots in the order they are declared, all against the server that
// initTestCase starts. The slots therefore read the owed charges, and the books where income is
// checked, afresh and compare against that snapshot instead of fixed totals. Moving a slot changes
// which charges the ones after it find owed.
class TestDevServerStaffMoney : public MoneyTest {
    Q_OBJECT

    QString associationOf(const QString& user, const QString& alias)
    {
        // A home that is not found gives association id 0, so the request still goes out and the
        // server's answer decides the test.
        const auto p = property(user, alias);
        return QString::number(p ? p->Association().Id : 0);
    }
    // Asks the server for the user's own properties and takes the first. A failed call, an
    // unreadable list and an empty list all end in "-1".
    QString ownHome(const QString& user)
    {
        const auto answer
            = call(S("GetPropertiesNeighborByUser"), user, Fields { { "idUser", id(user) }, { "idProperty", "0" } });
        const auto list = answer ? answer->Decode<JsonList<NeighborProperty>>(S("Properties")) : std::nullopt;
        return list && !list->isEmpty() ? QString::number(list->first().Id) : S("-1");
    }

    // The treasurer registers these charges of Casa Olivo, with the amounts they carry, as paid.
    std::optional<ResponseAPI> registerAsPaid(const Charges& charges)
    {
        // The amount booked for a charge is its PendingAmountPayment as sent, so a caller edits
        // that field on a copy before passing it in. The validator has to be the same person as
        // the caller: registeringSettlesWholeAndPart shows a different id being refused.
        return call(S("UpdateValidatedPayment"), kTreasurer,
            Fields { { "idUser", id(kResident) }, { "PropertyId", homeId(kResident, S("Casa Olivo")) },
                { "idUserValidator", id(kTreasurer) }, { "AditionalInfo", "" },
                { "Payments", QString::fromUtf8(json::toJson(JsonList<PaymentUser>(charges))) },
                { "DateValidation", "2026-03-02" }, { "paymentMethod", "Efectivo" } });
    }

    // Builds the request for one endpoint of the permission table. An endpoint without a branch
    // here gets an empty field list, so a new name in onlyTheStaffMayCall_data needs its fields
    // added here too.
    Fields staffFields(const QString& endpoint, const QString& caller)
    {
        const QString resident = id(kResident);
        const QString home = homeId(kResident, S("Casa Olivo"));
        // With nothing owed, the charge id falls back to 0 and the payments to an empty JSON
        // array, so first() is not called on an empty list.
        const auto owed = owedOf(kResident, S("Casa Olivo"));
        const QString charge = owed.isEmpty() ? S("0") : QString::number(owed.first().Id);
        const QString payments
            = owed.isEmpty() ? S("[]") : QString::fromUtf8(json::toJson(JsonList<PaymentUser>({ owed.first() })));
        // The validator is the caller himself. Another person's id would be refused for the
        // mismatch alone, and the row would then say nothing about the caller's role.
        if (endpoint == S("UpdateValidatedPayment"))
            return { { "idUser", resident }, { "PropertyId", home }, { "idUserValidator", id(caller) },
                { "AditionalInfo", "" }, { "Payments", payments }, { "DateValidation", "2026-01-05" },
                { "paymentMethod", "Efectivo" } };
        // The property here is the caller's own home, while the other endpoints name the
        // resident's Casa Olivo.
        if (endpoint == S("UpdateStatusPaymentValidation"))
            return { { "idUser", id(caller) }, { "PropertyId", ownHome(caller) }, { "Status", "Pay" },
                { "PaymentId", charge }, { "AditionalInfo", "" } };
        if (endpoint == S("GetCustomPayments"))
            return { { "idUser", resident }, { "PropertyId", home } };
        if (endpoint == S("SaveCustomPayment"))
            return { { "idUser", resident }, { "PropertyId", home }, { "IdPaymentAssoc", "1" }, { "Month", "3" },
                { "Year", "2026" }, { "Amount", "100" } };
        if (endpoint == S("DeleteCustomPayment"))
            return { { "CustomPaymentId", "1" }, { "idUser", resident }, { "PropertyId", home } };
        if (endpoint == S("UploadRegisterService"))
            return { { "idUser", id(caller) }, { "PropertyId", home }, { "PaymentId", charge },
                { "IdPaymentAssociation", "0" }, { "MonthPay", "0" }, { "YearPay", "0" }, { "CurrentRegister", "1" },
                { "Amount", "1" } };
        return {};
    }

private slots:
    // When this check fails, Qt Test skips the test slots, so none of them runs without a server.
    void initTestCase() { QVERIFY(startServer()); }

    // Six endpoints crossed with four callers make 24 rows, each named after both, as in
    // "SaveCustomPayment by" and the caller's address.
    void onlyTheStaffMayCall_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("caller");
        for (const char* endpoint : { "UpdateValidatedPayment", "UpdateStatusPaymentValidation", "GetCustomPayments",
                 "SaveCustomPayment", "DeleteCustomPayment", "UploadRegisterService" }) {
            for (const QString& caller : { kResident, kTenant, S("secretaria@velmora.test"), S("caseta@velmora.test") })
                QTest::addRow("%s by %s", endpoint, qPrintable(caller)) << S(endpoint) << caller;
        }
    }
    void onlyTheStaffMayCall()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, caller);
        const auto answer = call(endpoint, caller, staffFields(endpoint, caller));
        // A refusal is still an answer with a Type, so a missing answer means that the call itself
        // failed. This check also has to come before the dereference on the next line.
        QVERIFY(answer);
        QCOMPARE(answer->Type, S("Error"));
    }

    // The accepting side of the permission check: the treasurer and the admin both get the list.
    // The association is looked up through the resident's home, not the caller's.
    void theResidentListIsTheStaffs()
    {
        for (const QString& caller : { kTreasurer, kAdmin }) {
            const auto answer = call(S("GetUsersVigilant"), caller,
                Fields { { "idUser", id(caller) }, { "AssociationId", associationOf(kResident, S("Casa Olivo")) } });
            QVERIFY(answer);
            QCOMPARE(answer->Type, S("Success"));
            const auto list = answer->Decode<JsonList<VisitCodeVigilant>>(S("listUsers"));
            QVERIFY(list && list->size() >= 5);
        }
    }

    // Registers one charge in full and 100 of another in a single request, then reads back the
    // statement, the history and two refusals.
    void registeringSettlesWholeAndPart()
    {
        const Charges owed = owedOf(kResident, S("Casa Olivo"));
        QVERIFY(owed.size() >= 2);
        PaymentUser whole = owed.at(0);
        PaymentUser part = owed.at(1);
        // In the request this field is the amount to book, not what should remain. Sending 100
        // must leave the charge "Partial" and owing 100 less than before, so the second owed
        // charge has to be larger than 100.
        part.PendingAmountPayment = 100;
        // The whole charge is listed twice in the same request, and the request must still succeed
        // and leave that charge paid.
        const auto answer = call(S("UpdateValidatedPayment"), kTreasurer,
            Fields { { "idUser", id(kResident) }, { "PropertyId", homeId(kResident, S("Casa Olivo")) },
                { "idUserValidator", id(kTreasurer) }, { "AditionalInfo", "En caja" },
                { "Payments", QString::fromUtf8(json::toJson(JsonList<PaymentUser>({ whole, part, whole }))) },
                { "DateValidation", "2026-02-28" }, { "paymentMethod", "Efectivo" } });
        QVERIFY(answer);
        QCOMPARE(answer->Type, S("Success"));
        // The statement is read again and the charge found by concept name and the first day of
        // its month, because the local copies still hold the old status.
        const auto nowWhole = chargeAt(kResident, S("Casa Olivo"), whole.Name, QDate(whole.YearPay, whole.MonthPay, 1));
        QCOMPARE(nowWhole->Status, S("Pay"));
        const auto nowPart = chargeAt(kResident, S("Casa Olivo"), part.Name, QDate(part.YearPay, part.MonthPay, 1));
        QCOMPARE(nowPart->Status, S("Partial"));
        QCOMPARE(nowPart->PendingAmountPayment, owed.at(1).PendingAmountPayment - 100);
        // The newest booking is expected at the front of the history. Its date must be the
        // DateValidation that was sent, 28 February 2026, not the day the test runs.
        const Charges history = historyOf(kResident, nowPart->Id);
        QVERIFY(!history.isEmpty());
        QCOMPARE(history.first().Payment, 100.0);
        QCOMPARE(history.first().PaymentDate.date(), QDate(2026, 2, 28));

        // Someone else's id as the validator, or a day that does not exist, is refused.
        const auto impostor = call(S("UpdateValidatedPayment"), kTreasurer,
            Fields { { "idUser", id(kResident) }, { "PropertyId", homeId(kResident, S("Casa Olivo")) },
                { "idUserValidator", id(kAdmin) }, { "Payments", "[]" }, { "DateValidation", "2026-02-28" },
                { "paymentMethod", "Efectivo" } });
        QCOMPARE(impostor->Type, S("Error"));
        // 2024 is a leap year, so 29 February would be a real day but the 30th is not. Bad input
        // answers "Warnning", in that spelling, while the wrong validator above answers "Error".
        const auto badDay = call(S("UpdateValidatedPayment"), kTreasurer,
            Fields { { "idUser", id(kResident) }, { "PropertyId", homeId(kResident, S("Casa Olivo")) },
                { "idUserValidator", id(kTreasurer) }, { "Payments", "[]" }, { "DateValidation", "2024-02-30" },
                { "paymentMethod", "Efectivo" } });
        QCOMPARE(badDay->Type, S("Warnning"));
    }

    // A correction above what the charge owes is refused, not cut down and reported as done.
    void aCorrectionAboveWhatIsOwedIsRefused()
    {
        const Charges owed = owedOf(kResident, S("Casa Olivo"));
        QVERIFY(!owed.isEmpty());
        PaymentUser corrected = owed.first();
        // For a charge owing 1,500 this sends 2,000.
        corrected.PendingAmountPayment = owed.first().PendingAmountPayment + 500;
        verifyEnvelope(
            registerAsPaid({ corrected }), "Warnning", S("El monto del pago es mayor a lo que se adeuda del cargo"));
        const QDate month(corrected.YearPay, corrected.MonthPay, 1);
        // Both status and amount are compared with the snapshot taken before the call, so a
        // refusal that had still booked something would fail here.
        const auto after = chargeAt(kResident, S("Casa Olivo"), corrected.Name, month);
        QCOMPARE(after->Status, owed.first().Status);
        QCOMPARE(after->PendingAmountPayment, owed.first().PendingAmountPayment);
    }

    // A correction typed with a half cent books the cent above it, as the screen shows it.
    void aCorrectionIsReadOnItsDigits()
    {
        const Charges owed = owedOf(kResident, S("Casa Olivo"));
        // The charge must owe more than 2 so that a payment of 1.01 fits within it and leaves a
        // remainder to compare.
        QVERIFY(!owed.isEmpty() && owed.first().PendingAmountPayment > 2);
        PaymentUser corrected = owed.first();
        // As a double, 1.005 lies slightly below its written value, and multiplying it by 100
        // gives just under 100.5, which rounds to 1.00. Only reading the decimal digits gives the
        // expected 1.01.
        corrected.PendingAmountPayment = 1.005;
        verifyEnvelope(registerAsPaid({ corrected }), "Success", S("Se ha registrado el pago"));
        const auto after
            = chargeAt(kResident, S("Casa Olivo"), corrected.Name, QDate(corrected.YearPay, corrected.MonthPay, 1));
        // Compared in whole cents, so noise from subtracting doubles does not matter. A charge
        // owing 1,500.00 goes from 150000 to 149899 cents.
        QCOMPARE(qRound64(after->PendingAmountPayment * 100), qRound64(owed.first().PendingAmountPayment * 100) - 101);
        QCOMPARE(historyOf(kResident, after->Id).first().Payment, 1.01);
    }

    // Uploads one receipt for two charges, approves the first and rejects the second, then checks
    // that the statement, each charge's history and the month's books agree.
    void reviewingReceipts()
    {
        const Charges owed = owedOf(kResident, S("Casa Olivo"));
        QVERIFY(owed.size() >= 2);
        // Taken before the upload, so that the difference at the end covers the whole path from
        // receipt to decision.
        const auto before = books(kAdmin, monthAt(0));
        QVERIFY(before);
        const auto uploaded = upload(kResident, S("Casa Olivo"), { owed.at(0), owed.at(1) }, pngPicture(41));
        QCOMPARE(uploaded->Type, S("Success"));
        const QString ceiba = S("Casa Ceiba");
        QCOMPARE(review(kAdmin, ceiba, owed.at(0), "Pay")->Type, S("Success"));
        // A rejection without a reason is refused and must leave the charge under review, since
        // the next line rejects it again with a reason and succeeds. That reason later appears as
        // the charge's Description.
        QCOMPARE(review(kAdmin, ceiba, owed.at(1), "Reject")->Type, S("Warnning"));
        QCOMPARE(review(kAdmin, ceiba, owed.at(1), "Reject", S("El monto no coincide"))->Type, S("Success"));
        QCOMPARE(review(kAdmin, ceiba, owed.at(0), "Pay")->Type, S("Warnning")); // no longer under review
        const auto approved
            = chargeAt(kResident, S("Casa Olivo"), owed.at(0).Name, QDate(owed.at(0).YearPay, owed.at(0).MonthPay, 1));
        QCOMPARE(approved->Status, S("Pay"));
        const auto rejected
            = chargeAt(kResident, S("Casa Olivo"), owed.at(1).Name, QDate(owed.at(1).YearPay, owed.at(1).MonthPay, 1));
        QCOMPARE(rejected->Status, S("Reject"));
        QCOMPARE(rejected->Description, S("El monto no coincide"));

        // Each charge keeps its own decision, and the approved money is income.
        const Charges approvedHistory = historyOf(kResident, owed.at(0).Id);
        QCOMPARE(approvedHistory.first().Status, S("Pay"));
        QCOMPARE(historyOf(kResident, owed.at(1).Id).first().Status, S("Reject"));
        const auto after = books(kAdmin, monthAt(0));
        QVERIFY(after);
        // The approved charge counts for all it owed before the upload. The rejected one adds
        // nothing, so the income grows by exactly this amount in both measures below.
        const qint64 approvedPart = cents(approvedHistory.first().Payment);
        QCOMPARE(approvedPart, cents(owed.at(0).PendingAmountPayment));
        QCOMPARE(totalOf(after->In), totalOf(before->In) + approvedPart);
        QCOMPARE(cents(after->PayAmount), cents(before->PayAmount) + approvedPart);
    }

    // One receipt for several charges of one concept, each decided on its own: the payment is
    // income with what was approved, and keeps the discount only while the approved charges
    // still earn it (three dues of $1,500: $150).
    void eachChargeOfAReceiptIsDecidedOnItsOwn_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("conceptName");
        QTest::addColumn<QString>("decisions"); // one letter per charge, oldest first: P approves, R rejects
        QTest::addColumn<qint64>("income"); // cents
        // A single charge of 1,500 earns no discount: 150000 cents.
        QTest::newRow("all approved") << "pino@velmora.test"
                                      << "Casa Pino" << kDues << "P" << qint64(150000);
        // Three approved charges make 4,500, less the 150 discount: 4,350, or 435000 cents. The
        // rejected one sits between them, so the approved months need not be consecutive.
        QTest::newRow("three of four approved, the discount stands")
            << "sauce@velmora.test"
            << "Casa Sauce" << kDues << "PRPP" << qint64(435000);
        // Three charges were sent, but only two are approved: 3,000 with nothing taken off, or
        // 300000 cents.
        QTest::newRow("two of three approved, no discount")
            << kResident << "Casa Encino" << kDues << "PPR" << qint64(300000);
        // This row uses the same home as the one before but another concept, so the dues already
        // approved there do not reduce the charges it needs.
        QTest::newRow("all rejected") << kResident << "Casa Encino" << kReserve << "RRR" << qint64(0);
    }
    void eachChargeOfAReceiptIsDecidedOnItsOwn()
    {
        QFETCH(QString, user);
        QFETCH(QString, home);
        QFETCH(QString, conceptName);
        QFETCH(QString, decisions);
        QFETCH(qint64, income);
        // Picks as many owed charges of the concept as there are letters in decisions, in the
        // order owedOf gives them. That order ties each letter to its month.
        Charges sent;
        for (const PaymentUser& c : owedOf(user, home)) {
            if (c.Name == conceptName && sent.size() < decisions.size())
                sent.append(c);
        }
        // If the home owes too few charges of this concept, the row stops here, before a receipt
        // is uploaded.
        QCOMPARE(sent.size(), decisions.size());
        const auto before = books(kAdmin, monthAt(0));
        QVERIFY(before);
        verifyEnvelope(upload(user, home, sent, pngPicture(46)), "Success", "Se ha registrado tu pago");
        for (int i = 0; i < sent.size(); ++i) {
            const bool approve = decisions.at(i) == QLatin1Char('P');
            // The reason goes along only with a rejection, where leaving it out would be answered
            // with "Warnning".
            verifyEnvelope(review(kAdmin, S("Casa Ceiba"), sent.at(i), approve ? "Pay" : "Reject",
                               approve ? QString() : S("No se ve el cargo en el comprobante")),
                "Success", S("Se ha actualizado el estatus del pago"));
        }
        // The results are checked in a second loop, after the last decision, so a later decision
        // that changed an earlier charge would be caught.
        for (int i = 0; i < sent.size(); ++i) {
            const bool approve = decisions.at(i) == QLatin1Char('P');
            const auto now = chargeAt(user, home, conceptName, QDate(sent.at(i).YearPay, sent.at(i).MonthPay, 1));
            QCOMPARE(now->Status, approve ? S("Pay") : S("Reject"));
            QCOMPARE(historyOf(user, sent.at(i).Id).first().Status, approve ? S("Pay") : S("Reject"));
        }
        const auto after = books(kAdmin, monthAt(0));
        QVERIFY(after);
        // Only the differences are compared, because earlier rows may have added income to the
        // same month. The itemised income and PayAmount must move by the same number of cents.
        QCOMPARE(totalOf(after->In) - totalOf(before->In), income);
        QCOMPARE(cents(after->PayAmount) - cents(before->PayAmount), income);
    }

    // The treasurer's own statement holds a metered charge, so the service readings open for him.
    void theTreasurersHomeIsMetered()
    {
        const auto home = property(kTreasurer, S("Casa Nogal"));
        QVERIFY(home);
        // The home reads "Pay" even though this month's water charge is still owed, as checked
        // below.
        QCOMPARE(home->FinancialStatus, S("Pay"));
        const auto metered = chargeAt(kTreasurer, S("Casa Nogal"), kWater, monthAt(0));
        QVERIFY(metered);
        QCOMPARE(metered->Type, S("Servicio"));
        QVERIFY(isOwed(metered->Status));
        // The comparison is strict: the charge must show some consumption, not two equal readings.
        QVERIFY(metered->ServiceQuantity > metered->ServiceQuantityPrevious);
        QVERIFY(!metered->ServiceImage.isEmpty());
        // June of the previous year must hold a paid water charge too, so the readings reach back
        // beyond the current year.
        const auto lastYear = chargeAt(kTreasurer, S("Casa Nogal"), kWater, QDate(monthAt(0).year() - 1, 6, 1));
        QVERIFY(lastYear);
        QCOMPARE(lastYear->Status, S("Pay"));
    }

    // Lists the concepts, saves an amount for next month, finds the new entry by its values and
    // deletes it again.
    void customPaymentsSetTheMonthsAmount()
    {
        const Fields target { { "idUser", id(kResident) }, { "PropertyId", homeId(kResident, S("Casa Olivo")) } };
        const auto listed = call(S("GetCustomPayments"), kTreasurer, target);
        QCOMPARE(listed->Type, S("Success"));
        // The listing answers with two entries, the second being the concepts that can be charged.
        // Saving and deleting return the updated custom payments in entry 0.
        QCOMPARE(listed->Data.size(), 2);
        const auto concepts = json::fromJson<JsonList<PaymentUser>>(listed->EntryAt(1).value_or(QString()).toUtf8());
        QVERIFY(concepts && !concepts->isEmpty());
        // Month and year both come from this one date, so in December the request names January of
        // the following year.
        const QDate next = monthAt(1);
        const auto saved = call(S("SaveCustomPayment"), kTreasurer,
            target
                + Fields { { "IdPaymentAssoc", QString::number(concepts->first().Id) },
                    { "Month", QString::number(next.month()) }, { "Year", QString::number(next.year()) },
                    { "Amount", "321.5" } });
        QCOMPARE(saved->Type, S("Success"));
        const auto list = json::fromJson<JsonList<PaymentUser>>(saved->EntryAt(0).value_or(QString()).toUtf8());
        // Stays 0 when no entry matches, which the check after the loop reports. The exact
        // comparison with 321.5 is reliable because a half has an exact binary form.
        int added = 0;
        for (const PaymentUser& p : *list)
            if (p.MonthPay == next.month() && p.YearPay == next.year() && p.Payment == 321.5)
                added = p.Id;
        QVERIFY(added > 0);
        const auto removed = call(
            S("DeleteCustomPayment"), kTreasurer, target + Fields { { "CustomPaymentId", QString::number(added) } });
        QCOMPARE(removed->Type, S("Success"));
        const auto after = json::fromJson<JsonList<PaymentUser>>(removed->EntryAt(0).value_or(QString()).toUtf8());
        for (const PaymentUser& p : *after)
            QVERIFY(p.Id != added);
    }

    // The service-reading view asks with Area "Services" and draws every charge it gets as a
    // meter reading: it gets only the metered charges.
    void theServicesStatementHoldsOnlyMeteredCharges()
    {
        const auto home = property(kTenant, S("Casa Jacaranda"));
        QVERIFY(home);
        const int year = sharedToday().year();
        // Returns the distinct charge types of the tenant's statement for the current year,
        // leaving the Area field out when the area is empty. A failed call gives an empty set,
        // which fails both checks below.
        auto typesOf = [&](const QString& area) {
            Fields fields { { "idUser", id(kTenant) }, { "AssociationId", QString::number(home->Association().Id) },
                { "period", QStringLiteral("%1-01-01").arg(year) }, { "period2", QStringLiteral("%1-12-31").arg(year) },
                { "PropertyId", QString::number(home->Id) } };
            if (!area.isEmpty())
                fields.append({ "Area", area });
            const auto answer = call(S("GetAllDetailPayments"), kTreasurer, fields);
            const auto data = answer ? answer->Decode<PaymentData>(S("PaymentData")) : std::nullopt;
            QSet<QString> types;
            // PaymentsUser is a plain member, so the loop keeps the temporary from value_or alive
            // while it runs. An accessor returning a reference would not.
            for (const PaymentUser& c : data.value_or(PaymentData()).PaymentsUser)
                types.insert(c.Type);
            return types;
        };
        QCOMPARE(typesOf(S("Services")), QSet<QString> { S("Servicio") });
        const QSet<QString> whole = typesOf(QString());
        // The unfiltered statement must hold other types as well; otherwise the check above would
        // pass without any filtering.
        QVERIFY(whole.contains(S("Servicio")) && whole.size() > 1);
    }

    void aServiceReading()
    {
        const QString home = homeId(kTenant, S("Casa Jacaranda"));
        std::optional<PaymentUser> metered;
        // Takes the first metered charge that is not partly paid, since the check below expects
        // the pending amount to equal the whole amount sent.
        for (const PaymentUser& c : owedOf(kTenant, S("Casa Jacaranda")))
            if (c.Type == S("Servicio") && c.Status != S("Partial") && !metered)
                metered = c;
        QVERIFY(metered);
        // A reading carries a picture, so it is posted as a form through postAs rather than as
        // plain fields through call.
        Form form;
        for (const auto& [name, value] :
            Fields { { "idUser", id(kTreasurer) }, { "PropertyId", home },
                { "PaymentId", QString::number(metered->Id) },
                { "IdPaymentAssociation", QString::number(metered->IdPaymentAssociation) },
                { "MonthPay", QString::number(metered->MonthPay) }, { "YearPay", QString::number(metered->YearPay) },
                { "CurrentRegister", QString::number(metered->ServiceQuantityPrevious + 17) }, { "Amount", "412.75" } })
            form.AddField(name, value);
        form.AddBinaryData(S("service"), pngPicture(41), S("service.png"), "image/png");
        const auto answer = postAs(*m_server, kTreasurer, S("UploadRegisterService"), form);
        QCOMPARE(answer->Type, S("Success"));
        const auto now
            = chargeAt(kTenant, S("Casa Jacaranda"), metered->Name, QDate(metered->YearPay, metered->MonthPay, 1));
        // The server must keep the meter's reading itself, not the consumption: a previous reading
        // of 100 would give 117, not 17.
        QCOMPARE(now->ServiceQuantity, metered->ServiceQuantityPrevious + 17);
        QCOMPARE(now->PendingAmountPayment, 412.75);
        QVERIFY(!now->ServiceImage.isEmpty());
    }

    // Last: it restarts the server. A database made before charges kept their own decisions
    // gets them from their payments: paid ones read "Pay", a receipt under review can still be
    // decided.
    void anOlderDatabaseKeepsItsDecisions()
    {
        // Needs last month's dues of Casa Olivo still under review, so the slots above must leave
        // that charge undecided.
        const QDate lastMonth = monthAt(-1);
        const auto waiting = chargeAt(kResident, S("Casa Olivo"), kDues, lastMonth);
        const auto paid = chargeAt(kResident, S("Casa Olivo"), kDues, monthAt(-2));
        QVERIFY(waiting && paid);
        QCOMPARE(waiting->Status, S("Standby"));
        // The server is stopped first, so the schema changes while it is not running and the next
        // start has to bring the database up to date.
        m_server->stop();
        // The version number goes back together with the two columns. It is the integer SQLite
        // keeps in the file for the application, and without the older value the start would have
        // no sign that an upgrade is due.
        QVERIFY(exec(S("ALTER TABLE payment_charges DROP COLUMN decision;"
                       " ALTER TABLE payment_charges DROP COLUMN whole; PRAGMA user_version = 19;")));
        QVERIFY(m_server->start(moneyServerArguments()));
        // The charge ids were read before the restart and are used again here, so the upgrade must
        // keep the rows and their ids.
        QCOMPARE(historyOf(kResident, paid->Id).first().Status, S("Pay"));
        QCOMPARE(historyOf(kResident, waiting->Id).first().Status, S("Standby"));
        // Shows that the upgraded receipt is still open to a decision and does not merely display
        // "Standby".
        verifyEnvelope(
            review(kAdmin, S("Casa Ceiba"), *waiting, "Pay"), "Success", S("Se ha actualizado el estatus del pago"));
        QCOMPARE(chargeAt(kResident, S("Casa Olivo"), kDues, lastMonth)->Status, S("Pay"));
        QCOMPARE(historyOf(kResident, waiting->Id).first().Status, S("Pay"));
    }
};

// Generates main with a Qt application object. The moc include after it is needed because the
// Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TestDevServerStaffMoney)
#include "tst_devserver_staff_money.moc"
