#pragma once

#include "images/PhotoPart.h"
#include "net/Outbox.h"
#include "qr/QRProController.h"
#include "records/AccessRecords.h"
#include "ui/DemoAccess.h"
#include "ui/ListModel.h"
#include "ui/ScreenController.h"

#include "ui/Tone.h"
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

namespace velmora {

struct RequestResult;
class ScannerController;

// What the gate says about one code, as the verdict band shows it.
struct GateVerdict {
    bool allowed = false;
    QString text; // the reason of a refusal ("ACCESO PERMITIDO" when allowed)
    QString code; // the code as read
    QString house; // who invited the visitor and where
    QString validity; // the kind and the validity window, or what else the guard should know
    bool retry = false; // the code could not be checked and may be sent again

    static GateVerdict Allowed(const QString& code, const QString& house, const QString& validity)
    {
        return { true, QString(), code, house, validity, false };
    }
    static GateVerdict Refused(const QString& reason, const QString& code, const QString& detail = QString())
    {
        return { false, reason, code, QString(), detail, false };
    }
};

// The access-control screen. A resident creates visitor codes (with a guest list or an
// authorized person with photos), shares them with their QR, keeps the list of codes, says
// whether the home takes visits and announces deliveries. A guard station (the property's
// roles hold "Vigilancia") gets the guard's sections of the same screen.
class AccessControlController : public ScreenController {
    Q_OBJECT
    Q_PROPERTY(QObject* codes READ codesObject CONSTANT)
    Q_PROPERTY(QObject* guests READ guestsObject CONSTANT)
    Q_PROPERTY(QObject* permPhoto1 READ permPhoto1Object CONSTANT)
    Q_PROPERTY(QObject* permPhoto2 READ permPhoto2Object CONSTANT)
    Q_PROPERTY(QObject* permPhoto3 READ permPhoto3Object CONSTANT)
    Q_PROPERTY(QObject* idPhoto READ idPhotoObject CONSTANT)
    Q_PROPERTY(QObject* platesPhoto READ platesPhotoObject CONSTANT)
    Q_PROPERTY(QObject* idNewVisitPhoto READ idNewVisitPhotoObject CONSTANT)
    Q_PROPERTY(QObject* platesNewVisitPhoto READ platesNewVisitPhotoObject CONSTANT)
    Q_PROPERTY(QObject* idAdvicePhoto READ idAdvicePhotoObject CONSTANT)
    Q_PROPERTY(QObject* platesAdvicePhoto READ platesAdvicePhotoObject CONSTANT)
    Q_PROPERTY(QObject* validationGuests READ validationGuestsObject CONSTANT)
    Q_PROPERTY(QObject* scanner READ scannerObject CONSTANT)
    Q_PROPERTY(QObject* history READ historyObject CONSTANT)
    Q_PROPERTY(QObject* users READ usersObject CONSTANT)
    Q_PROPERTY(QObject* advices READ advicesObject CONSTANT)
    Q_PROPERTY(QObject* outbox READ outboxObject CONSTANT)

public:
    explicit AccessControlController(QObject* parent = nullptr);

    // Shown in the permanent-type picker; only "Servicio" has a rule of its own.
    static QStringList PermanentTypes();

    QString TypeAccess;
    QString currentCode;
    QString currentDescription;
    QList<AuthorizedPersonAccess> listAuthorizedPersonAccess;
    // The QR the screen waits for: 0 the new code's, 1 a listed code for the share sheet,
    // 2 a listed code for WhatsApp.
    int typeEncodeQR = 0;
    QString codeShare;
    QString descriptionShare;
    QString typeCodeShare;

    bool enableUpdateStatus = false;
    QString currentAdviceDelivery;
    QColor colorActive = Tone::success;
    QColor colorDiabled = Tone::muted;

    void Start() override;
    bool IsGuardStation() const;

    // Creating and sharing a code.
    Q_INVOKABLE void SelectAccess();
    Q_INVOKABLE void GetAccessCodeHandled();
    Q_INVOKABLE void ListAuthorizedPersonHandled();
    Q_INVOKABLE void CompleteListAuthorizedPersonHandled();
    Q_INVOKABLE void ShareCodeHandled();
    Q_INVOKABLE void ShareCodeWhatsappHandled();
    Q_INVOKABLE void ShareScreenShotCode();
    void ShareCode(
        const QString& type, const QString& code, const QImage& picture, bool whatsapp, const QString& description);
    // The message sent to a visitor for a code of that kind.
    QString ShareText(const QString& type, const QString& code, const QString& description) const;
    // The answer of a new code: the code shown with its QR.
    void ShowNewCode(const QString& code, const QString& description);

    // The code list, home availability and delivery notices.
    Q_INVOKABLE void MyCodes();
    Q_INVOKABLE void SearchCodeUser();
    Q_INVOKABLE void ShareCodeExist(const QString& type, const QString& code, const QString& description);
    Q_INVOKABLE void ShareCodeExistWhatsapp(const QString& type, const QString& code, const QString& description);
    Q_INVOKABLE void DeleteCodeHandled(int id);
    Q_INVOKABLE void ActiveCodeHandled(int id);
    Q_INVOKABLE void UpdateStatusVisit();
    Q_INVOKABLE void SelectAdvice();
    Q_INVOKABLE void SaveAdviceDeliveryHandled();
    // A row of the code list hands its record to the operation of one of its buttons.
    Q_INVOKABLE void CodeButton(int row, const QString& button);
    // Fills the list from codes, as every answer of the list does.
    void FillCodes(const QList<VisitCodeVigilant>& codes);

    // The guard station: validating a code, the validated-code panel, recording the entry.
    VisitCodeVigilant currentCodeVigilant;
    std::optional<AuthorizedPersonAccess> currentAuthorizedPerson;
    bool EnterScan = true; // the camera scan's direction: true validates, false records an exit

    Q_INVOKABLE void CodeEnteredHandled();
    Q_INVOKABLE void ValidateAccessCodeHandled();
    void ValidateAccessCode(const QString& code);
    void SetValidatedCode(const VisitCodeVigilant& code);
    // A resident's profile code read at the gate: the resident and the home (JSON of NeighborInAsociation).
    // Returns false when the payload holds nobody to show.
    bool ShowNeighborProfile(const QString& payload);
    Q_INVOKABLE void Scan();
    Q_INVOKABLE void StopScan();
    Q_INVOKABLE void TurnLight();
    Q_INVOKABLE void OnCodeFound(const QString& text);
    // One frame of the camera scan: the preview and, now and then, a decoding pass.
    Q_INVOKABLE void ScanFrame();
    Q_INVOKABLE void ViewAuthorizedPersonListValidation();
    // A guest row's toggle changed.
    Q_INVOKABLE void SelectAuthPersonValidation(int row);
    Q_INVOKABLE void SaveReportCodeHandled();
    Q_INVOKABLE void CloseValidated();
    Q_INVOKABLE void ViewHelpScanner();
    Q_INVOKABLE void CheckStatusScanner();
    // The verdict band: a tap hides it; "Reintentar" sends the code it shows again.
    Q_INVOKABLE void DismissVerdict();
    Q_INVOKABLE void RetryValidation();
    // The reason in words of a refusal's Message, and the alert shown with it (may be empty).
    static QString RefusalVerdictText(const QString& message);
    static QString RefusalAlertText(const QString& message);
    static GateVerdict RefusalVerdict(const QString& code, const QString& message);
    // Shows the band, with its sound; the band of an allowed code says who and until when.
    void ShowVerdict(const GateVerdict& verdict);
    void ShowAllowedCode(const VisitCodeVigilant& code);

    // The guard's history of codes and the visitors' exits.
    Q_INVOKABLE void HistoryVigilantCodes();
    Q_INVOKABLE void SearchCode();
    Q_INVOKABLE void GetOutCodeHandled(int id);
    Q_INVOKABLE void ScanExitCode();
    Q_INVOKABLE void CancelScanExitCode();
    // A history row's exit button.
    Q_INVOKABLE void HistoryButton(int row);
    void GetVigilantCode(const QString& code);
    void FillHistory(const QList<VisitCodeVigilant>& codes);

    // A visit without code, registered for the resident visited; the residents' delivery notices.
    Q_INVOKABLE void viewAccessWCode();
    Q_INVOKABLE void GetUsers();
    Q_INVOKABLE void SearchUser();
    Q_INVOKABLE void SelectUser(int row);
    Q_INVOKABLE void SelectAccessVisit();
    Q_INVOKABLE void SaveNewVisitHandled();
    Q_INVOKABLE void viewAdvicesAccess();
    Q_INVOKABLE void GetAdvicesAccess();
    Q_INVOKABLE void SearchAdvice();
    Q_INVOKABLE void SelectAdviceAccess(int row);
    Q_INVOKABLE void SaveReportAdviceAccessHandled();
    // The "Name" label of a resident's row: the escaped name and its coloured remarks.
    static QString ResidentRowName(const VisitCodeVigilant& entry);
    void FillUsers(const QList<VisitCodeVigilant>& users);
    void FillAdvices(const QList<VisitCodeVigilant>& advices);

    // The guard's writes kept in the outbox, shown above the history: a row's buttons
    // "btnResend" and "btnDiscard" act on an unconfirmed or refused write.
    Q_INVOKABLE void OutboxButton(int row, const QString& button);
    ListModel& outboxRows() { return m_outboxRows; }
    Outbox* outbox() { return m_outbox; }

    ListModel& codes() { return m_codes; }
    ListModel& users() { return m_users; }
    ListModel& advices() { return m_advices; }
    ListModel& history() { return m_history; }
    ListModel& validationGuests() { return m_validationGuests; }
    ScannerController& scanner() { return *m_scanner; }
    ListModel& guests() { return m_guests; }
    QRProController& qrProController() { return m_qr; }
    // The camera slots: a permanent code's three photos, the identity and plates of a validated
    // code, of a new visit and of a notice.
    PhotoPart& permPhoto1() { return m_permPhoto1; }
    PhotoPart& permPhoto2() { return m_permPhoto2; }
    PhotoPart& permPhoto3() { return m_permPhoto3; }
    PhotoPart& idPhoto() { return m_idPhoto; }
    PhotoPart& platesPhoto() { return m_platesPhoto; }
    PhotoPart& idNewVisitPhoto() { return m_idNewVisitPhoto; }
    PhotoPart& platesNewVisitPhoto() { return m_platesNewVisitPhoto; }
    PhotoPart& idAdvicePhoto() { return m_idAdvicePhoto; }
    PhotoPart& platesAdvicePhoto() { return m_platesAdvicePhoto; }

private:
    QList<Section> sectionTable();
    friend struct DemoAccess<AccessControlController>;

    QList<VisitCodeVigilant> codesUser;
    // iOS shares through the share panel; the tests may switch it.
#ifdef Q_OS_IOS
    bool isIos = true;
#else
    bool isIos = false;
#endif
    QList<VisitCodeVigilant> ListHistoryVigilantCodes;
    // The residents a visit without code is registered for, and their delivery notices.
    QList<VisitCodeVigilant> listUsers;
    QList<VisitCodeVigilant> ListAdvicesCodes;
    // The resident picked for a visit without code, and the delivery notice picked.
    std::optional<VisitCodeVigilant> currentUser;
    std::optional<VisitCodeVigilant> currentAdvice;

    void OpenResident();
    // The last valid day back to today: when the screen opens and once a code was created,
    // never on a return from the lists, so a day the resident picked is kept meanwhile.
    void SetValidityToToday();
    void OpenGuardStation();
    void GetAccessCode(const QString& validity, int numCodes, const QString& permanentType);
    void ShowCodeAnswer(const QString& description, const RequestResult& result);
    void OnQREncoded(const QImage& picture);
    void ShareExisting(int mode, const QString& type, const QString& code, const QString& description);
    void GetCodesUser();
    void ShowCodes(const RequestResult& result);
    void ReloadAfter(const QString& done, const RequestResult& result);
    void ShowNetworkError(const RequestResult& result);
    void SetGuestRows(const QStringList& names);
    QString GuestCountText();

    QObject* codesObject()
    {
        return &m_codes;
    }
    QObject* guestsObject()
    {
        return &m_guests;
    }
    QObject* permPhoto1Object()
    {
        return &m_permPhoto1;
    }
    QObject* permPhoto2Object()
    {
        return &m_permPhoto2;
    }
    QObject* permPhoto3Object()
    {
        return &m_permPhoto3;
    }
    QObject* idPhotoObject()
    {
        return &m_idPhoto;
    }
    QObject* platesPhotoObject()
    {
        return &m_platesPhoto;
    }
    QObject* idNewVisitPhotoObject()
    {
        return &m_idNewVisitPhoto;
    }
    QObject* platesNewVisitPhotoObject()
    {
        return &m_platesNewVisitPhoto;
    }
    QObject* idAdvicePhotoObject()
    {
        return &m_idAdvicePhoto;
    }
    QObject* platesAdvicePhotoObject()
    {
        return &m_platesAdvicePhoto;
    }
    QObject* validationGuestsObject()
    {
        return &m_validationGuests;
    }
    QObject* scannerObject();
    QObject* historyObject()
    {
        return &m_history;
    }
    QObject* usersObject()
    {
        return &m_users;
    }
    QObject* advicesObject()
    {
        return &m_advices;
    }
    void ShowHistoryAnswer(const RequestResult& result, bool store);

    // One write of the guard: where it goes, what the guard reads about it while it waits, the
    // title of a refusal and of the notice that it was kept.
    struct GuardWrite {
        QString endpoint;
        Form form;
        QString label;
        QString refusalTitle;
        QString title;
    };
    // Sends it through the outbox; `accepted` runs when the server took it or it was kept.
    void SendGuardWrite(const GuardWrite& write, std::function<void()> accepted);
    void OpenOutbox();
    void FillOutbox();
    QObject* outboxObject()
    {
        return &m_outboxRows;
    }

    void ShowValidationAnswer(const QString& sent, const RequestResult& result);
    // No usable answer: the code stays in the input and the band offers to try again.
    void ShowUncheckedCode(const QString& code, const RequestResult& result);
    void ShowMainButtons(bool shown);

    ListModel m_codes;
    ListModel m_guests;
    QRProController m_qr;
    ListModel m_validationGuests;
    ScannerController* m_scanner = nullptr;
    QString m_verdictCode;
    ListModel m_history;
    ListModel m_users;
    ListModel m_advices;
    ListModel m_outboxRows;
    Outbox* m_outbox = nullptr;
    int m_outboxUser = 0;
    PhotoPart m_permPhoto1 { this, QStringLiteral("imgPerm1") };
    PhotoPart m_permPhoto2 { this, QStringLiteral("imgPerm2") };
    PhotoPart m_permPhoto3 { this, QStringLiteral("imgPerm3") };
    PhotoPart m_idPhoto { this, QStringLiteral("imgIdPhoto") };
    PhotoPart m_platesPhoto { this, QStringLiteral("imgPlatesPhoto") };
    PhotoPart m_idNewVisitPhoto { this, QStringLiteral("imgIdNewVisit") };
    PhotoPart m_platesNewVisitPhoto { this, QStringLiteral("imgPlatesNewVisit") };
    PhotoPart m_idAdvicePhoto { this, QStringLiteral("imgIdAdvice") };
    PhotoPart m_platesAdvicePhoto { this, QStringLiteral("imgPlatesAdvice") };
};

} // namespace velmora
