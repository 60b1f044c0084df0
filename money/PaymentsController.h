#pragma once

#include "dates/CalendarController.h"
#include "dates/DatetimeInput.h"
#include "images/CutterPanel.h"
#include "images/ImageCutter.h"
#include "images/ImageViewerController.h"
#include "images/PhotoPart.h"
#include "money/records/PaymentRecords.h"
#include "net/Form.h"
#include "records/AccessRecords.h"
#include "ui/DemoAccess.h"
#include "ui/GroupedListModel.h"
#include "ui/ListModel.h"
#include "ui/ScreenController.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velmora {

struct RequestResult;

// One month of the statement on screen: the charges it shows (the checkout holds these very
// records) and the table of its charge items.
struct StatementMonth {
    DetailPaymentsUser detail; // its charges are in `charges`
    QList<std::shared_ptr<PaymentUser>> charges;
    ListModel* table = nullptr;
};

// The payments screen. A resident sees the selected property's statement of a year by month,
// the account summary and a charge's detail, chooses charges to pay (one by one or a whole
// month) into the checkout with its discount, keeps payment reminders, pays by uploading a
// receipt or on the association's web page, pays in part, and reads a payment's history.
class PaymentsController : public ScreenController {
    Q_OBJECT
    Q_PROPERTY(QObject* statement READ statementObject CONSTANT)
    // The statement's months, each followed by its charges, as one list: what the view scrolls.
    Q_PROPERTY(QObject* statementRows READ statementRowsObject CONSTANT)
    Q_PROPERTY(QObject* checkout READ checkoutObject CONSTANT)
    Q_PROPERTY(QObject* checkoutUpload READ checkoutUploadObject CONSTANT)
    Q_PROPERTY(QObject* partial READ partialObject CONSTANT)
    Q_PROPERTY(QObject* history READ historyObject CONSTANT)
    Q_PROPERTY(QObject* reminders READ remindersObject CONSTANT)
    Q_PROPERTY(QObject* calendar READ calendarObject CONSTANT)
    Q_PROPERTY(QObject* cutter READ cutterObject CONSTANT)
    Q_PROPERTY(int checkoutCount READ checkoutCount NOTIFY checkoutChanged)
    Q_PROPERTY(QObject* usersValidate READ usersValidateObject CONSTANT)
    Q_PROPERTY(QObject* statementValidate READ statementValidateObject CONSTANT)
    Q_PROPERTY(QObject* checkoutValidate READ checkoutValidateObject CONSTANT)
    Q_PROPERTY(QObject* partialValidation READ partialValidationObject CONSTANT)
    Q_PROPERTY(QObject* viewer READ viewerObject CONSTANT)
    Q_PROPERTY(QObject* receiptPhoto READ receiptPhotoObject CONSTANT)
    Q_PROPERTY(QObject* partialReceiptPhoto READ partialReceiptPhotoObject CONSTANT)
    Q_PROPERTY(QObject* meterPhoto READ meterPhotoObject CONSTANT)
    Q_PROPERTY(QObject* customPayments READ customPaymentsObject CONSTANT)
    Q_PROPERTY(QObject* customDate READ customDateObject CONSTANT)
    Q_PROPERTY(QObject* usersServices READ usersServicesObject CONSTANT)
    Q_PROPERTY(QObject* statementServices READ statementServicesObject CONSTANT)
    Q_PROPERTY(QObject* serviceEnd READ serviceEndObject CONSTANT)

public:
    explicit PaymentsController(QObject* parent = nullptr);

    // The options of the two payment-method lists; the shown one's text is sent.
    static QStringList PaymentMethods();

    QDate periodStart;
    QDate periodEnd;
    QList<std::shared_ptr<PaymentUser>> listPaymentCheckout;
    std::shared_ptr<PaymentUser> currentPayUser;
    QList<PaymentUser> listPaymentCheckoutPartial;
    QList<PaymentUser> listPaymentHistory;
    QList<PaymentReminder> listCurrentReminder;
    std::optional<PaymentReminder> currentRemminder;

    void Start() override;
    void Return() override;
    Q_INVOKABLE void RefreshScene();

    // The statement and its period.
    Q_INVOKABLE void ViewPeriod();
    Q_INVOKABLE void SetPeriod();
    Q_INVOKABLE void ViewPeriodFinish();
    // The line of what earlier years owe: opens the oldest of them.
    Q_INVOKABLE void ViewPreviousYearsDebtHandled();
    void GetAllDetailPayments();
    // Shows a statement as an answer of GetAllDetailPayments does.
    void ShowStatement(const PaymentData& data);
    const std::vector<StatementMonth>& months() const { return m_months; }
    Q_INVOKABLE QObject* chargesOf(int month) const;

    // The charge detail.
    Q_INVOKABLE void SelectPaymentUser(int month, int row);
    void SelectPaymentUser(const std::shared_ptr<PaymentUser>& charge);
    Q_INVOKABLE void OnCenterPayment();
    // The detail's buttons: the charge joins the checkout; to the statement, or to the upload.
    Q_INVOKABLE void PayCurrentHandled();
    Q_INVOKABLE void UploadCurrentHandled();

    // Selecting charges into the checkout.
    Q_INVOKABLE void SelectAllPaymentDetail(int month, bool on);
    Q_INVOKABLE void SelectPaymentToCheckout(int month, int row, bool on);
    void RefreshCheckout();
    int checkoutCount() const { return int(listPaymentCheckout.size()); }
    double CheckoutTotal() const { return m_checkoutTotal; }
    double CheckoutDiscount() const { return m_checkoutDiscount; }

    // Staff: payment validation (PaymentsValidation.cpp).
    QList<VisitCodeVigilant> listUsers;
    QDate validationPeriodStart;
    PaymentData userPaymentDataValidate;
    QList<PaymentUser> listPaymentCheckoutPartialValidation;
    std::optional<PaymentUser> currentPaymentImageValidation;
    QDate validationDate;

    Q_INVOKABLE void ViewValidatePayment();
    Q_INVOKABLE void ViewUsersValidate();
    Q_INVOKABLE void GetUsersValidation();
    // Shows a resident list as an answer of GetUsersVigilant does, in both views' tables.
    void FillUsers(const QList<VisitCodeVigilant>& entries);
    Q_INVOKABLE void SearchUser();
    Q_INVOKABLE void SelectUser(int row);
    void SelectUser(const VisitCodeVigilant& entry);
    Q_INVOKABLE void ViewPeriodValidate();
    Q_INVOKABLE void SetPeriodValidate();
    void ShowStatementValidate(const PaymentData& data);
    const std::vector<StatementMonth>& monthsValidate() const { return m_monthsValidate; }
    Q_INVOKABLE QObject* chargesValidateOf(int month) const;
    Q_INVOKABLE void SelectAllPaymentDetailValidate(int month, bool on);
    Q_INVOKABLE void SelectPaymentToCheckoutValidate(int month, int row, bool on);
    Q_INVOKABLE void UpdatePaymentToCheckoutValidate(int row, const QString& amount);
    void UpdatePaymentToCheckoutValidate(const std::shared_ptr<PaymentUser>& charge, const QString& amount);
    void RefreshCheckoutValidate();
    double CheckoutValidateTotal() const { return m_checkoutValidateTotal; }
    Q_INVOKABLE void OnCenterPaymentValidate(const QString& itemName);
    // The single-charge form for the concept of a charge of the statement on screen.
    Q_INVOKABLE void OnCenterPaymentValidate(int month, int row);
    // The single-charge form's button: its charge joins the validation checkout at the amount typed.
    Q_INVOKABLE void ValidateSinglePaymentHandled();
    Q_INVOKABLE void ConfirmValidatePayment();
    Q_INVOKABLE void RegisterPaymentValidated();
    Q_INVOKABLE void ViewPartialValidation();
    Q_INVOKABLE void GetPartialPaymentsValidationHandled();
    // Shows the charges a partial amount settles, as an answer of GetPartialPayments does.
    void FillPartialValidation(const QList<PaymentUser>& charges);
    // Checks the partial registration and asks for it in the confirmation panel.
    Q_INVOKABLE void ConfirmPartialPaymentValidated();
    Q_INVOKABLE void RegisterPartialPaymentValidated();
    Q_INVOKABLE void ViewValidateImagePayment(int month, int row);
    void ViewValidateImagePayment(const PaymentUser& charge);
    Q_INVOKABLE void ValidateImagePaymentHandled();
    Q_INVOKABLE void RejectImagePaymentHandled();
    ImageViewerController& viewer() { return m_viewer; }
    ListModel& usersValidate() { return m_usersValidate; }
    ListModel& statementValidate() { return m_statementValidate; }
    ListModel& checkoutValidate() { return m_checkoutValidate; }
    ListModel& partialValidation() { return m_partialValidation; }

    // Custom payments of the selected resident's property (PaymentsCustom.cpp).
    QList<PaymentUser> listCustomPayments;
    QList<PaymentUser> listCustomPaymentsAssoc;
    Q_INVOKABLE void ViewCustomPayments();
    Q_INVOKABLE void SaveCustomPaymentHandled();
    Q_INVOKABLE void DeleteCustomPayment(int row);
    void DeleteCustomPayment(
        const NeighborProperty& property, const ProfileUserNeighbor& resident, const PaymentUser& entry);
    void ShowCustomPayments(const QList<PaymentUser>& custom, const QList<PaymentUser>& concepts);
    ListModel& customPayments() { return m_customPayments; }
    DatetimeInput& customDate() { return m_customDate; }

    // Service readings (PaymentsServices.cpp).
    QDate servicePeriodStart;
    QDate servicePeriodEnd;
    PaymentData userPaymentDataServices;
    std::optional<PaymentUser> currentPayUserService;
    Q_INVOKABLE void ViewServices();
    Q_INVOKABLE void ViewUsersServices();
    Q_INVOKABLE void GetUsersServices();
    Q_INVOKABLE void SearchUserServices();
    Q_INVOKABLE void SelectUserServices(int row);
    void SelectUserServices(const VisitCodeVigilant& entry);
    Q_INVOKABLE void ViewPeriodServices();
    Q_INVOKABLE void ViewPeriodServicesFinish();
    Q_INVOKABLE void SetPeriodService();
    Q_INVOKABLE void SetFinishPeriodService();
    void GetAllDetailPaymentsServices();
    void ShowStatementServices(const PaymentData& data);
    const std::vector<StatementMonth>& monthsServices() const { return m_monthsServices; }
    Q_INVOKABLE QObject* chargesServicesOf(int month) const;
    Q_INVOKABLE void SelectPaymentUserService(int month, int row);
    void SelectPaymentUserService(const PaymentUser& charge);
    Q_INVOKABLE void SaveRegisterServiceHandled();
    ListModel& usersServices() { return m_usersServices; }
    ListModel& statementServices() { return m_statementServices; }
    DatetimeInput& serviceEnd() { return m_serviceEnd; }
    // The picture shown for a charge without a meter picture.
    static QImage DefaultServicePicture();

    // Reminders.
    Q_INVOKABLE void ViewReminders();
    Q_INVOKABLE void GetRemminders();
    Q_INVOKABLE void NewReminderHandled();
    Q_INVOKABLE void EditReminderHandled(int row);
    void EditReminderHandled(const PaymentReminder& reminder);
    Q_INVOKABLE void CloseReminderHandled();
    Q_INVOKABLE void SaveReminderHandled();
    void SaveReminder(const PaymentReminder& reminder);
    void FillReminders(const QList<PaymentReminder>& reminders);
    CalendarController& calendar() { return m_calendar; }

    // Paying.
    Q_INVOKABLE void SetUploadPaymentHandled();
    Q_INVOKABLE void ViewUploadPayment();
    Q_INVOKABLE void UploadPaymentHandled();
    Q_INVOKABLE void PayOnline();
    Q_INVOKABLE void ViewPartialUser();
    Q_INVOKABLE void GetPartialPaymentsHandled();
    Q_INVOKABLE void UploadPaymentPartialHandled();
    Q_INVOKABLE void PayOnlinePartial();
    Q_INVOKABLE void ViewHistoryHandled();
    void GetPaymentHistory(int paymentId);
    Q_INVOKABLE void DownloadImage(const QString& address);
    Q_INVOKABLE void DownloadHistoryImage(int row);
    void UploadPayment(const PaymentUser& charge, const QString& status);
    void FillPartial(const QList<PaymentUser>& charges);
    void FillHistory(const QList<PaymentUser>& entries);
    ImageCutter& cutter() { return m_cutter; }
    // The receipt's and the partial receipt's pictures (cropped) and the meter's.
    PhotoPart& receiptPhoto() { return m_receiptPhoto; }
    PhotoPart& partialReceiptPhoto() { return m_partialReceiptPhoto; }
    PhotoPart& meterPhoto() { return m_meterPhoto; }

    ListModel& statement() { return m_statement; }
    ListModel& checkout() { return m_checkout; }
    ListModel& checkoutUpload() { return m_checkoutUpload; }
    ListModel& partial() { return m_partial; }
    ListModel& history() { return m_history; }
    ListModel& reminders() { return m_reminders; }

signals:
    void checkoutChanged();

private:
    friend struct DemoAccess<PaymentsController>;

    PaymentData CurrentPaymentData;
    // The resident selected by the staff, shared by the validation, the custom payments and the
    // service readings.
    std::optional<ProfileUserNeighbor> currentUserSelected;
    std::optional<NeighborProperty> currentProperty;
    QList<std::shared_ptr<PaymentUser>> listPaymentCheckoutValidate;
    bool proccessingValidateCheckout = false;

    void ShowPeriodLabels();
    // The statement an answer carries, empty when it has none; nothing when it was refused (the
    // refusal shows under `title`) or does not fit (logged): the statement on screen stays.
    std::optional<PaymentData> StatementIn(const RequestResult& result, const QString& title);
    // The months of a statement, each with its charges and a table of its own; the old tables go.
    void RebuildMonths(std::vector<StatementMonth>& months, const PaymentData& data);
    void FillMonth(StatementMonth& month, ViewState& item);
    void FillCharge(ViewState& item, const PaymentUser& charge);
    void FillSummary(double pendingAmount, int pendingPays);
    void FillEarlierDebt(const PaymentData& data);
    static QColor MonthColor(const StatementMonth& month);
    static QString MonthStatusText(const StatementMonth& month);
    void ShowDetail();
    void ClearDetail();
    // A charge's amounts, reading, period, concept and picture in the detail or the service form.
    void FillChargeFields(ViewState& form, const PaymentUser& charge);
    void ClearChargeFields(ViewState& form);
    void AddToCheckout(const std::shared_ptr<PaymentUser>& charge);
    void RemoveFromCheckout(const std::shared_ptr<PaymentUser>& charge);
    void SyncMonthToggle(StatementMonth& month, ViewState& monthItem);
    void EmptyCheckout();
    void SelectCurrentPayUser();

    void ShowRemindersAnswer(const RequestResult& result);
    // The cut receipt into `slot`, the cropper closed.
    void TakeReceipt(const QString& slot, const QImage& cut);
    void SendReceipt(const QList<PaymentUser>& charges, const QString& method, const QImage& picture);
    bool OpenWebPayment(const QList<const PaymentUser*>& charges);
    void AfterPayment();
    // Asks which charges the amount typed in `amountField` settles for the resident's property;
    // they go to `charges` and are drawn in `table`.
    void RequestPartialPayments(const QString& amountField, int residentId, int residentPropertyId,
        QList<PaymentUser>& charges, ListModel& table);
    // The charges a partial answer carries, empty when it has none; nothing when refused or unreadable.
    std::optional<QList<PaymentUser>> PartialChargesIn(const RequestResult& result);
    void FillPartialTable(ListModel& table, const QList<PaymentUser>& charges);
    void ShowHistoryAnswer(const RequestResult& result);

    QObject* statementObject() { return &m_statement; }
    QObject* statementRowsObject() { return &m_statementRows; }
    QObject* checkoutObject() { return &m_checkout; }
    QObject* checkoutUploadObject() { return &m_checkoutUpload; }
    QObject* partialObject() { return &m_partial; }
    QObject* historyObject() { return &m_history; }
    QObject* remindersObject() { return &m_reminders; }
    QObject* calendarObject() { return &m_calendar; }
    QObject* cutterObject() { return &m_cutter; }
    QObject* usersValidateObject() { return &m_usersValidate; }
    QObject* statementValidateObject() { return &m_statementValidate; }
    QObject* checkoutValidateObject() { return &m_checkoutValidate; }
    QObject* partialValidationObject() { return &m_partialValidation; }
    QObject* viewerObject() { return &m_viewer; }
    QObject* receiptPhotoObject() { return &m_receiptPhoto; }
    QObject* partialReceiptPhotoObject() { return &m_partialReceiptPhoto; }
    QObject* meterPhotoObject() { return &m_meterPhoto; }
    QObject* customPaymentsObject() { return &m_customPayments; }
    QObject* customDateObject() { return &m_customDate; }
    QObject* usersServicesObject() { return &m_usersServices; }
    QObject* statementServicesObject() { return &m_statementServices; }
    QObject* serviceEndObject() { return &m_serviceEnd; }
    void ShowServiceForm();
    void SendCustomPayments(const QString& endpoint, const Form& form, const QString& done);

    // Validation.
    void GetUsersVigilant(ListModel& table, bool services);
    void ShowUsers(ListModel& table, const QList<VisitCodeVigilant>& entries, bool services);
    // Shows in `table` the residents whose entry matches what `searchField` holds.
    void SearchResidents(const QString& searchField, ListModel& table, bool services);
    // The resident the validation, the custom payments and the service readings act on; the
    // validation view shows its name.
    void SelectResident(const VisitCodeVigilant& entry);
    void GetAllDetailPaymentsValidate();
    void FillChargeValidate(ViewState& item, const PaymentUser& charge);
    void ShowSummaryValidate(const PaymentData& data);
    std::optional<QDate> ReadDateInputs(const QString& year, const QString& month, const QString& day) const;
    void FillDateInputs(const QString& year, const QString& month, const QString& day);
    // Whether a resident is selected, the three inputs hold a date and charges are chosen (the
    // first that fails shows); the date goes to validationDate.
    bool ReadyToValidate(bool chargesChosen, const QString& year, const QString& month, const QString& day);
    // The confirmation panel for the selected resident and home, with the amount and the
    // registration its button runs.
    void ShowConfirmation(const QString& registration, const QString& amount);
    bool ReadyToRegisterPartial();
    // Whether the confirmation panel shows, asking for a partial registration.
    bool confirmingPartial();
    void ClearPartialValidation();
    // Registers the charges; `done` runs after a success.
    void UpdateValidatedPayment(const QList<PaymentUser>& charges, const QString& note, const QString& method,
        const std::function<void()>& done = {});
    void UpdateStatusPaymentValidation(const QString& status);
    // The row of the validation checkout that shows the charge; -1 when none does.
    int checkoutValidateRow(const std::shared_ptr<PaymentUser>& charge) const;
    // Whether the validation checkout's rows show exactly these charges, in this order.
    bool checkoutValidateShows(const QList<std::shared_ptr<PaymentUser>>& charges) const;

    ListModel m_statement;
    std::vector<StatementMonth> m_months;
    GroupedListModel m_statementRows;
    ListModel m_checkout;
    ListModel m_checkoutUpload;
    double m_checkoutTotal = 0;
    double m_checkoutDiscount = 0;
    int m_oldestOwedYear = 0;
    ListModel m_partial;
    ListModel m_history;
    ListModel m_reminders;
    CalendarController m_calendar;
    ImageCutter m_cutter;
    CutterPanel m_cutterPanel;
    PhotoPart m_receiptPhoto;
    PhotoPart m_partialReceiptPhoto;
    PhotoPart m_meterPhoto;

    ListModel m_usersValidate;
    ListModel m_statementValidate;
    std::vector<StatementMonth> m_monthsValidate;
    ListModel m_checkoutValidate;
    ListModel m_partialValidation;
    double m_checkoutValidateTotal = 0;
    // The charge the single-charge form shows.
    int m_singlePaymentId = 0;
    ImageViewerController m_viewer;
    ListModel m_customPayments;
    DatetimeInput m_customDate;
    ListModel m_usersServices;
    ListModel m_statementServices;
    std::vector<StatementMonth> m_monthsServices;
    DatetimeInput m_serviceEnd;
    // The resident and property the custom-payment list was drawn for: its delete buttons act on them.
    std::optional<std::pair<ProfileUserNeighbor, NeighborProperty>> m_customDrawnFor;
};

} // namespace velmora
