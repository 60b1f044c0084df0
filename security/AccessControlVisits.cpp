// The guard's visit without code, registered on behalf of the resident visited, and the
// residents' delivery notices recorded when the delivery arrives.

#include "security/AccessControlController.h"

#include "net/Completion.h"
#include "records/AccessValues.h"
#include "records/ListFilter.h"
#include "security/records/CodeDisplay.h"
#include "state/AppDataConfig.h"

namespace velmora {

namespace {

const QString kVisitTitle = QStringLiteral("Nueva visita");
const QString kAdviceTitle = QStringLiteral("Aviso de entrega");

// Read at each call, so a request carries the user signed in at that moment. The list requests and
// the delivery report send it as idUser, while a visit sends the resident's id under the same key.
int guardId()
{
    return AppDataConfig::Instance()->UserId();
}
// An empty status counts as available, so a property without one is not blocked. Any other text
// than exactly "Disponible" blocks, even one that differs only in case. The row's red mark and the
// refusal in SelectUser() both ask here, so they agree.
bool takesNoVisits(const NeighborProperty& property)
{
    return !property.StatusVisit.isEmpty() && property.StatusVisit != QLatin1String("Disponible");
}

QString fullName(const VisitCodeVigilant& entry)
{
    return entry.Resident().Name + QLatin1Char(' ') + entry.Resident().LastName;
}

QString addressText(const VisitCodeVigilant& entry)
{
    return entry.ResidentProperty().Street + QStringLiteral(" #") + QString::number(entry.ResidentProperty().NumExt);
}

// nullopt means the payload could not be decoded, which is not the same as an empty list: the
// callers then return and keep the records and rows they have.
std::optional<QList<VisitCodeVigilant>> decodeCodes(const QString& payload)
{
    auto list = decodePayload<JsonList<VisitCodeVigilant>>(payload, QStringLiteral("codes"));
    if (!list)
        return std::nullopt;
    return QList<VisitCodeVigilant>(*list);
}

} // namespace

// ---- a visit without code

void AccessControlController::viewAccessWCode()
{
    SetPanel(QStringLiteral("WithoutCode"));
}

// A refusal, an answer without data or a list that cannot be decoded ends the callback early, so
// the stored residents stay and this call does not open the list panel.
void AccessControlController::GetUsers()
{
    ShowLoader(QString());
    Form form;
    form.AddField(QStringLiteral("idUser"), guardId());
    form.AddField(QStringLiteral("AssociationId"), AppDataConfig::Instance()->AssociationId());
    ServerConnect::Instance()->Post(
        QStringLiteral("GetUsersVigilant"), form, this, [this](const RequestResult& result) {
            const auto envelope = AnswerCheck::Refusal(this, QStringLiteral("Datos de propiedad"))(result);
            if (!envelope || envelope->Data.isEmpty())
                return;
            const auto list = envelope->Entry(QStringLiteral("listUsers"));
            // Entries without "listUsers" mean no residents; an empty list leaves the rows shown,
            // and each row keeps its own resident, so a pick from them still works.
            if (list) {
                // Decoded into a local first, so a payload that cannot be read leaves the former
                // listUsers for SearchUser() to filter.
                const auto users = decodeCodes(*list);
                if (!users)
                    return;
                listUsers = *users;
            } else {
                listUsers.clear();
            }
            FillUsers(listUsers);
            ui(QStringLiteral("pnlResidentList")).show();
        });
}

// The name is escaped because the marks after it are HTML: a "<" in a name would otherwise be read
// as a tag. The marks are independent and keep this order, so a rented property with debts and
// closed to visits shows all three.
QString AccessControlController::ResidentRowName(const VisitCodeVigilant& entry)
{
    const NeighborProperty& property = entry.ResidentProperty();
    QString text = fullName(entry).toHtmlEscaped();
    if (takesNoVisits(property))
        text += QStringLiteral(" <font color=\"#ff0000\">(No disponible)</font>");
    if (property.IsDebtor())
        text += QStringLiteral(" <font color=\"#999999\">(Moroso)</font>");
    if (!property.IsOwner)
        text += QStringLiteral(" <font color=\"#00B2FF\">(Renta)</font>");
    return text;
}

// Rebuilds the rows from the list given, which may be all of listUsers or the part a search found.
// A row number is therefore a position among the rows shown, not in listUsers, and that is why
// each row carries its record.
void AccessControlController::FillUsers(const QList<VisitCodeVigilant>& users)
{
    if (users.isEmpty())
        return;
    m_users.clear();
    for (const VisitCodeVigilant& entry : users) {
        ViewState& item = m_users.append(entry);
        item.setObjectName(QStringLiteral("ItemUser"));
        item(QStringLiteral("Name")).setText(ResidentRowName(entry));
        item(QStringLiteral("Address")).setText(addressText(entry));
    }
}

// Filters the whole list of the last answer and not the rows shown, so shortening the search text
// brings residents back. When filterCodes() gives no result the rows stay as they are.
void AccessControlController::SearchUser()
{
    const auto shown = filterCodes(listUsers, ui(QStringLiteral("txtSearchUser")).text(), CodeSearch::Residents);
    if (shown)
        FillUsers(*shown);
}

void AccessControlController::SelectUser(int row)
{
    const VisitCodeVigilant* entry = m_users.record<VisitCodeVigilant>(row);
    if (!entry)
        return;
    // Tested before currentUser is set: a refused pick keeps the resident chosen earlier, and
    // SaveNewVisitHandled() cannot send a visit for the property just refused.
    if (takesNoVisits(entry->ResidentProperty())) {
        ShowAlert(kVisitTitle, QStringLiteral("En estos momentos la propiedad no esta disponible para visitas"), 1);
        return;
    }
    // Kept as a copy, because the record belongs to the row and the next FillUsers() clears the
    // rows, possibly before the visit is sent.
    currentUser = *entry;
    ViewState& visit = panel(QStringLiteral("pnlWithoutCode"));
    visit(QStringLiteral("Name")).setText(fullName(*entry));
    visit(QStringLiteral("Address")).setText(addressText(*entry));
    SetPanel(QStringLiteral("WithoutCode"));
}

// The first toggle found on decides, in the order of the table: with both the personal and the
// delivery toggle on, the visit is personal.
void AccessControlController::SelectAccessVisit()
{
    const std::pair<const char*, QString> toggles[] = { { "tglVisitPersonal", AccessType::Personal },
        { "tglVisitService", AccessType::Service }, { "tglVisitDelivery", AccessType::Delivery } };
    for (const auto& [toggle, type] : toggles) {
        if (ui(QString::fromLatin1(toggle)).checked()) {
            TypeAccess = type;
            return;
        }
    }
}

// Sends the visit typed in the form. The fields are cleared in the callback handed to
// SendGuardWrite() and not here, so what the guard typed stays in place until that callback runs.
void AccessControlController::SaveNewVisitHandled()
{
    const QString description = ui(QStringLiteral("txtDescriptionVisit")).text();
    const QString plates = ui(QStringLiteral("txtPlatesVisit")).text();
    // The kind, the description, the plates and a picked resident are all required; the two
    // pictures are not part of this check.
    if (TypeAccess.isEmpty() || description.isEmpty() || plates.isEmpty() || !currentUser) {
        ShowAlert(kVisitTitle, QStringLiteral("Debes proporcionar toda la información de la visita"), 1);
        return;
    }
    Form form;
    form.AddField(QStringLiteral("PlatesCar"), plates);
    form.AddField(QStringLiteral("Type"), TypeAccess);
    form.AddField(QStringLiteral("Description"), description);
    // The resident visited, not the guard. The user and the property come from the same record, so
    // the two always belong together.
    form.AddField(QStringLiteral("idUser"), currentUser->Resident().Id);
    form.AddField(QStringLiteral("idProperty"), currentUser->ResidentProperty().Id);
    form.AddPicture(QStringLiteral("Id"), ui(QStringLiteral("imgIdNewVisit")).picture(), QStringLiteral("id.png"));
    form.AddPicture(
        QStringLiteral("Plates"), ui(QStringLiteral("imgPlatesNewVisit")).picture(), QStringLiteral("plates.png"));
    // Built before the request is handed over, since the callback clears the kind, the plates and
    // the resident. The three values go in through one arg() call, which replaces them in a single
    // pass: a "%1" typed in the plates stays as typed.
    const QString label
        = QStringLiteral("Visita sin código · %1 · %2 · %3").arg(TypeAccess, plates, fullName(*currentUser));
    SendGuardWrite(
        { QStringLiteral("SaveNewVisit"), form, label, QStringLiteral("Validar código de acceso"), kVisitTitle },
        [this] {
            ui(QStringLiteral("txtDescriptionVisit")).setText(QString());
            ui(QStringLiteral("txtPlatesVisit")).setText(QString());
            TypeAccess.clear();
            // The kind goes with it: no toggle left on that the next visit would not send.
            for (const char* kind : { "tglVisitPersonal", "tglVisitService", "tglVisitDelivery" })
                ui(QString::fromLatin1(kind)).setChecked(false);
            ui(QStringLiteral("imgIdNewVisit")).setPicture(QImage());
            ui(QStringLiteral("imgPlatesNewVisit")).setPicture(QImage());
            // Without a resident the check at the top refuses the next save, so pressing the
            // button again cannot register the same visit twice. The name and address are blanked
            // below so that the panel names nobody who is no longer chosen.
            currentUser.reset();
            ViewState& visit = panel(QStringLiteral("pnlWithoutCode"));
            visit(QStringLiteral("Name")).setText(QString());
            visit(QStringLiteral("Address")).setText(QString());
            SetPanel(QStringLiteral("Vigilant"));
            ShowAlert(kVisitTitle, QStringLiteral("Se ha registrado la visita correctamente"), 0);
        });
}

// ---- delivery notices

void AccessControlController::viewAdvicesAccess()
{
    SetPanel(QStringLiteral("Advices"));
}

// Unlike GetUsers(), this asks by property and reads the first entry of the answer instead of a
// named one. A missing or undecodable entry leaves the list as it was; a decoded empty list still
// opens the panel, with the placeholder row.
void AccessControlController::GetAdvicesAccess()
{
    ShowLoader(QString());
    Form form;
    form.AddField(QStringLiteral("idUser"), guardId());
    form.AddField(QStringLiteral("PropertyId"), AppDataConfig::Instance()->PropertyId());
    ServerConnect::Instance()->Post(
        QStringLiteral("GetAdvicesAccess"), form, this, [this](const RequestResult& result) {
            const auto envelope = AnswerCheck::Refusal(this, QStringLiteral("Avisos de entrega"))(result);
            if (!envelope)
                return;
            const auto payload = envelope->EntryAt(0);
            if (!payload)
                return;
            const auto list = decodeCodes(*payload);
            if (!list)
                return;
            ListAdvicesCodes = *list;
            FillAdvices(ListAdvicesCodes);
            ui(QStringLiteral("pnlAdvicesList")).show();
        });
}

// Clears before testing for an empty list, the reverse of FillUsers(): here an empty list replaces
// the rows with a placeholder, so no earlier notice is left to pick.
void AccessControlController::FillAdvices(const QList<VisitCodeVigilant>& advices)
{
    m_advices.clear();
    if (advices.isEmpty()) {
        m_advices.appendEmptyItem(QStringLiteral("No hay avisos disponibles"));
        return;
    }
    for (const VisitCodeVigilant& advice : advices) {
        ViewState& item = m_advices.append(advice, codeListItemFiller(CodeList::DeliveryNotices));
        item.setObjectName(QStringLiteral("ItemAdvice"));
    }
}

// Searches the full ListAdvicesCodes, not the rows left by an earlier search.
void AccessControlController::SearchAdvice()
{
    const auto shown
        = filterCodes(ListAdvicesCodes, ui(QStringLiteral("txtSearchAdvice")).text(), CodeSearch::DeliveryNotices);
    if (shown)
        FillAdvices(*shown);
}

// Copies the notice, as SelectUser() does with the resident, so it outlives the rows.
// SaveReportAdviceAccessHandled() takes the access id, the code and the name from this copy.
void AccessControlController::SelectAdviceAccess(int row)
{
    const VisitCodeVigilant* advice = m_advices.record<VisitCodeVigilant>(row);
    if (!advice)
        return;
    currentAdvice = *advice;
    ViewState& notice = panel(QStringLiteral("pnlAdvices"));
    notice(QStringLiteral("Name")).setText(fullName(*advice));
    notice(QStringLiteral("Address")).setText(addressText(*advice));
    notice(QStringLiteral("Description")).setText(advice->Description);
    SetPanel(QStringLiteral("Advices"));
}

// Only a selected notice is required. The plates and the pictures are passed on as they are, while
// a visit without code insists on its plates.
void AccessControlController::SaveReportAdviceAccessHandled()
{
    if (!currentAdvice) {
        ShowAlert(kAdviceTitle, QStringLiteral("Debes seleccionar un aviso para validar"), 1);
        return;
    }
    Form form;
    form.AddField(QStringLiteral("idUser"), guardId());
    form.AddField(QStringLiteral("PlatesCar"), ui(QStringLiteral("txtPlatesAdvice")).text());
    // Ties the report to the notice; idUser above says which guard received the delivery.
    form.AddField(QStringLiteral("IdAccess"), currentAdvice->Id);
    form.AddPicture(QStringLiteral("Id"), ui(QStringLiteral("imgIdAdvice")).picture(), QStringLiteral("id.png"));
    form.AddPicture(
        QStringLiteral("Plates"), ui(QStringLiteral("imgPlatesAdvice")).picture(), QStringLiteral("plates.png"));
    const QString label = QStringLiteral("Entrega %1 · %2").arg(currentAdvice->Code, fullName(*currentAdvice));
    SendGuardWrite({ QStringLiteral("SaveReportAdviceAccess"), form, label, QStringLiteral("Validar aviso de entrega"),
                       kAdviceTitle },
        [this] {
            ui(QStringLiteral("txtPlatesAdvice")).setText(QString());
            ui(QStringLiteral("imgIdAdvice")).setPicture(QImage());
            ui(QStringLiteral("imgPlatesAdvice")).setPicture(QImage());
            SetPanel(QStringLiteral("Vigilant"));
            ShowAlert(kAdviceTitle, QStringLiteral("Se ha validado la entrega correctamente"), 0);
        });
}

} // namespace velmora
