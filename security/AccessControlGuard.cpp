// The guard station's code validation: the typed, scanned or camera-read code, the server's
// answer (a visitor code, a resident's profile code or a refusal), the validated-code panel
// with its guest list, and the recording of the entry.

#include "security/AccessControlController.h"

#include "net/Completion.h"
#include "records/AccessValues.h"
#include "security/ScannerController.h"
#include "security/records/CodeDisplay.h"
#include "state/AppDataConfig.h"
#include "state/Logging.h"
#include "ui/UtilsCommon.h"

namespace velmora {

namespace {

// Turns a typed, scanned or camera-read code into a verdict and, when the visitor may go in, into
// a recorded entry. ValidateAccessCode posts the code, and ShowValidationAnswer sorts the reply
// into a refusal, a resident, a visitor already inside or a visitor to let in. The last case fills
// currentCodeVigilant through SetValidatedCode; SaveReportCodeHandled later reads that record and
// currentAuthorizedPerson, so the panel has to be filled before an entry is saved. The camera
// functions share m_qr, and EnterScan decides whether a decoded text is validated or looked up in
// the history.
const QString kCodeTitle = QStringLiteral("Código de acceso");
// Tested for typed text only; ValidateAccessCodeHandled and OnCodeFound accept a code of another
// length.
constexpr int kTypedCodeLength = 6;
constexpr int kTrackingShown = 100;
// Lower than kTrackingShown so that the shortened text still fits: 100 characters are shown whole,
// while 101 become 95 plus three dots, 98 in all.
constexpr int kTrackingCut = 95;

int guardId()
{
    return AppDataConfig::Instance()->UserId();
}
// SetValidatedCode offers the guest list by this test and SaveReportCodeHandled demands a pick by
// it. A type must pass in both or in neither, or the guard would be asked for a guest with no list
// to pick from.
bool hasGuests(const QString& type)
{
    return type == AccessType::Party || type == AccessType::Works;
}

} // namespace

QObject* AccessControlController::scannerObject()
{
    return m_scanner;
}

// The scanner pointer may be null, so the test sits here and the callers need none.
void AccessControlController::CheckStatusScanner()
{
    if (m_scanner)
        m_scanner->CheckStatusScanner();
}

void AccessControlController::ShowMainButtons(bool shown)
{
    for (const char* button : { "btnWithoutCode", "btnScan", "btnHistory", "btnAdvices" })
        ui(QString::fromLatin1(button)).setShown(shown);
}

void AccessControlController::CodeEnteredHandled()
{
    if (ui(QStringLiteral("txtCodeValidate")).text().size() != kTypedCodeLength)
        return;
    ValidateAccessCodeHandled();
    // Cleared only after the call above has read the text; the other way round it would find an
    // empty field and send nothing. An empty field also lets ShowUncheckedCode put the code back
    // when no usable answer comes.
    ui(QStringLiteral("txtCodeValidate")).setText(QString());
}

void AccessControlController::ValidateAccessCodeHandled()
{
    const QString code = ui(QStringLiteral("txtCodeValidate")).text();
    if (code.isEmpty())
        return;
    ui(QStringLiteral("pnlInvalidCode")).hide();
    Widget& validated = ui(QStringLiteral("pnlValidCode"));
    if (validated.shown()) {
        // Closing the open code brings the main buttons back, whatever the answer turns out to be.
        validated.hide();
        ShowMainButtons(true);
    }
    ValidateAccessCode(code);
}

// Typed, scanned and retried codes all come through here. The callback holds its own copy of the
// code, because the input field may be empty or hold something newer by the time the answer
// arrives.
void AccessControlController::ValidateAccessCode(const QString& code)
{
    ShowLoader(QString());
    // A missing scanner is reported to the server as a disabled one.
    const bool scanner = m_scanner && m_scanner->EnabledScanner;
    Form form;
    form.AddField(QStringLiteral("idUser"), guardId());
    form.AddField(QStringLiteral("PropertyId"), AppDataConfig::Instance()->PropertyId());
    form.AddField(QStringLiteral("AccessCode"), code);
    form.AddField(QStringLiteral("Scanner"), scanner ? QStringLiteral("Enabled") : QStringLiteral("Disabled"));
    ui(QStringLiteral("pnlVerdict")).hide(); // the next code's verdict replaces the last one
    ServerConnect::Instance()->Post(QStringLiteral("ValidateAccessCode"), form, this,
        [this, code](const RequestResult& result) { ShowValidationAnswer(code, result); });
}

// Each test relies on the one before it: transport, envelope, success flag, payload, record. An
// answer that leaves the code undecided goes to ShowUncheckedCode, which offers a retry, and is
// not presented as a refusal of the code.
void AccessControlController::ShowValidationAnswer(const QString& sent, const RequestResult& result)
{
    HideLoader();
    qCInfo(lcHttp).noquote() << result.status;
    if (!result.ok()) {
        logTransportFailure(result);
        ShowUncheckedCode(sent, result);
        return;
    }
    if (m_outbox) // the server answers again: what was kept goes now rather than at the next try
        m_outbox->Flush();
    const auto envelope = ResponseAPI::Parse(result.body);
    if (!envelope) {
        ShowUncheckedCode(sent, result);
        return;
    }
    if (!envelope->IsSuccess()) {
        ShowMainButtons(true);
        ShowVerdict(RefusalVerdict(sent, envelope->Message));
        // Other refusal types stop at the verdict band. Only this one, matched letter for letter,
        // goes on to hide the validated code and open the invalid-code panel or an alert.
        if (envelope->Type != QLatin1String("Warnning"))
            return;
        ui(QStringLiteral("pnlValidCode")).hide();
        if (envelope->Message == QLatin1String("NoValid")) {
            ui(QStringLiteral("pnlInvalidCode")).show();
            return;
        }
        // Empty for "NotYetValid" and for a message outside the refusal table; the band alone then
        // gives the reason.
        const QString text = RefusalAlertText(envelope->Message);
        if (!text.isEmpty())
            ShowAlert(kCodeTitle, text, 1);
        return;
    }
    // Success without a first entry says nothing about who is at the gate, so it counts as
    // unchecked.
    const auto payload = envelope->EntryAt(0);
    if (!payload) {
        ShowUncheckedCode(sent, result);
        return;
    }
    if (envelope->Message == QLatin1String("IsNeighbor")) {
        if (!ShowNeighborProfile(*payload)) {
            ShowUncheckedCode(sent, result);
            return;
        }
        // The verdict reads its name, address and status back from the labels ShowNeighborProfile
        // has just filled, so it can only be built after that call has returned true.
        ViewState& profile = panel(QStringLiteral("pnlAccessCodeProfile"));
        ShowVerdict(GateVerdict::Allowed(sent,
            profile(QStringLiteral("Name")).text() + QStringLiteral(" · ") + profile(QStringLiteral("Address")).text(),
            QStringLiteral("Residente · ") + profile(QStringLiteral("FinancialStatus")).text()));
        return;
    }
    const auto code = decodePayload<VisitCodeVigilant>(*payload, QStringLiteral("code"));
    // Either half is enough to go on: Id 0 with a filled Code passes, and so does Id 12 with an
    // empty Code.
    if (!code || (code->Id == 0 && code->Code.isEmpty())) { // a record of nulls is no code
        ShowUncheckedCode(sent, result);
        return;
    }
    // All three conditions are needed. With no scanner, or a disabled one, a code in this status
    // goes on to the entry panel below.
    if (m_scanner && m_scanner->EnabledScanner && code->StatusVigilant == GateStatus::Validated) {
        // The visitor is inside: the history, ready to record the exit.
        // The code is looked up at once, so that its row with the exit button is there even
        // when the history was never loaded.
        GateVerdict inside = GateVerdict::Refused(RefusalVerdictText(QStringLiteral("AlreadyValidated")), code->Code,
            QStringLiteral("El visitante está dentro: registra su salida"));
        inside.house = codeResidentText(*code);
        ShowVerdict(inside);
        SetPanel(QStringLiteral("HistoryVigilantCodes"));
        // SearchCode takes its text from this field, so it must be set first. A code of six
        // characters is then asked of the server; another length only filters the list already
        // loaded.
        panel(QStringLiteral("pnlHistory"))(QStringLiteral("txtSearchCode")).setText(code->Code);
        SearchCode();
        return;
    }
    // The buttons stay hidden while the code is open; CloseValidated, a saved entry or the next
    // validation brings them back.
    ShowMainButtons(false);
    SetValidatedCode(*code);
    ShowAllowedCode(*code);
}

void AccessControlController::SetValidatedCode(const VisitCodeVigilant& code)
{
    ui(QStringLiteral("pnlInvalidCode")).hide();
    // Kept whole because saving the entry needs its Id, its Type and the texts for the outbox
    // label, long after the answer is gone.
    currentCodeVigilant = code;
    ViewState& shown = panel(QStringLiteral("pnlValidCode"));
    const NeighborProperty& property = code.ResidentProperty();
    const ProfileUserNeighbor& resident = code.Resident();
    // The arg overload with several strings replaces them all in one pass, so a "%3" inside a
    // street name stays plain text. Number 12 ends the line as "#12".
    shown(QStringLiteral("VisitType"))
        .setText(QStringLiteral("%1 en %2 #%3").arg(code.Type, property.Street, QString::number(property.NumExt)));
    shown(QStringLiteral("UserName")).setText(resident.Name + QLatin1Char(' ') + resident.LastName);
    shown(QStringLiteral("Description")).setText(code.Description);
    shown(QStringLiteral("Code")).setText(code.Code);
    const QString tracking = codeTrackingText(code);
    shown(QStringLiteral("Tracking"))
        .setText(tracking.size() > kTrackingShown ? tracking.left(kTrackingCut) + QStringLiteral("...") : tracking);
    // QString::replace changes the string itself, hence the copy. "a|b" becomes two lines in the
    // full view.
    QString full = tracking;
    shown(QStringLiteral("TrackingMoreInfo")).setText(full.replace(QLatin1Char('|'), QLatin1Char('\n')));

    Widget& permanentInfo = shown(QStringLiteral("PermanentInfo"));
    const bool permanent = code.Type == AccessType::Permanent;
    const std::pair<const char*, QString> pictures[] = { { "ImgPermanent", code.ImageAccess },
        { "ImgPermanent2", code.ImageAccess2 }, { "ImgPermanent3", code.ImageAccess3 } };
    for (const auto& [name, address] : pictures) {
        Widget& picture = shown(QString::fromLatin1(name));
        // Emptied for every type and before any download starts, so that a picture of the previous
        // code is not left beside this one while loading or when there is no address.
        picture.setPicture(QImage());
        if (permanent && !address.isEmpty())
            UtilsCommon::Instance()->GetTextureWWW(address, &picture);
    }
    if (permanent) {
        permanentInfo.show();
        permanentInfo.setAlpha(1);
        permanentInfo.setText(QStringLiteral("%1 %2").arg(code.Subtype, code.AuthorizePerson));
    } else {
        permanentInfo.setAlpha(0);
        permanentInfo.hide();
    }
    shown(QStringLiteral("Imglate")).setShown(!permanent);
    shown(QStringLiteral("ImgId")).setShown(!permanent);

    // A guest picked for an earlier code never goes out with this one.
    currentAuthorizedPerson.reset();
    Widget& guestButton = shown(QStringLiteral("btnAuthorizedPerson"));
    guestButton.hide();
    if (hasGuests(code.Type)) {
        guestButton.show();
        m_validationGuests.clear();
        for (const AuthorizedPersonAccess& guest : code.ListAuthorizePerson) {
            // The record travels with its row, and SelectAuthPersonValidation gets it back by row
            // index.
            ViewState& row = m_validationGuests.append(guest);
            const bool validated = guest.Status == GuestStatus::Validated;
            // A guest who has already been validated is locked here. The selection itself looks
            // only at the toggle, not at the guest's status.
            row(QStringLiteral("tglGuest")).setEnabled(!validated);
            row(QStringLiteral("Indicator")).setEnabled(!validated);
            row(QStringLiteral("txtName")).setEnabled(!validated);
            row(QStringLiteral("lblStatus"))
                .setText(validated ? QStringLiteral("Validado") : QStringLiteral("No validado"));
            row(QStringLiteral("lblName")).setText(guest.NameAuthorized);
            row(QStringLiteral("txtName")).setText(guest.NameAuthorized);
        }
    }
    ui(QStringLiteral("pnlValidCode")).show();
    CheckStatusScanner();
}

// Returns false without touching the panel when the payload cannot be decoded or holds neither
// person nor property; the caller then reports the code as unchecked.
bool AccessControlController::ShowNeighborProfile(const QString& payload)
{
    const auto neighbor = decodePayload<NeighborInAsociation>(payload, QStringLiteral("neighbor"));
    if (!neighbor || (!neighbor->Neighbor && !neighbor->Property)) // nobody to show
        return false;
    // One half may be missing. Defaults stand in for it, so a property without a resident still
    // shows its address, with the name left blank.
    const ProfileUserNeighbor resident = neighbor->Neighbor.value_or(ProfileUserNeighbor {});
    const NeighborProperty property = neighbor->Property.value_or(NeighborProperty {});
    ViewState& profile = panel(QStringLiteral("pnlAccessCodeProfile"));
    profile(QStringLiteral("Name")).setText(QStringLiteral("%1 %2").arg(resident.Name, resident.LastName));
    profile(QStringLiteral("Address"))
        .setText(QStringLiteral("%1 No. %2 int. %3")
                     .arg(property.Street, QString::number(property.NumExt), QString::number(property.NumInt)));
    const bool debtor = property.IsDebtor();
    profile(QStringLiteral("FinancialStatus"))
        .setText(debtor ? QStringLiteral("Vecino moroso") : QStringLiteral("Vecino cumplido"));
    profile(QStringLiteral("ImgStatus")).setColor(debtor ? colorDiabled : colorActive);
    SetPanel(QStringLiteral("AccessCodeProfile"));
    return true;
}

void AccessControlController::ViewAuthorizedPersonListValidation()
{
    SetPanel(QStringLiteral("ValidationListAuthorizedPerson"));
}

void AccessControlController::SelectAuthPersonValidation(int row)
{
    const AuthorizedPersonAccess* guest = m_validationGuests.record<AuthorizedPersonAccess>(row);
    if (!guest)
        return;
    ViewState& item = m_validationGuests.item(row);
    // The toggle may have been switched off, and only a ticked row counts as a pick.
    if (!item(QStringLiteral("tglGuest")).checked())
        return;
    // A copy takes the name as edited in the row, leaving the listed record with the name the
    // server gave.
    AuthorizedPersonAccess picked = *guest;
    picked.NameAuthorized = item(QStringLiteral("txtName")).text();
    currentAuthorizedPerson = picked;
    SetPanel(QStringLiteral("VigilantValidCode"));
}

void AccessControlController::SaveReportCodeHandled()
{
    const QString plates = ui(QStringLiteral("txtPlates")).text();
    if (plates.isEmpty()) {
        ShowAlert(kCodeTitle, QStringLiteral("Debes escribir un identificador de entrada"), 1);
        return;
    }
    // SetValidatedCode resets the pick, so a guest found here was chosen since this code was
    // opened.
    if (hasGuests(currentCodeVigilant.Type) && !currentAuthorizedPerson) {
        ShowAlert(kCodeTitle, QStringLiteral("Debes selecionar a una persona autorizada"), 1);
        return;
    }
    Form form;
    form.AddField(QStringLiteral("idUser"), guardId());
    form.AddField(QStringLiteral("CodeId"), currentCodeVigilant.Id);
    form.AddField(QStringLiteral("PlatesCar"), plates);
    if (currentAuthorizedPerson)
        form.AddField(
            QStringLiteral("SelectedAuthorizedPerson"), QString::fromUtf8(json::toJson(*currentAuthorizedPerson)));
    // Both photos are optional; a part is added only when its widget holds a picture.
    const Widget& id = ui(QStringLiteral("imgIdPhoto"));
    if (id.hasPicture())
        form.AddPicture(QStringLiteral("Id"), id.picture(), QStringLiteral("id.png"));
    const Widget& platesPhoto = ui(QStringLiteral("imgPlatesPhoto"));
    if (platesPhoto.hasPicture())
        form.AddPicture(QStringLiteral("Plates"), platesPhoto.picture(), QStringLiteral("plates.png"));
    // This text identifies the write in the outbox list, where the guard may have to decide
    // whether to resend or discard it.
    const QString label = QStringLiteral("Entrada %1 · %2 · %3")
                              .arg(currentCodeVigilant.Code, plates, codeResidentText(currentCodeVigilant));
    // The callback runs when the server accepts and also when the outbox keeps the write for
    // later. After a refusal it does not run, so plates and photos stay in place for another try.
    SendGuardWrite({ QStringLiteral("SaveReportAccessControl"), form, label, QStringLiteral("Validar código de acceso"),
                       kCodeTitle },
        [this] {
            ui(QStringLiteral("pnlVigilant")).show();
            ui(QStringLiteral("pnlInvalidCode")).hide();
            ui(QStringLiteral("pnlValidCode")).hide();
            ShowAlert(kCodeTitle, QStringLiteral("Se ha validado el código correctamente"), 0);
            ShowMainButtons(true);
            // Saving reads plates and photos straight from these widgets. Left filled, they would
            // go out with the next visitor's entry.
            ui(QStringLiteral("txtPlates")).setText(QString());
            ui(QStringLiteral("imgIdPhoto")).setPicture(QImage());
            ui(QStringLiteral("imgPlatesPhoto")).setPicture(QImage());
            CheckStatusScanner();
        });
}

void AccessControlController::CloseValidated()
{
    ShowMainButtons(true);
    ui(QStringLiteral("pnlValidCode")).hide();
    CheckStatusScanner();
}

void AccessControlController::ViewHelpScanner()
{
    SetPanel(QStringLiteral("HelpScanner"));
}

// Sets neither the picture target nor EnterScan, so it counts on CancelScanExitCode having
// restored both after an exit scan.
void AccessControlController::Scan()
{
    ui(QStringLiteral("pnlInvalidCode")).hide();
    ui(QStringLiteral("imgCamera")).show();
    ui(QStringLiteral("btnCancelScan")).show();
    ui(QStringLiteral("btnScan")).hide();
    m_qr.StartDecode();
    ui(QStringLiteral("animScanLine")).show();
}

void AccessControlController::ScanFrame()
{
    m_qr.OnFrame();
}

void AccessControlController::StopScan()
{
    ui(QStringLiteral("btnScan")).show();
    ui(QStringLiteral("btnCancelScan")).hide();
    ui(QStringLiteral("imgCamera")).hide();
    m_qr.StopDecode();
    ui(QStringLiteral("animScanLine")).hide();
}

void AccessControlController::TurnLight()
{
    m_qr.FlashLight(ui(QStringLiteral("tglLight")).checked());
}

void AccessControlController::OnCodeFound(const QString& text)
{
    // The log gets the masked form, since the text is an access code.
    qCInfo(lcApp).noquote() << QStringLiteral("Code found: %1").arg(maskedSecret(text));
    if (text.isEmpty())
        return;
    // Decoding ends before the text is used, so that later frames do not submit the same code
    // again.
    StopScan();
    if (EnterScan) {
        ValidateAccessCode(text);
        return;
    }
    Return();
    panel(QStringLiteral("pnlHistory"))(QStringLiteral("txtSearchCode")).setText(text);
    // Called directly and not through SearchCode, so a scanned text of any length is looked up on
    // the server.
    GetVigilantCode(text);
}

} // namespace velmora
