// The resident's code list, the home-availability switch and delivery notices.

#include "security/AccessControlController.h"

#include "net/Completion.h"
#include "net/Form.h"
#include "records/AccessValues.h"
#include "records/ListFilter.h"
#include "security/records/CodeDisplay.h"
#include "state/AppDataConfig.h"
#include "state/Logging.h"

namespace velmora {

namespace {

const QString kCodesTitle = QStringLiteral("Mis códigos");
const QString kStatusTitle = QStringLiteral("Estatus de propiedad");
const QString kAdviceTitle = QStringLiteral("Aviso de entrega");

} // namespace

void AccessControlController::MyCodes()
{
    GetCodesUser();
    SetPanel(QStringLiteral("MyCodes"));
}

// Also run by ReloadAfter, so the list is fetched again after a change and not patched locally.
void AccessControlController::GetCodesUser()
{
    ShowLoader(QString());
    Form form;
    addUserAndProperty(form);
    ServerConnect::Instance()->Post(
        QStringLiteral("GetCodesUser"), form, this, [this](const RequestResult& result) { ShowCodes(result); });
}

void AccessControlController::ShowCodes(const RequestResult& result)
{
    // The refusal check sees every result, failed requests included; a network failure then gets
    // its own message and ends here.
    const auto envelope = AnswerCheck::Refusal(this, kCodesTitle)(result);
    if (!result.ok()) {
        ShowNetworkError(result);
        return;
    }
    if (!envelope)
        return;
    const auto payload = envelope->EntryAt(0);
    // A missing or undecodable payload leaves both codesUser and the rows on screen as they were.
    if (!payload)
        return;
    const auto list = decodePayload<JsonList<VisitCodeVigilant>>(*payload, QStringLiteral("codes"));
    if (!list)
        return;
    // The full list is kept apart from the rows: SearchCodeUser filters this copy each time, so
    // widening a search brings back codes that a narrower one had dropped.
    codesUser = *list;
    FillCodes(codesUser);
}

// Rebuilds the rows from the given codes, which may be the whole list or a search result. It
// leaves codesUser alone, since a filtered list stored there would lose the rest.
void AccessControlController::FillCodes(const QList<VisitCodeVigilant>& codes)
{
    m_codes.clear();
    if (codes.isEmpty()) {
        m_codes.appendEmptyItem(QStringLiteral("No hay códigos disponibles"));
        return;
    }
    for (const VisitCodeVigilant& code : codes) {
        ViewState& item = m_codes.append(code, codeListItemFiller(CodeList::ResidentCodes));
        item.setObjectName(QStringLiteral("ItemCode"));
        Widget& active = item(QStringLiteral("btnActive"));
        // Only permanent codes can be switched on and off, so the other types get no button.
        if (code.Type != AccessType::Permanent) {
            active.hide();
            continue;
        }
        active.show();
        // A status other than these two leaves the button's colour untouched.
        if (code.StatusCode == CodeStatus::Active)
            active.setColor(colorActive);
        else if (code.StatusCode == CodeStatus::Disabled)
            active.setColor(colorDiabled);
    }
}

// Routes a press in a row to its action by the button's name; an unknown name does nothing. The
// type is tested again for btnActive, so a press on a code that is not permanent is dropped even
// though FillCodes hides that button.
void AccessControlController::CodeButton(int row, const QString& button)
{
    const VisitCodeVigilant* code = m_codes.record<VisitCodeVigilant>(row);
    if (!code)
        return;
    const VisitCodeVigilant c = *code; // the list may be rebuilt by what follows
    if (button == QLatin1String("btnShare"))
        ShareCodeExist(c.Type, c.Code, c.Description);
    else if (button == QLatin1String("btnWhatsapp"))
        ShareCodeExistWhatsapp(c.Type, c.Code, c.Description);
    else if (button == QLatin1String("btnDelete"))
        DeleteCodeHandled(c.Id);
    else if (button == QLatin1String("btnActive") && c.Type == AccessType::Permanent)
        ActiveCodeHandled(c.Id);
}

void AccessControlController::SearchCodeUser()
{
    const auto shown = filterCodes(codesUser, ui(QStringLiteral("txtSearchCode")).text(), CodeSearch::ResidentCodes);
    // No value and an empty list differ: without a value the rows stay as they are, while an empty
    // list shows the "No hay códigos disponibles" row.
    if (shown)
        FillCodes(*shown);
}

// Common path of both share buttons. The four members are set before Encode so that they are
// already in place whenever the encoder's result is handled.
void AccessControlController::ShareExisting(
    int mode, const QString& type, const QString& code, const QString& description)
{
    typeEncodeQR = mode;
    codeShare = code;
    descriptionShare = description;
    typeCodeShare = type;
    m_qr.Encode(code);
}

void AccessControlController::ShareCodeExist(const QString& type, const QString& code, const QString& description)
{
    // On iOS this passes the same mode as ShareCodeExistWhatsapp, so both buttons take one path
    // there; elsewhere the mode is 1.
    ShareExisting(isIos ? 2 : 1, type, code, description);
}

void AccessControlController::ShareCodeExistWhatsapp(
    const QString& type, const QString& code, const QString& description)
{
    ShareExisting(2, type, code, description);
}

void AccessControlController::DeleteCodeHandled(int id)
{
    ShowLoader(QString());
    Form form;
    form.AddField(QStringLiteral("idUser"), AppDataConfig::Instance()->UserId());
    form.AddField(QStringLiteral("CodeId"), id);
    ServerConnect::Instance()->Post(QStringLiteral("DeleteCodeUser"), form, this,
        [this](const RequestResult& result) { ReloadAfter(QStringLiteral("Se ha eliminado el código"), result); });
}

void AccessControlController::ActiveCodeHandled(int id)
{
    // The request names the code but not the wanted state, so the new status is known only once
    // ReloadAfter has fetched the list again.
    ShowLoader(QString());
    Form form;
    form.AddField(QStringLiteral("idUser"), AppDataConfig::Instance()->UserId());
    form.AddField(QStringLiteral("CodeId"), id);
    ServerConnect::Instance()->Post(QStringLiteral("ActiveCodeUser"), form, this, [this](const RequestResult& result) {
        ReloadAfter(QStringLiteral("Se ha cambiado el estatus del código"), result);
    });
}

// Shared end of deleting and switching a code. A refused answer stops before the message and the
// reload, leaving the list as it was; an accepted one confirms and then replaces the list with the
// server's.
void AccessControlController::ReloadAfter(const QString& done, const RequestResult& result)
{
    if (!AnswerCheck::Refusal(this, kCodesTitle)(result))
        return;
    ShowAlert(kCodesTitle, done, 0);
    GetCodesUser();
}

void AccessControlController::UpdateStatusVisit()
{
    // A false flag swallows exactly one call and arms the switch again. For example, with the flag
    // false the first call returns here and the second one posts; while it stays true every call
    // posts.
    if (!enableUpdateStatus) {
        enableUpdateStatus = true;
        return;
    }
    // Read once and captured by the answer's handler, so what is stored later is the status that
    // was sent, even if the switch has moved meanwhile.
    const QString status = ui(QStringLiteral("tglStatusVisit")).checked() ? QStringLiteral("Disponible")
                                                                          : QStringLiteral("No Disponible");
    ShowLoader(QString());
    Form form;
    addUserAndProperty(form);
    form.AddField(QStringLiteral("Status"), status);
    ServerConnect::Instance()->Post(
        QStringLiteral("UpdateStatusPropertyVisit"), form, this, [this, status](const RequestResult& result) {
            if (!AnswerCheck::Refusal(this, kStatusTitle)(result))
                return;
            // The local property changes only after the server has accepted, and there may be no
            // current property when the answer arrives.
            if (AppDataConfig::Instance()->CurrentProperty)
                AppDataConfig::Instance()->CurrentProperty->StatusVisit = status;
            ShowAlert(kStatusTitle, QStringLiteral("Se ha actualizado el status de tu propiedad"), 0);
        });
}

void AccessControlController::SelectAdvice()
{
    const std::pair<const char*, const char*> toggles[]
        = { { "tglFood", "Comida y bebida" }, { "tglParcel", "Paqueteria" }, { "tglOther", "Otros" } };
    // The first checked toggle in table order wins: with tglFood and tglOther both checked the
    // kind is "Comida y bebida". With none checked the earlier choice stays.
    for (const auto& [toggle, kind] : toggles) {
        if (ui(QString::fromLatin1(toggle)).checked()) {
            currentAdviceDelivery = QString::fromUtf8(kind);
            return;
        }
    }
}

void AccessControlController::SaveAdviceDeliveryHandled()
{
    // Without a chosen kind nothing is sent.
    if (currentAdviceDelivery.isEmpty()) {
        ShowAlert(kAdviceTitle, QStringLiteral("Debes seleccionar que tipo de entrega estas esperando"), 1);
        return;
    }
    ShowLoader(QString());
    Form form;
    addUserAndProperty(form);
    form.AddField(QStringLiteral("Type"), AccessType::Delivery);
    form.AddField(QStringLiteral("Description"), currentAdviceDelivery);
    ServerConnect::Instance()->Post(
        QStringLiteral("SaveAdviceDelivery"), form, this, [this](const RequestResult& result) {
            if (!AnswerCheck::Refusal(this, kAdviceTitle)(result))
                return;
            // Cleared only on acceptance: after a refusal the same notice can be sent again
            // without choosing anew, while after a success the next notice needs a fresh choice.
            currentAdviceDelivery.clear();
            ShowAlert(kAdviceTitle, QStringLiteral("Se ha registrado tu aviso de entrega"), 0);
        });
}

} // namespace velmora
