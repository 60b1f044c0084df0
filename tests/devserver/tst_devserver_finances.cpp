// The association's books on the stand-in server, over the wire against the real binary and its
// demo data: who may read them and who may write expenses, the receivables page by page, and an
// expense saved, corrected and deleted.

#include "MoneyTest.h"
#include "money/records/FinanceRecords.h"

using namespace velmora;
using namespace velmora::test;
using namespace velmora::test::money;

namespace {
// The account whose SavePurchase and DeletePurchase calls are expected to succeed; the owner and
// the administrator may read the books but are refused both.
const QString kTreasurer = QStringLiteral("tesorero@velmora.test");
// Stands for a caller from the gate, who is refused the books just as the tenant is.
const QString kGuard = QStringLiteral("caseta@velmora.test");
} // namespace

// The slots share one server and one database, and QtTest runs them in the order they are
// declared, so a change made by one is seen by the next. whatTheAssociationHides puts its settings
// back and treasurerKeepsAnExpense deletes what it saved, but theBooksTieEveryMonth leaves four
// charges paid for good. A slot that counts on those charges still being owed has to stand before
// it.
class DevServerFinancesTest : public MoneyTest {
    Q_OBJECT

    QString association()
    {
        // The association is found through the resident's home, whoever the caller is, so that all
        // users are asked about the same books. A home that is not found gives "-1".
        const auto home = property(kResident, QStringLiteral("Casa Olivo"));
        return QString::number(home ? home->Association().Id : -1);
    }
    // The same text is sent as the period asked for and as the date of a purchase, so a new
    // expense falls in the month that finances() reads next.
    QString month() { return monthAt(0).toString(QStringLiteral("yyyy-MM-dd")); }

    // No answer, a refusal and a list that does not decode all come back as an empty optional, so
    // this suits calls expected to succeed. To look at a refusal itself, use the envelope, as
    // page() returns it.
    std::optional<PublicFinances> finances(const QString& user)
    {
        const auto answer = call(QStringLiteral("GetPublicFinances"), user,
            Fields { { "idUser", id(user) }, { "AssociationId", association() }, { "period", month() } });
        return answer && answer->IsSuccess() ? answer->Decode<PublicFinances>(QStringLiteral("Finances"))
                                             : std::nullopt;
    }

    std::optional<ResponseAPI> page(const QString& user, int start)
    {
        // Start counts homes, not pages: with five to a page, twelve homes are covered by starts
        // 0, 5 and 10, the last page holding the remaining two.
        return call(QStringLiteral("GetReceivablesAccounts"), user,
            Fields { { "idUser", id(user) }, { "AssociationId", association() }, { "period", month() },
                { "Start", QString::number(start) }, { "NumElements", "5" } });
    }

    // A purchaseId of "0" registers a new expense, while the id of an existing one corrects it.
    // The amount is text so that a test can also send something that is not a number.
    Fields purchase(const QString& user, const QString& purchaseId, const QString& amount)
    {
        return Fields { { "idUser", id(user) }, { "AssociationId", association() }, { "Name", "Pintura de la caseta" },
            { "Amount", amount }, { "Description", "Dos cubetas" }, { "DatePurchase", month() }, { "ConceptId", "1" },
            { "PurchaseId", purchaseId }, { "PaymentMethod", "Efectivo" } };
    }

private slots:
    void initTestCase() { QVERIFY2(startServer(), "VELMORA_DEVSERVER names the server binary, which starts"); }
    // Drops the server once the last slot has run, without waiting for the test object to be
    // destroyed.
    void cleanupTestCase() { m_server.reset(); }

    // Each row gives a caller, an endpoint and the envelope expected. Reading and writing are
    // separate rights: the owner and the administrator succeed in reading and are refused in
    // writing, each kind of refusal with its own message.
    void whoMayCall_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        const QString noRead = QStringLiteral("No tienes acceso a las finanzas de la asociación");
        const QString noWrite = QStringLiteral("Solo la tesorería puede registrar egresos");
        QTest::newRow("owner reads") << kResident << "GetPublicFinances"
                                     << "Success"
                                     << "Finanzas de la asociación";
        QTest::newRow("admin reads") << kAdmin << "GetPublicFinances"
                                     << "Success"
                                     << "Finanzas de la asociación";
        QTest::newRow("tenant without the area") << kTenant << "GetPublicFinances"
                                                 << "Error" << noRead;
        QTest::newRow("guard station") << kGuard << "GetPublicFinances"
                                       << "Error" << noRead;
        QTest::newRow("tenant's receivables") << kTenant << "GetReceivablesAccounts"
                                              << "Error" << noRead;
        QTest::newRow("owner saves") << kResident << "SavePurchase"
                                     << "Error" << noWrite;
        QTest::newRow("admin saves") << kAdmin << "SavePurchase"
                                     << "Error" << noWrite;
        QTest::newRow("owner deletes") << kResident << "DeletePurchase"
                                       << "Error" << noWrite;
        QTest::newRow("admin deletes") << kAdmin << "DeletePurchase"
                                       << "Error" << noWrite;
    }

    // One set of fields serves the reads, the receivables and the writes, so that a refused call
    // is not short of a field and the message expected is the one about rights.
    void whoMayCall()
    {
        QFETCH(QString, user);
        QFETCH(QString, endpoint);
        QFETCH(QString, type);
        QFETCH(QString, message);
        // The purchase already carries idUser and AssociationId, which the reading endpoints need
        // too; the three fields appended below complete it for them.
        Fields fields = purchase(user, "1", "100");
        fields.append({ QStringLiteral("period"), month() });
        fields.append({ QStringLiteral("Start"), QStringLiteral("0") });
        fields.append({ QStringLiteral("NumElements"), QStringLiteral("5") });
        verifyEnvelope(call(endpoint, user, fields), type, message);
    }

    void booksOfTheMonth()
    {
        const auto f = finances(kResident);
        QVERIFY(f);
        // Each of the twelve homes counts either as paid or as not paid; a home left out or
        // counted twice would change the sum.
        QCOMPARE(f->Pay + f->NoPay, 12);
        QVERIFY(f->NoPay >= 3);
        // The counters and the lists travel separately in the answer, so they are checked against
        // each other.
        QCOMPARE(f->PayNeighbor.size(), f->Pay);
        QCOMPARE(f->NoPayNeighbor.size(), f->NoPay);
        QVERIFY(!f->In.isEmpty());
        QVERIFY(!f->Out.isEmpty());
        for (const auto& account : f->AccountsReceivables)
            QVERIFY(account.Debtors.isEmpty()); // the debtors come page by page
        // Neighbours' contacts do not travel with the lists.
        for (const auto& pair : f->NoPayNeighbor)
            QVERIFY(pair.Neighbor->Email.isEmpty());
    }

    // Pages 0, 5 and 10 of twelve homes: every debtor once, the same totals each time.
    void receivablesPageByPage()
    {
        // One map of account id to amount for each run. Comparing the maps whole also catches an
        // account that turns up in only one of the runs.
        QMap<int, double> totals[2];
        for (int run = 0; run < 2; ++run) {
            // A set, because one home can be a debtor in several accounts and must still count
            // once.
            QSet<int> debtors;
            for (int start : { 0, 5, 10 }) {
                const auto answer = page(kResident, start);
                QVERIFY(answer && answer->IsSuccess());
                const auto accounts = answer->Decode<JsonList<AccountReceivaible>>(QStringLiteral("Accounts"));
                QVERIFY(accounts);
                for (const AccountReceivaible& account : *accounts) {
                    // An account can come back on several pages, each with the share of that
                    // page's debtors. If pages brought 300, 200 and 0 for one account, its total
                    // here would be 500.
                    totals[run][account.Id] += account.Amount;
                    for (const auto& debtor : account.Debtors)
                        debtors.insert(debtor.Property->Id);
                }
            }
            QVERIFY(debtors.size() >= 3);
        }
        QCOMPARE(totals[0], totals[1]);
        double owed = 0;
        for (double amount : totals[0])
            owed += amount;
        // This holds only if a page carries no more than its own part: were the full amount
        // repeated on each of the three pages, the sum would be too high.
        QCOMPARE(owed, finances(kResident)->NoPayAmount);
        // A negative start is turned down with a warning; it is not taken as the first page.
        // "Warnning" is spelled as the server sends it.
        verifyEnvelope(page(kResident, -1), "Warnning", "La página solicitada no es válida");
    }

    // Casa Sauce, four months behind, pays them on one receipt with the three-period discount;
    // staff approve each charge (the demo holds such a payment already). Then every month from
    // January of last year on: the income lines add up to what was paid, and each month's
    // closing balance is the next month's opening one.
    void theBooksTieEveryMonth()
    {
        const QString sauce = QStringLiteral("sauce@velmora.test");
        const QString home = QStringLiteral("Casa Sauce");
        // Gives the amount of the discount line in cents, or 0 when the books cannot be read or
        // hold no such line. Discounts are negative income.
        const auto discountsOf = [this] {
            // The this-> is required: the local variable hides the method of the same name from
            // its own initializer on.
            const auto books = this->books(kAdmin, monthAt(0));
            for (const FinancialResult& line : books ? books->In : JsonList<FinancialResult>()) {
                if (line.Concept == QStringLiteral("Descuentos por pago de varios periodos"))
                    return cents(line.Amount);
            }
            return qint64(0);
        };
        QCOMPARE(discountsOf(), -15000); // the demo's: Casa Roble paid three months ahead
        // Read before the upload, because the same four charges are then paid together and
        // reviewed one by one.
        const Charges owed = owedOf(sauce, home);
        QCOMPARE(owed.size(), 4);
        verifyEnvelope(upload(sauce, home, owed, pngPicture(45)), "Success", "Se ha registrado tu pago");
        // One receipt covers the four charges, yet each charge needs its own approval.
        for (const PaymentUser& c : owed)
            verifyEnvelope(review(kAdmin, QStringLiteral("Casa Ceiba"), c, "Pay"), "Success",
                "Se ha actualizado el estatus del pago");
        QCOMPARE(discountsOf(), -30000); // the discount granted is a line of its own

        // With the current month in March, the loop below starts in January of the year before and
        // makes fifteen rounds.
        const QDate first(monthAt(0).year() - 1, 1, 1);
        auto opening = books(kAdmin, first);
        QVERIFY(opening);
        // The current month is included, so the server is also asked for the month after it, whose
        // opening balance must already reflect this month's movements.
        for (QDate month = first; month <= monthAt(0); month = month.addMonths(1)) {
            const auto next = books(kAdmin, month.addMonths(1));
            QVERIFY(next);
            const QByteArray where = month.toString(QStringLiteral("yyyy-MM")).toLatin1();
            QVERIFY2(totalOf(opening->In) == cents(opening->PayAmount), where.constData());
            // Worked in whole cents, so the comparison is exact: an opening 100000 with 25000 in
            // and 10000 out must open the next month at 115000.
            const qint64 closing = cents(opening->CurrentAmount) + totalOf(opening->In) - totalOf(opening->Out);
            QVERIFY2(closing == cents(next->CurrentAmount), where.constData());
            // Each answer serves twice, as the next month of one round and the opening of the
            // following one.
            opening = next;
        }
    }

    // What the association hides, the server leaves out for its residents; its administrator
    // and treasurer still see it all.
    void whatTheAssociationHides_data()
    {
        // The first two columns are the values written to the association, the third is who asks,
        // and the flags say what that caller should still receive.
        QTest::addColumn<QString>("financial");
        QTest::addColumn<QString>("names");
        QTest::addColumn<QString>("caller");
        QTest::addColumn<bool>("standingShown");
        QTest::addColumn<bool>("receivablesShown");
        QTest::addColumn<bool>("namesShown");
        const QString secretary = QStringLiteral("secretaria@velmora.test");
        QTest::newRow("all shown") << "Show"
                                   << "Show" << kResident << true << true << true;
        QTest::newRow("finances hidden, owner") << "Hide"
                                                << "Show" << kResident << false << false << true;
        // The secretary gets no exception: this row expects the same as the owner's.
        QTest::newRow("finances hidden, secretary") << "Hide"
                                                    << "Show" << secretary << false << false << true;
        QTest::newRow("finances hidden, administrator") << "Hide"
                                                        << "Show" << kAdmin << true << true << true;
        QTest::newRow("finances hidden, treasurer") << "Hide"
                                                    << "Show" << kTreasurer << true << true << true;
        // "HideAccounts" is narrower than "Hide": the owner loses the receivables but keeps the
        // homes' standing.
        QTest::newRow("receivables hidden, owner") << "HideAccounts"
                                                   << "Show" << kResident << true << false << true;
        QTest::newRow("receivables hidden, treasurer") << "HideAccounts"
                                                       << "Show" << kTreasurer << true << true << true;
        QTest::newRow("names hidden, owner") << "Show"
                                             << "Hide" << kResident << true << true << false;
        QTest::newRow("names hidden, administrator") << "Show"
                                                     << "Hide" << kAdmin << true << true << true;
    }
    void whatTheAssociationHides()
    {
        QFETCH(QString, financial);
        QFETCH(QString, names);
        QFETCH(QString, caller);
        QFETCH(bool, standingShown);
        QFETCH(bool, receivablesShown);
        QFETCH(bool, namesShown);
        QVERIFY(exec(QStringLiteral("UPDATE associations SET enabled_financial = '%1', enabled_name_neighbor = '%2'"
                                    " WHERE name = 'Residencial Las Palmas'")
                         .arg(financial, names)));
        // Both answers are fetched before anything is checked, and the settings are put back
        // first. A failed check leaves the slot at once and would otherwise leave the association
        // hidden for the rows that follow.
        const auto f = books(caller, monthAt(0));
        const auto answer = page(caller, 0);
        QVERIFY(exec(QStringLiteral("UPDATE associations SET enabled_financial = 'Show', enabled_name_neighbor = 'Show'"
                                    " WHERE name = 'Residencial Las Palmas'")));
        QVERIFY(f && answer);
        // Comparing a condition with the flag covers both directions: shown figures must be there,
        // and hidden ones must really be absent.
        QCOMPARE(f->Pay + f->NoPay == 12, standingShown);
        QCOMPARE(!f->NoPayNeighbor.isEmpty(), standingShown);
        QCOMPARE(cents(f->NoPayAmount) > 0, standingShown);
        QCOMPARE(!f->AccountsReceivables.isEmpty(), receivablesShown);
        QCOMPARE(answer->IsSuccess(), receivablesShown);
        if (!receivablesShown)
            QCOMPARE(answer->Message, QStringLiteral("La asociación no publica sus cuentas por cobrar"));
        if (!standingShown)
            return;
        for (const auto& pair : f->NoPayNeighbor + f->PayNeighbor) {
            QVERIFY(pair.Property);
            // When names are hidden the neighbour is missing altogether, while the home stays in
            // the list.
            QCOMPARE(pair.Neighbor.has_value(), namesShown);
        }
        const auto accounts = answer->Decode<JsonList<AccountReceivaible>>(QStringLiteral("Accounts"));
        // An answer without the accounts gives an empty list, so nothing is checked here for
        // callers who may not see them.
        for (const AccountReceivaible& account : accounts.value_or(JsonList<AccountReceivaible>())) {
            for (const auto& debtor : account.Debtors)
                QCOMPARE(debtor.Neighbor.has_value(), namesShown);
        }
    }

    void treasurerKeepsAnExpense()
    {
        // Adds up the month's expenses. Books that cannot be read give -1, which the check below
        // tells apart from a month with no expenses, 0.
        const auto spent = [this] {
            double sum = 0;
            const auto books = finances(kTreasurer);
            for (const auto& line : books ? books->Out : JsonList<FinancialResult>())
                sum += line.Amount;
            return books ? sum : -1.0;
        };
        const double before = spent();
        QVERIFY(before >= 0);
        verifyEnvelope(call("SavePurchase", kTreasurer, purchase(kTreasurer, "0", "350.5")), "Success",
            "Se ha registrado el egreso");
        QCOMPARE(spent(), before + 350.5);
        int expense = 0;
        // The id of the new expense is looked up in the books by its concept, since the test takes
        // only the envelope from the saving call.
        const auto books = finances(kTreasurer);
        QVERIFY(books);
        QString method;
        for (const auto& line : books->Out)
            for (const auto& d : line.Detail)
                if (d.Concept == QLatin1String("Pintura de la caseta")) {
                    expense = d.Id;
                    method = d.PaymentMethod;
                }
        // Still 0 if no movement had the concept; the id is needed for the correction and the
        // deletion.
        QVERIFY(expense > 0);
        // The movement tells how it was paid, so that an edit can keep it.
        QCOMPARE(method, QStringLiteral("Efectivo"));
        // Sent with the id, the amount replaces the earlier one: the total rises by 400, not by
        // 750.5.
        verifyEnvelope(call("SavePurchase", kTreasurer, purchase(kTreasurer, QString::number(expense), "400")),
            "Success", "Se ha actualizado el egreso");
        QCOMPARE(spent(), before + 400);
        verifyEnvelope(call("SavePurchase", kTreasurer, purchase(kTreasurer, "0", "abc")), "Warnning",
            "Revisa los campos del formulario");
        verifyEnvelope(call("DeletePurchase", kTreasurer,
                           Fields { { "idUser", id(kTreasurer) }, { "AssociationId", association() },
                               { "PurchaseId", QString::number(expense) } }),
            "Success", "Se ha eliminado el egreso");
        // Back at the starting figure, which also shows that the refused "abc" purchase left
        // nothing behind.
        QCOMPARE(spent(), before);
        // The row is gone by now, and the server answers as it would for an expense of someone
        // else's.
        verifyEnvelope(call("DeletePurchase", kTreasurer,
                           Fields { { "idUser", id(kTreasurer) }, { "AssociationId", association() },
                               { "PurchaseId", QString::number(expense) } }),
            "Error", "El egreso no pertenece a la asociación");
    }
};

// Runs on a QCoreApplication, so no display is needed. The include that follows brings in the
// meta-object code, required because the Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(DevServerFinancesTest)
#include "tst_devserver_finances.moc"
