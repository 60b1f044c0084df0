// The money endpoints of the stand-in server, over the wire against the real binary and its demo
// data: statements per property and year, who may see and pay what, partial payments, receipts,
// status updates, history and reminders.

#include "MoneyTest.h"

using namespace velmora;
using namespace velmora::test;
using namespace velmora::test::money;

// The slots share one server and run in declaration order, so state carries over. The statement,
// refusal and partial-amount slots come first and expect the demo data as seeded. The receipt
// slots then put charges of Casa Jacaranda, Casa Encino and Casa Nogal under review. A new slot
// that changes a charge belongs after the ones that count or total that home's charges.
class DevServerPaymentsTest : public MoneyTest {
    Q_OBJECT

    Fields statusFields(const QString& user, const QString& home, const PaymentUser& charge, const char* status)
    {
        // Identifies the charge by property, id, month and year together, all sent as text. The
        // server compares the month too: a refusal row with the right id but month 13 is answered
        // as a charge that is not of the property.
        return { { "idUser", id(user) }, { "PropertyId", homeId(user, home) },
            { "PaymentId", QString::number(charge.Id) }, { "MonthPay", QString::number(charge.MonthPay) },
            { "YearPay", QString::number(charge.YearPay) }, { "status", status } };
    }

private slots:
    // When this check fails, Qt Test runs none of the other slots, so a missing or broken server
    // binary shows up as one failure with this message.
    void initTestCase() { QVERIFY2(startServer(), "VELMORA_DEVSERVER names the server binary, which starts"); }

    // Lets go of the shared server once the last slot has run, without waiting for the test object
    // to be destroyed.
    void cleanupTestCase() { m_server.reset(); }

    // ---- statements -----------------------------------------------------------------------

    void demoChargesPerYear_data()
    {
        // Each row names a demo charge by its owner, home, concept and month. Months are offsets
        // from the current one, so the table stays true whenever the test runs.
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("conceptName");
        QTest::addColumn<int>("monthOffset"); // from the current month
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("pending"); // -1: any amount above zero

        // Offset of January of last year. In March this is -(12 + 3 - 1) = -14, and fourteen
        // months before March is January of the year before; in January it is -12.
        const int firstOfLastYear = -(12 + monthAt(0).month() - 1);
        QTest::newRow("opening balance") << kResident << "Casa Olivo" << kDues << firstOfLastYear << "PayInitial"
                                         << 0.0;
        // Five months after January, so June of last year, whatever the current month is.
        QTest::newRow("paid last year") << kResident << "Casa Olivo" << kDues << firstOfLastYear + 5 << "Pay" << 0.0;
        QTest::newRow("paid") << kResident << "Casa Olivo" << kReserve << -2 << "Pay" << 0.0;
        // A charge under review still carries its full amount as pending; it only stops counting
        // as owed. The summary test relies on the same distinction.
        QTest::newRow("receipt under review") << kResident << "Casa Olivo" << kDues << -1 << "Standby" << 1500.0;
        QTest::newRow("partly paid") << kResident << "Casa Olivo" << kDues << 0 << "Partial" << 1000.0;
        QTest::newRow("rejected receipt") << kResident << "Casa Olivo" << kReserve << 0 << "Reject" << 250.0;
        // The amount of a metered charge comes from its readings, so the row asks only for
        // something above zero and the test body checks the arithmetic.
        QTest::newRow("metered, this month") << kResident << "Casa Olivo" << kWater << 0 << "ChargePending" << -1.0;
        QTest::newRow("one-off, paid") << kResident << "Casa Olivo" << kRoof << -3 << "Pay" << 0.0;
        QTest::newRow("debtor, overdue") << kResident << "Casa Encino" << kDues << -3 << "NoPay" << 1500.0;
        QTest::newRow("debtor, paid before") << kResident << "Casa Encino" << kReserve << -4 << "Pay" << 0.0;
        QTest::newRow("tenant, overdue one-off") << kTenant << "Casa Jacaranda" << kRoof << -1 << "NoPay" << 2400.0;
        QTest::newRow("tenant, this month") << kTenant << "Casa Jacaranda" << kDues << 0 << "ChargePending" << 1500.0;
    }

    void demoChargesPerYear()
    {
        QFETCH(QString, user);
        QFETCH(QString, home);
        QFETCH(QString, conceptName);
        QFETCH(int, monthOffset);
        QFETCH(QString, status);
        QFETCH(double, pending);

        // The lookup may find nothing. Checking it first ends the row with a clear failure instead
        // of reading an empty result below.
        const auto charge = chargeAt(user, home, conceptName, monthAt(monthOffset));
        QVERIFY(charge);
        QCOMPARE(charge->Status, status);
        // -1 is the table's mark for any amount above zero; every other value, 0 included, must
        // match.
        if (pending < 0)
            QVERIFY(charge->PendingAmountPayment > 0);
        else
            QCOMPARE(charge->PendingAmountPayment, pending);
        // These are needed by later calls: the charge id goes into status, history and receipt
        // requests, and a charge without a due day could not be judged overdue.
        QVERIFY(charge->Id > 0 && charge->IdPaymentAssociation > 0 && charge->DayMonth > 0);
        // Only the rows under review and rejected are expected to have a receipt picture. Its
        // address must be absolute, on this server, and really answer, since a well-formed address
        // alone would not prove that the demo picture is served.
        if (status == QLatin1String("Standby") || status == QLatin1String("Reject")) {
            QVERIFY(charge->Image.startsWith(m_server->baseUrl().toString() + QStringLiteral("/media/demo/")));
            QCOMPARE(httpGet(QUrl(charge->Image)).status, 200);
        }
        // A rejected charge must tell the resident why, so the reason is compared word for word.
        if (status == QLatin1String("Reject"))
            QCOMPARE(charge->Description, QStringLiteral("El monto del comprobante no coincide con el cargo"));
        // A metered charge is the difference of two readings times the unit price: a quantity 10
        // above the previous one must cost 10 * 18.5 = 185. The growing quantity is checked first,
        // because equal readings would make the price comparison pass with zero on both sides.
        if (conceptName == kWater) {
            QCOMPARE(charge->Type, QStringLiteral("Servicio"));
            QCOMPARE(charge->ServiceUnit, QStringLiteral("m³"));
            QVERIFY(charge->ServiceQuantity > charge->ServiceQuantityPrevious);
            QCOMPARE(charge->Payment, (charge->ServiceQuantity - charge->ServiceQuantityPrevious) * 18.5);
        }
        // All dues rows expect the same three discounts, whatever the charge's status, with a
        // fixed-amount one in front.
        if (conceptName == kDues) {
            QCOMPARE(charge->DiscountsPayment.size(), 3);
            QCOMPARE(charge->DiscountsPayment.at(0).Type, QStringLiteral("Monto"));
        }
    }

    // The months add up what is left to pay of their charges, due or not; the summary owes only
    // what is past its due day, over both demo years, and names the earlier years' part.
    void summaryFollowsTheCharges_data()
    {
        // Every home is read for last year and for this one, eight rows in all. Last year's rows
        // matter because nothing may count as earlier than the first demo year, while this year's
        // must carry over what last year left.
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("home");
        QTest::addColumn<int>("year");
        const int now = monthAt(0).year();
        for (const int year : { now - 1, now }) {
            // The row name is built from a printf-style format, which needs the plain char
            // pointer; the column is declared as QString, so the same text is converted for the
            // value.
            for (const char* home : { "Casa Olivo", "Casa Encino", "Casa Almendro" })
                QTest::addRow("%s %d", home, year) << kResident << QString::fromLatin1(home) << year;
            QTest::addRow("Casa Jacaranda %d", year) << kTenant << QStringLiteral("Casa Jacaranda") << year;
        }
    }

    void summaryFollowsTheCharges()
    {
        QFETCH(QString, user);
        QFETCH(QString, home);
        QFETCH(int, year);

        const auto data = statement(user, home, year);
        QVERIFY(data);
        // A statement has twelve months even where a month has no charges, which lets the loop
        // below tie the position in the list to the month number.
        QCOMPARE(data->PaymentsDetails.size(), 12);
        double owed = 0;
        int owedCount = 0;
        // Runs through the flat list of charges while the loop goes month by month. If January has
        // two charges and February three, February's first is compared with flat entry 2. Both
        // views must hold the same charges in the same order.
        int flat = 0;
        for (qsizetype i = 0; i < data->PaymentsDetails.size(); ++i) {
            const DetailPaymentsUser& month = data->PaymentsDetails.at(i);
            QCOMPARE(month.Month, int(i) + 1);
            QCOMPARE(month.Year, year);
            double monthOwed = 0;
            // Charges must sit under the month and year they belong to; the lookup of single
            // charges by month would not notice one filed under the wrong heading.
            for (const PaymentUser& c : month.Payments) {
                QCOMPARE(c.MonthPay, month.Month);
                QCOMPARE(c.YearPay, year);
                QCOMPARE(data->PaymentsUser.at(flat++), c);
                // A charge falls in one of three groups. Owed ones add to the month, those on
                // "Standby" keep a pending amount that is not added, and the rest must have
                // nothing pending. A new status that leaves an amount open would fail here until
                // it is given a group.
                if (isOwed(c.Status)) {
                    monthOwed += c.PendingAmountPayment;
                } else if (c.Status != QLatin1String("Standby")) {
                    QCOMPARE(c.PendingAmountPayment, 0.0);
                }
            }
            // A month without owed charges must say 0, as must one whose only open charge is under
            // review.
            QCOMPARE(month.Amount, monthOwed);
        }
        // Catches charges that are in the flat list but under no month, which the loop above never
        // looks at.
        QCOMPARE(flat, data->PaymentsUser.size());
        // The day comes from the answer, in UTC, so that the test and the server judge "past due"
        // on the same day, even when midnight passes between the request and this line.
        const QDate today = data->ConsultationDate.toUTC().date();
        double earlier = 0;
        int oldest = 0;
        // The total owed covers both demo years whichever one was asked for, so the other year's
        // statement is fetched as well. The answer already at hand is reused for its own year. A
        // failed fetch counts as an empty statement and adds nothing to the expected sums.
        for (const int y : { monthAt(0).year() - 1, monthAt(0).year() }) {
            const PaymentData of = y == year ? *data : statement(user, home, y).value_or(PaymentData());
            for (const PaymentUser& c : of.PaymentsUser) {
                // Here the due day decides, unlike in the month sums above: a charge of this month
                // that is not yet due adds to its month but not to the summary.
                if (!isPastDue(c, today))
                    continue;
                owed += c.PendingAmountPayment;
                ++owedCount;
                // Earlier is relative to the year asked for. An overdue charge of last year counts
                // here when this year's statement is read, but not when last year's is. The oldest
                // year stays 0 when there is none, so the minimum is taken only once a first year
                // is set.
                if (y < year) {
                    earlier += c.PendingAmountPayment;
                    oldest = oldest == 0 ? y : std::min(oldest, y);
                }
            }
        }
        QCOMPARE(data->PendingAmount, owed);
        QCOMPARE(data->PendingAmountPreviousYears, earlier);
        QCOMPARE(data->OldestPendingYear, oldest);
        // With nothing overdue the count may be zero or negative, and both are accepted; only a
        // positive count has to be exact.
        if (owedCount > 0)
            QCOMPARE(data->PendingPays, owedCount);
        else
            QVERIFY(data->PendingPays <= 0);
        // The answer is stamped when it is made, so it may differ from the test's clock by less
        // than a minute in either direction.
        QVERIFY(qAbs(data->ConsultationDate.secsTo(nowOnSharedToday().toUTC())) < 60);
    }

    void debtorsFollowTheirStatements_data()
    {
        // These rows describe the standing before any receipt is sent. Casa Olivo counts as up to
        // date although this month holds a partly paid and a rejected charge, so an open amount
        // alone does not make a debtor.
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("financialStatus");
        QTest::newRow("up to date") << kResident << "Casa Olivo"
                                    << "Pay";
        QTest::newRow("all paid") << kResident << "Casa Almendro"
                                  << "Pay";
        QTest::newRow("three months behind") << kResident << "Casa Encino"
                                             << "Debtor";
        QTest::newRow("tenant behind") << kTenant << "Casa Jacaranda"
                                       << "Debtor";
    }

    void debtorsFollowTheirStatements()
    {
        QFETCH(QString, user);
        QFETCH(QString, home);
        QFETCH(QString, financialStatus);
        const auto p = property(user, home);
        QVERIFY(p);
        QCOMPARE(p->FinancialStatus, financialStatus);
    }

    // ---- who may call what ----------------------------------------------------------------

    void refusals_data()
    {
        // Rows hold placeholders where an id is needed, and refusals() puts the running server's
        // values in. The type is part of the expectation: "Error" and "Warnning" are told apart,
        // and the spelling is the one the answer is expected to carry.
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<Fields>("fields"); // {resident}, {tenant}, {olivo}, {jacaranda}, {magnolia}, {tenantCharge}
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");

        // The period covers the whole current year and is appended to the other fields of a row,
        // so those rows are refused for their own reason and not for a missing or wrong period.
        const QString year = QString::number(monthAt(0).year());
        const Fields period { { "period", year + "-01-01" }, { "period2", year + "-12-31" } };
        QTest::newRow("another user's property")
            << kResident << "GetAllDetailPayments"
            << Fields { { "idUser", "{resident}" }, { "AssociationId", "1" }, { "PropertyId", "{jacaranda}" } } + period
            << "Error"
            << "La propiedad no pertenece al usuario";
        QTest::newRow("home without the payments area")
            << kResident << "GetAllDetailPayments"
            << Fields { { "idUser", "{resident}" }, { "AssociationId", "2" }, { "PropertyId", "{magnolia}" } } + period
            << "Error"
            << "No tienes acceso a los pagos de esta propiedad";
        // The resident's token is combined with the tenant's id and the tenant's own home. The ids
        // agree with each other, so only the token can give the request away.
        QTest::newRow("a resident asking for another resident")
            << kResident << "GetAllDetailPayments"
            << Fields { { "idUser", "{tenant}" }, { "AssociationId", "1" }, { "PropertyId", "{jacaranda}" } } + period
            << "Error"
            << "El token de autorización no corresponde al usuario";
        // Casa Olivo is the resident's, but the request names association 2 while the other Casa
        // Olivo rows name 1. Owning the home is not enough; the association must match too.
        QTest::newRow("another association")
            << kResident << "GetAllDetailPayments"
            << Fields { { "idUser", "{resident}" }, { "AssociationId", "2" }, { "PropertyId", "{olivo}" } } + period
            << "Error"
            << "La propiedad no pertenece a la asociación";
        // Month 13 has the shape of a date but is none, so the start of the period has to be
        // checked as a date and not just as text.
        QTest::newRow("no period") << kResident << "GetAllDetailPayments"
                                   << Fields { { "idUser", "{resident}" }, { "AssociationId", "1" },
                                          { "PropertyId", "{olivo}" }, { "period", "2026-13-01" },
                                          { "period2", "2026-12-31" } }
                                   << "Warnning"
                                   << "El periodo no es válido";
        QTest::newRow("missing property")
            << kResident << "GetAllDetailPayments"
            << Fields { { "idUser", "{resident}" }, { "AssociationId", "1" } } + period << "Error"
            << "Falta el campo PropertyId";
        QTest::newRow("partial for another user's property")
            << kResident << "GetPartialPayments"
            << Fields { { "idUser", "{resident}" }, { "PropertyId", "{jacaranda}" }, { "Amount", "100" } } << "Error"
            << "La propiedad no pertenece al usuario";
        // Zero is a number but no payment, and gets another message than the word in the next row,
        // which cannot be read as a number at all.
        QTest::newRow("partial of zero") << kResident << "GetPartialPayments"
                                         << Fields { { "idUser", "{resident}" }, { "PropertyId", "{olivo}" },
                                                { "Amount", "0" } }
                                         << "Warnning"
                                         << "El abono debe ser mayor a cero";
        QTest::newRow("partial not a number")
            << kResident << "GetPartialPayments"
            << Fields { { "idUser", "{resident}" }, { "PropertyId", "{olivo}" }, { "Amount", "mil" } } << "Warnning"
            << "El monto del abono no es válido";
        QTest::newRow("history of another user's charge")
            << kResident << "GetPaymentHistory"
            << Fields { { "idUser", "{resident}" }, { "PaymentId", "{tenantCharge}" } } << "Error"
            << "El pago no pertenece al usuario";
        // Everything matches the tenant's own charge except the status asked for. The refusal
        // therefore comes from the role: residents may not declare a charge paid.
        QTest::newRow("a resident validating a charge")
            << kTenant << "UpdateStatusPayment"
            << Fields { { "idUser", "{tenant}" }, { "PropertyId", "{jacaranda}" }, { "PaymentId", "{tenantCharge}" },
                   { "MonthPay", "{tenantChargeMonth}" }, { "YearPay", "{tenantChargeYear}" }, { "status", "Pay" } }
            << "Warnning"
            << "Solo la administración puede asignar ese estatus";
        // Id, property and year are right and only the month is not, which no charge can have. The
        // id alone must not be enough to reach a charge.
        QTest::newRow("a status of another month")
            << kTenant << "UpdateStatusPayment"
            << Fields { { "idUser", "{tenant}" }, { "PropertyId", "{jacaranda}" }, { "PaymentId", "{tenantCharge}" },
                   { "MonthPay", "13" }, { "YearPay", "{tenantChargeYear}" }, { "status", "Standby" } }
            << "Error"
            << "El pago no pertenece a la propiedad";
        QTest::newRow("an unknown status")
            << kTenant << "UpdateStatusPayment"
            << Fields { { "idUser", "{tenant}" }, { "PropertyId", "{jacaranda}" }, { "PaymentId", "{tenantCharge}" },
                   { "MonthPay", "{tenantChargeMonth}" }, { "YearPay", "{tenantChargeYear}" }, { "status", "Pagado" } }
            << "Warnning"
            << "El estatus del pago no es válido";
        // The text is valid JSON but an object, where a list is needed. Checking only that it
        // parses would let it through.
        QTest::newRow("payments that are not a list")
            << kResident << "UploadImagePayment"
            << Fields { { "idUser", "{resident}" }, { "PropertyId", "{olivo}" }, { "Payments", "{\"Id\":1}" },
                   { "paymentMethod", "Efectivo" } }
            << "Warnning"
            << "La lista de pagos no es válida";
        QTest::newRow("a payment method missing")
            << kResident << "UploadImagePayment"
            << Fields { { "idUser", "{resident}" }, { "PropertyId", "{olivo}" }, { "Payments", "[{\"Id\":1}]" } }
            << "Error"
            << "Falta el campo paymentMethod";
        QTest::newRow("a history of no number")
            << kResident << "GetPaymentHistory" << Fields { { "idUser", "{resident}" }, { "PaymentId", "uno" } }
            << "Error"
            << "El campo PaymentId debe ser un número entero";
        // The admin's token is used because staff may name other users; what is left to refuse is
        // the id that is no number.
        QTest::newRow("a statement for a user of no number")
            << kAdmin << "GetAllDetailPayments"
            << Fields { { "idUser", "x" }, { "AssociationId", "1" }, { "PropertyId", "{olivo}" } } + period << "Error"
            << "El campo idUser debe ser un número entero";
        QTest::newRow("reminders of another user's property")
            << kResident << "GetReminderPayment"
            << Fields { { "idUser", "{resident}" }, { "PropertyId", "{jacaranda}" } } << "Error"
            << "La propiedad no pertenece al usuario";
        QTest::newRow("reminder of an unknown kind")
            << kResident << "SaveReminderPayment"
            << Fields { { "idUser", "{resident}" }, { "PropertyId", "{olivo}" }, { "DatePayment", "2026-05-10" },
                   { "Concept", "Gas" }, { "Type", "Diario" }, { "idRemminder", "0" } }
            << "Warnning"
            << "El tipo de recordatorio no es válido";
        // The concept is a single space: blank text counts as not filled in, just like an empty
        // field would.
        QTest::newRow("reminder without concept")
            << kResident << "SaveReminderPayment"
            << Fields { { "idUser", "{resident}" }, { "PropertyId", "{olivo}" }, { "DatePayment", "2026-05-10" },
                   { "Concept", " " }, { "Type", "Mensual" }, { "idRemminder", "0" } }
            << "Warnning"
            << "Debes registrar los datos del formulario";
        // February 30 has valid-looking parts, but the calendar has no such day, so the date must
        // be refused rather than moved into March.
        QTest::newRow("reminder without a real date")
            << kResident << "SaveReminderPayment"
            << Fields { { "idUser", "{resident}" }, { "PropertyId", "{olivo}" }, { "DatePayment", "2026-02-30" },
                   { "Concept", "Gas" }, { "Type", "Mensual" }, { "idRemminder", "0" } }
            << "Warnning"
            << "La fecha del recordatorio no es válida";
    }

    void refusals()
    {
        QFETCH(QString, caller);
        QFETCH(QString, endpoint);
        QFETCH(Fields, fields);
        QFETCH(QString, type);
        QFETCH(QString, message);

        // The tenant's dues of this month are still untouched at this point and serve as the
        // charge of someone else, or as the tenant's own, depending on the row.
        const auto tenantCharge = chargeAt(kTenant, QStringLiteral("Casa Jacaranda"), kDues, monthAt(0));
        QVERIFY(tenantCharge);
        const QHash<QString, QString> values {
            { "{resident}", id(kResident) },
            { "{tenant}", id(kTenant) },
            { "{olivo}", homeId(kResident, QStringLiteral("Casa Olivo")) },
            { "{magnolia}", homeId(kResident, QStringLiteral("Depto. Magnolia 4B")) },
            { "{jacaranda}", homeId(kTenant, QStringLiteral("Casa Jacaranda")) },
            { "{tenantCharge}", QString::number(tenantCharge->Id) },
            { "{tenantChargeMonth}", QString::number(tenantCharge->MonthPay) },
            { "{tenantChargeYear}", QString::number(tenantCharge->YearPay) },
        };
        // A value is replaced only when it is a placeholder as a whole; anything else falls back
        // to itself, so "100" stays "100". The fetched fields are a local copy, which leaves the
        // table's row as it was.
        for (auto& [name, value] : fields)
            value = values.value(value, value);
        verifyEnvelope(call(endpoint, caller, fields), type, message);
    }

    // Staff of the association read a resident's statement and what an amount settles for them.
    void staffActForAResident()
    {
        // The admin's token goes with the tenant's id, the same pairing that is refused when a
        // resident sends it. What makes the difference is the caller's role.
        const auto answer = statementAnswer(kAdmin, kTenant, QStringLiteral("Casa Jacaranda"), monthAt(0).year());
        QVERIFY(answer);
        QCOMPARE(answer->Type, QStringLiteral("Success"));
        const auto data = answer->Decode<PaymentData>(QStringLiteral("PaymentData"));
        QVERIFY(data && !data->PaymentsUser.isEmpty());
        // The amount is only worked out, not paid, so the tenant's charges are the same for the
        // receipt tests that follow.
        const auto settled = call(QStringLiteral("GetPartialPayments"), kAdmin,
            Fields { { "idUser", id(kTenant) }, { "PropertyId", homeId(kTenant, QStringLiteral("Casa Jacaranda")) },
                { "Amount", "100" } });
        QVERIFY(settled && settled->IsSuccess());
    }

    // ---- partial payments -----------------------------------------------------------------

    // Casa Encino owes, oldest first: the dues (1500) and the reserve fund (250) of each of the
    // three months behind, then this month's.
    void partialPaymentSettlesTheOldestFirst_data()
    {
        // Each row gives an amount, how many charges it covers whole, and what is left over for
        // the next one. -1 stands for all owed charges, whose number depends on what is due this
        // month.
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("whole"); // charges settled whole, from the oldest owed
        QTest::addColumn<double>("lastPart"); // 0: none settled in part

        QTest::newRow("the oldest dues") << "1500" << 1 << 0.0;
        QTest::newRow("the oldest month") << "1750" << 2 << 0.0;
        // 1500 + 250 = 1750 covers the oldest month, and the remaining 50 goes to the dues of the
        // next: two whole charges and one in part.
        QTest::newRow("into the next month") << "1800" << 2 << 50.0;
        QTest::newRow("part of the oldest, with cents") << "100.5" << 0 << 100.5;
        // Three months of 1500 + 250 make 5250, so six charges are covered and nothing is left to
        // start a seventh.
        QTest::newRow("three months") << "5250" << 6 << 0.0;
        QTest::newRow("more than is owed") << "1000000" << -1 << 0.0;
        // Read once on the typed digits, half a cent away from zero.
        QTest::newRow("a typed half cent") << "1.005" << 0 << 1.01;
        // As a double, 2.675 lies slightly below the half cent and would round to 2.67. Expecting
        // 2.68 shows that the digits as typed are what gets rounded.
        QTest::newRow("a half cent the binary value misses") << "2.675" << 0 << 2.68;
        // 1.5e3 is 1500, so it must settle the same single charge as the first row.
        QTest::newRow("an exponent") << "1.5e3" << 1 << 0.0;
    }

    void partialPaymentSettlesTheOldestFirst()
    {
        QFETCH(QString, amount);
        QFETCH(int, whole);
        QFETCH(double, lastPart);

        // The owed charges, oldest first, are the yardstick for the answer. More than six are
        // needed: six for the three months behind and at least one more, so that 5250 does not
        // happen to be everything.
        const Charges owed = owedOf(kResident, QStringLiteral("Casa Encino"));
        QVERIFY(owed.size() > 6);
        QCOMPARE(owed.at(0).Name, kDues);
        QCOMPARE(QDate(owed.at(0).YearPay, owed.at(0).MonthPay, 1), monthAt(-3));
        // Resolved here because the number of owed charges is known only from the running server.
        const int wholeCount = whole < 0 ? int(owed.size()) : whole;

        const Charges settled = partial(kResident, QStringLiteral("Casa Encino"), amount);
        // A part adds one entry at the end: 1800 gives 2 + 1 = 3 charges, 1750 gives 2.
        QCOMPARE(settled.size(), wholeCount + (lastPart > 0 ? 1 : 0));
        // A charge covered whole comes back with its own amount and status; the order must match
        // too, as the oldest are settled first.
        for (int i = 0; i < wholeCount; ++i) {
            QCOMPARE(settled.at(i).Id, owed.at(i).Id);
            QCOMPARE(settled.at(i).PendingAmountPayment, owed.at(i).PendingAmountPayment);
            QCOMPARE(settled.at(i).Status, owed.at(i).Status);
        }
        // The last entry tells what the amount puts towards that charge, not what would remain of
        // it. For 1800 it is the third owed charge with 50 pending and status "Partial", although
        // its dues are 1500.
        if (lastPart > 0) {
            QCOMPARE(settled.last().Id, owed.at(wholeCount).Id);
            QCOMPARE(settled.last().PendingAmountPayment, lastPart);
            QCOMPARE(settled.last().Status, QStringLiteral("Partial"));
        }
        // Only a calculation: nothing changed.
        QCOMPARE(owedOf(kResident, QStringLiteral("Casa Encino")), owed);
    }

    // ---- receipts -------------------------------------------------------------------------

    void receiptPutsChargesOnStandbyAndIsServedBack()
    {
        const QString home = QStringLiteral("Casa Jacaranda");
        const auto older = chargeAt(kTenant, home, kDues, monthAt(-2));
        const auto newer = chargeAt(kTenant, home, kDues, monthAt(-1));
        QVERIFY(older && newer);
        // The refusals below are checked against this status, so the charge has to start out
        // overdue.
        QCOMPARE(older->Status, QStringLiteral("NoPay"));
        // Kept for the whole test, because the served picture is compared with these bytes at the
        // end.
        const QByteArray png = pngPicture(41);

        // Each refused upload has a single fault: no picture, bytes that are no picture, no
        // charges, a foreign home, a foreign charge. They come before the accepted one, since
        // afterwards the charges would be refused for being under review.
        verifyEnvelope(upload(kTenant, home, { *older, *newer }, {}), "Warnning",
            "Debes agregar una imagen para comprobar el pago");
        verifyEnvelope(
            upload(kTenant, home, { *older, *newer }, "not a picture"), "Warnning", "La imagen no es válida");
        verifyEnvelope(upload(kTenant, home, {}, png), "Warnning", "Debes seleccionar un pago");
        // The property id is passed explicitly because it is the tenant's, while the caller is the
        // resident.
        verifyEnvelope(upload(kResident, home, { *older }, png, QStringLiteral("Transferencia"), homeId(kTenant, home)),
            "Error", "La propiedad no pertenece al usuario");
        // One charge of the list is the tenant's own and one is not. The whole upload must fail,
        // and the check after it makes sure that the good charge was not put under review on the
        // way.
        const auto foreign = chargeAt(kResident, QStringLiteral("Casa Olivo"), kDues, monthAt(0));
        QVERIFY(foreign);
        verifyEnvelope(
            upload(kTenant, home, { *older, *foreign }, png), "Error", "El pago no pertenece a la propiedad");
        QCOMPARE(chargeAt(kTenant, home, kDues, monthAt(-2))->Status, QStringLiteral("NoPay")); // nothing happened

        verifyEnvelope(upload(kTenant, home, { *older, *newer }, png), "Success", "Se ha registrado tu pago");
        // One receipt covers two charges, so both must change status and both must lead to the
        // picture.
        for (const QDate month : { monthAt(-2), monthAt(-1) }) {
            const auto now = chargeAt(kTenant, home, kDues, month);
            QVERIFY(now);
            QCOMPARE(now->Status, QStringLiteral("Standby"));
            QVERIFY(now->Image.contains(QStringLiteral("/media/payments/")));
            const HttpAnswer served = httpGet(QUrl(now->Image));
            QCOMPARE(served.status, 200);
            QCOMPARE(served.contentType, QByteArray("image/png"));
            // The picture comes back byte for byte, so it is neither re-encoded nor scaled.
            QCOMPARE(served.body, png);
        }
        // The receipt shows as the first entry of the charge's history, with the payment method as
        // its description and this charge's own 1500, not the 3000 of the whole upload.
        const Charges history = historyOf(kTenant, older->Id);
        QVERIFY(!history.isEmpty());
        QCOMPARE(history.first().Status, QStringLiteral("Standby"));
        QCOMPARE(history.first().Description, QStringLiteral("Transferencia"));
        QCOMPARE(history.first().Payment, 1500.0);
        // The history and the statement must point to the same picture.
        QCOMPARE(history.first().Image, chargeAt(kTenant, home, kDues, monthAt(-2))->Image);

        // Under review: not sent again, and no longer overdue.
        verifyEnvelope(upload(kTenant, home, { *older, *newer }, png), "Warnning",
            "Los pagos seleccionados ya fueron pagados o están en revisión");
    }

    // A receipt for what an amount settles: the charge covered in part is on review for that part.
    void receiptForAPartialAmount()
    {
        const QString home = QStringLiteral("Casa Encino");
        // 1800 covers the dues and the reserve fund of three months ago, 1500 + 250, and 50 of the
        // dues of two months ago. This changes Casa Encino for good, so it has to come after the
        // partial-amount tests, which expect all three months to be owed.
        const Charges settled = partial(kResident, home, QStringLiteral("1800"));
        QCOMPARE(settled.size(), 3);
        // The calculated list is sent as it came. Its last charge carries the 50, and that is how
        // the upload knows how much of the charge is being paid.
        verifyEnvelope(upload(kResident, home, settled, pngPicture(42), QStringLiteral("Depósito")), "Success",
            "Se ha registrado tu pago");
        const Charges history = historyOf(kResident, settled.last().Id);
        QVERIFY(!history.isEmpty());
        QCOMPARE(history.first().Payment, 50.0);
        QCOMPARE(history.first().Description, QStringLiteral("Depósito"));
        // The partly covered charge goes on review as a whole, not only for its 50.
        const auto reviewed = chargeAt(kResident, home, kDues, monthAt(-2));
        QVERIFY(reviewed);
        QCOMPARE(reviewed->Status, QStringLiteral("Standby"));
        // With those three charges under review, the next amount starts at the reserve fund of two
        // months ago. The remaining 1450 of the dues cannot be settled while its receipt waits.
        QCOMPARE(partial(kResident, home, QStringLiteral("1500")).first().Id,
            chargeAt(kResident, home, kReserve, monthAt(-2))->Id);
    }

    // "Standby" says a payment waits for validation: only for a charge whose receipt does. A
    // debtor cannot clear his standing with it.
    void standbyNeedsAReceiptUnderReview_data()
    {
        // Each charge is still owed, for a different reason: overdue, not yet paid this month, and
        // a receipt that was turned down. The last one shows that having a receipt is not enough;
        // it must be waiting for review.
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("conceptName");
        QTest::addColumn<int>("monthOffset");
        QTest::newRow("a debtor's overdue charge") << "Casa Encino" << kReserve << -1;
        QTest::newRow("a metered charge of this month") << "Casa Olivo" << kWater << 0;
        QTest::newRow("a charge whose receipt was rejected") << "Casa Olivo" << kReserve << 0;
    }
    void standbyNeedsAReceiptUnderReview()
    {
        QFETCH(QString, home);
        QFETCH(QString, conceptName);
        QFETCH(int, monthOffset);
        const auto before = chargeAt(kResident, home, conceptName, monthAt(monthOffset));
        QVERIFY(before && isOwed(before->Status));
        // Standing and number of payments are noted before the call, to show afterwards that the
        // refusal left no trace in either.
        const QString standing = property(kResident, home)->FinancialStatus;
        const qsizetype payments = historyOf(kResident, before->Id).size();
        verifyEnvelope(
            call(QStringLiteral("UpdateStatusPayment"), kResident, statusFields(kResident, home, *before, "Standby")),
            "Warnning", QStringLiteral("Para avisar de un pago sube su comprobante; la administración lo validará"));
        const auto after = chargeAt(kResident, home, conceptName, monthAt(monthOffset));
        QCOMPARE(after->Status, before->Status);
        QCOMPARE(historyOf(kResident, before->Id).size(), payments);
        QCOMPARE(property(kResident, home)->FinancialStatus, standing);
        // Comparing before with after would also pass if the home had never been in debt. This
        // pins down that there was a standing to clear.
        if (home == QLatin1String("Casa Encino"))
            QCOMPARE(standing, QStringLiteral("Debtor"));
    }

    // The treasurer's own home: a receipt waits for review, the charge is set back to owed by
    // staff, and "Standby" puts it under review again without a second payment.
    void standbyReturnsAChargeToItsPendingReceipt()
    {
        const QString treasurer = QStringLiteral("tesorero@velmora.test");
        const QString home = QStringLiteral("Casa Nogal");
        // Casa Nogal is used by no other slot, so its water charge has no history yet and the
        // count of one below is exact.
        const auto water = chargeAt(treasurer, home, kWater, monthAt(0));
        QVERIFY(water && isOwed(water->Status));
        verifyEnvelope(upload(treasurer, home, { *water }, pngPicture(44)), "Success", "Se ha registrado tu pago");
        // A resident may not set every status, but the treasurer is staff and may put a charge
        // back to owed. The receipt itself is not withdrawn by this.
        verifyEnvelope(
            call(QStringLiteral("UpdateStatusPayment"), treasurer, statusFields(treasurer, home, *water, "NoPay")),
            "Success", "Se ha actualizado el estatus del pago");
        QCOMPARE(chargeAt(treasurer, home, kWater, monthAt(0))->Status, QStringLiteral("NoPay"));
        // The same call was refused in the previous test. It succeeds here because the charge has
        // a receipt that nobody has decided on.
        verifyEnvelope(
            call(QStringLiteral("UpdateStatusPayment"), treasurer, statusFields(treasurer, home, *water, "Standby")),
            "Success", "Se ha actualizado el estatus del pago");
        const auto reviewed = chargeAt(treasurer, home, kWater, monthAt(0));
        QCOMPARE(reviewed->Status, QStringLiteral("Standby"));
        QVERIFY(!reviewed->Image.isEmpty());
        const Charges history = historyOf(treasurer, water->Id);
        // Still the single entry made by the upload: the two status changes altered the charge
        // without adding a payment.
        QCOMPARE(history.size(), 1);
        QCOMPARE(history.first().Status, QStringLiteral("Standby"));
        // The charge is under review already, so asking again changes nothing and is answered with
        // a warning.
        verifyEnvelope(
            call(QStringLiteral("UpdateStatusPayment"), treasurer, statusFields(treasurer, home, *water, "Standby")),
            "Warnning", "El pago ya fue registrado");
    }

    // After the receipts, what is still overdue decides: the tenant's one-off charge is.
    void debtorsFollowTheirPayments()
    {
        // The tenant's overdue dues are under review by now, but the roof charge of last month,
        // 2400, is not. One overdue charge is enough to stay a debtor.
        QCOMPARE(property(kTenant, QStringLiteral("Casa Jacaranda"))->FinancialStatus, QStringLiteral("Debtor"));
        const QString home = QStringLiteral("Casa Encino");
        Charges overdue;
        // Collects what the earlier partial receipt left of the months behind. Charges of the
        // current month are left out, since the aim is to clear the debt and not to pay
        // everything.
        for (const PaymentUser& c : owedOf(kResident, home)) {
            if (QDate(c.YearPay, c.MonthPay, 1) < monthAt(0))
                overdue.append(c);
        }
        QVERIFY(!overdue.isEmpty());
        verifyEnvelope(upload(kResident, home, overdue, pngPicture(43)), "Success", "Se ha registrado tu pago");
        // A receipt under review lifts the debtor standing at once, before anyone validates it.
        QCOMPARE(property(kResident, home)->FinancialStatus, QStringLiteral("Pay"));
    }

    // ---- reminders ------------------------------------------------------------------------

    void remindersArePerUserAndProperty()
    {
        const QString olivo = homeId(kResident, QStringLiteral("Casa Olivo"));
        // A missing answer or one that cannot be decoded becomes an empty list, so a failed call
        // shows up as a wrong size in the checks below.
        const auto list = [&](const QString& user, const QString& home) {
            const auto answer = call(
                QStringLiteral("GetReminderPayment"), user, Fields { { "idUser", id(user) }, { "PropertyId", home } });
            return answer ? answer->Decode<JsonList<PaymentReminder>>(QStringLiteral("ListReminders"))
                                .value_or(JsonList<PaymentReminder>())
                          : JsonList<PaymentReminder>();
        };
        // Always sends as the resident and for Casa Olivo; only the id, concept and date vary. Id
        // "0" asks for a new reminder, any other id for a change to that one.
        const auto save = [&](const QString& reminderId, const QString& conceptName, const QString& date) {
            return call(QStringLiteral("SaveReminderPayment"), kResident,
                Fields { { "idUser", id(kResident) }, { "PropertyId", olivo }, { "DatePayment", date },
                    { "Concept", conceptName }, { "Type", "Quincenal" }, { "idRemminder", reminderId } });
        };
        // The demo data gives this home three reminders, and the sizes checked later build on that
        // number.
        const auto seeded = list(kResident, olivo);
        QCOMPARE(seeded.size(), 3);
        QCOMPARE(seeded.first().Concept, QStringLiteral("Internet y teléfono"));
        QCOMPARE(seeded.first().DayOfMonth, 5);
        QCOMPARE(seeded.first().Type, QStringLiteral("Mensual"));

        verifyEnvelope(save("0", "Gas", "2026-03-31"), "Success", "Se ha guardado el recordatorio");
        auto now = list(kResident, olivo);
        QCOMPARE(now.size(), 4);
        const auto gas
            = std::find_if(now.begin(), now.end(), [](const PaymentReminder& r) { return r.Concept == "Gas"; });
        QVERIFY(gas != now.end());
        // The day of the month is derived from the date that was sent: March 31 gives 31. The full
        // date is kept next to it.
        QCOMPARE(gas->DayOfMonth, 31);
        QCOMPARE(gas->PaymentDate.date(), QDate(2026, 3, 31));
        QCOMPARE(gas->Type, QStringLiteral("Quincenal"));

        // Saving with the id of the reminder just made changes it instead of adding a fifth.
        verifyEnvelope(
            save(QString::number(gas->Id), "Gas natural", "2026-04-02"), "Success", "Se ha guardado el recordatorio");
        now = list(kResident, olivo);
        QCOMPARE(now.size(), 4);
        QVERIFY(std::any_of(now.begin(), now.end(), [&](const PaymentReminder& r) {
            return r.Id == gas->Id && r.Concept == "Gas natural" && r.DayOfMonth == 2;
        }));

        // The tenant's list holds only the tenant's own reminder, although the resident has just
        // saved to another home.
        const auto tenants = list(kTenant, homeId(kTenant, QStringLiteral("Casa Jacaranda")));
        QCOMPARE(tenants.size(), 1);
        // The caller and the home are valid and only the reminder is someone else's, so its owner
        // has to be checked apart from the property. Reading the tenant's list again shows that
        // the text was not overwritten.
        verifyEnvelope(save(QString::number(tenants.first().Id), "Renta", "2026-04-01"), "Error",
            "El recordatorio no pertenece al usuario");
        QCOMPARE(list(kTenant, homeId(kTenant, QStringLiteral("Casa Jacaranda"))).first().Concept,
            QStringLiteral("Renta del mes"));
    }
};

// Runs the slots under a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(DevServerPaymentsTest)
#include "tst_devserver_payments.moc"
