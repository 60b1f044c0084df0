#pragma once

#include "images/CutterPanel.h"
#include "images/ImageCutter.h"
#include "images/ImageViewerController.h"
#include "images/PhotoPart.h"
#include "money/records/FinanceRecords.h"
#include "ui/DemoAccess.h"
#include "ui/ListModel.h"
#include "ui/ScreenController.h"

#include <QDate>
#include <QList>
#include <QMap>

#include <optional>

namespace velmora {

struct RequestResult;

// The association's finances for one month: the balance carried, income and expense lines with
// their movements, the homes up to date and in debt with their residents, the deposits and the
// accounts receivable, retrieved page by page. A treasurer ("Finanzas") also records, corrects
// and deletes expenses. Beside the lists, two charts: income against expenses over the last
// months, and homes up to date against homes in debt.
class FinancesController : public ScreenController {
    Q_OBJECT
    Q_PROPERTY(QObject* incomes READ incomesObject CONSTANT)
    Q_PROPERTY(QObject* expenses READ expensesObject CONSTANT)
    Q_PROPERTY(QObject* accounts READ accountsObject CONSTANT)
    Q_PROPERTY(QObject* users READ usersObject CONSTANT)
    Q_PROPERTY(QObject* details READ detailsObject CONSTANT)
    Q_PROPERTY(QObject* deposits READ depositsObject CONSTANT)
    Q_PROPERTY(QObject* chartMonths READ chartMonthsObject CONSTANT)
    Q_PROPERTY(QObject* cutter READ cutterObject CONSTANT)
    Q_PROPERTY(QObject* viewer READ viewerObject CONSTANT)
    Q_PROPERTY(QObject* purchasePhoto READ purchasePhotoObject CONSTANT)
    Q_PROPERTY(double chartTop READ chartTop NOTIFY chartChanged)

public:
    explicit FinancesController(QObject* parent = nullptr);

    static QStringList PaymentMethods();
    // Months of the income-against-expenses chart, the opening one included.
    static constexpr int kChartMonths = 6;

    void Start() override;
    void Return() override;
    Q_INVOKABLE void RefreshScene();

    Q_INVOKABLE void ChangePeriod();
    void GetPublicFinances(const QDate& month);
    // Fills the screen as an answer of GetPublicFinances does.
    void Fill(const PublicFinances& received);

    Q_INVOKABLE void ViewPayUsers();
    Q_INVOKABLE void ViewNoPayUsers();
    Q_INVOKABLE void ViewDetailPayment(int row, const QString& kind);
    void ViewDetailPayment(const FinancialResult& line, const QString& kind);
    Q_INVOKABLE void ViewDetailAccount(int row);
    void ViewDetailAccount(const AccountReceivaible& account);
    Q_INVOKABLE void ViewImage(int row);
    Q_INVOKABLE void ViewDeposit();
    Q_INVOKABLE void EditPurchase(int row);

    // The expense form.
    Q_INVOKABLE void ViewNewPurchase();
    void EditPurchase(const FinancialDetail& movement);
    Q_INVOKABLE void SavePurchaseHandled();
    Q_INVOKABLE void DeletePurchaseHandled();

    Q_INVOKABLE void GetReceivablesAccountsHandled();
    // A month's income and expense totals join the chart.
    void RecordChartMonth(const QDate& month, double income, double expense);

    ListModel& incomes() { return m_incomes; }
    ListModel& expenses() { return m_expenses; }
    ListModel& accounts() { return m_accounts; }
    ListModel& users() { return m_users; }
    ListModel& details() { return m_details; }
    ListModel& depositItems() { return m_deposits; }
    ListModel& chartMonths() { return m_chartMonths; }
    double chartTop() const { return m_chartTop; }
    ImageCutter& cutter() { return m_cutter; }
    // The expense's picture, cropped.
    PhotoPart& purchasePhoto() { return m_purchasePhoto; }

signals:
    void chartChanged();

private:
    friend struct DemoAccess<FinancesController>;

    QList<DepositAssocProperty> listDeposits;
    QList<AccountReceivaible> listAccounts;
    std::optional<FinancialDetail> currentFinancialDetail;
    int currentProgress = 0;
    int totProperties = 0;
    int propertiesStep = 5;
    QDate openingMonth;
    PublicFinances finances;
    QList<PurchaseAssocType> TypesPurchaces;

    void ShowFinancesAnswer(const RequestResult& result);
    void FillUsers(const QList<NeighborInAsociation>& list, const QString& title);
    void FillAccountsTable();
    void LayOut();
    void PlayHeaders(bool toggle);
    void AfterPurchaseSaved(bool edited);
    // The form's kind and payment method lists showing these; an option not offered is added.
    void ShowKind(const QString& kind);
    void ShowPaymentMethod(const QString& method);
    void RequestReceivablesPage();
    void ShowReceivablesPage(const RequestResult& result);
    void FinishReceivables();
    void LoadChartHistory(int monthsBack);

    QObject* incomesObject() { return &m_incomes; }
    QObject* expensesObject() { return &m_expenses; }
    QObject* accountsObject() { return &m_accounts; }
    QObject* usersObject() { return &m_users; }
    QObject* detailsObject() { return &m_details; }
    QObject* depositsObject() { return &m_deposits; }
    QObject* chartMonthsObject() { return &m_chartMonths; }
    QObject* cutterObject() { return &m_cutter; }
    QObject* viewerObject() { return &m_viewer; }
    QObject* purchasePhotoObject() { return &m_purchasePhoto; }

    ListModel m_incomes;
    ListModel m_expenses;
    ListModel m_accounts;
    ListModel m_users;
    ListModel m_details;
    ListModel m_deposits;
    ListModel m_chartMonths;
    double m_chartTop = 0;
    QMap<QDate, std::pair<double, double>> m_chartData;
    QList<AccountReceivaible> m_runAccounts;
    QList<FinancialDetail> m_detailMovements;
    // The expense kind of the line whose movements the detail lists; empty for other details.
    QString m_detailKind;
    ImageCutter m_cutter;
    CutterPanel m_cutterPanel;
    PhotoPart m_purchasePhoto;
    ImageViewerController m_viewer;
};

} // namespace velmora
