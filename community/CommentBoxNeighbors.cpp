// The comment box's message to one resident of the association: the resident list with its
// search, the choice, and the message sent by the administration or by a neighbour.

#include "community/CommentBoxController.h"
#include "net/Form.h"

#include "net/Completion.h"
#include "records/ListFilter.h"
#include "state/AppDataConfig.h"

namespace velmora {

namespace {

const QString kMessageTitle = QStringLiteral("Nuevo mensaje a vecino");
const QString kChooseNeighbor = QStringLiteral("Selecciona un vecino");

// Joins street and house number for display, so "Roble" with number 12 becomes "Roble #12". The
// list rows and the chosen-resident label both use it, which keeps the two texts identical.
QString addressText(const NeighborProperty& property)
{
    return property.Street + QStringLiteral(" #") + QString::number(property.NumExt);
}

// The treasurer counts here as well, although writing as the administration depends on a different
// test, IsAdministration(). ResidentRowName and the row colour in FillUsers share this check, so a
// coloured name and a role suffix appear together.
bool holdsAdministrativeRole(const NeighborProperty& property)
{
    return property.HasRole(Role::Administrator) || property.HasRole(Role::Secretary)
        || property.HasRole(Role::Treasurer);
}

} // namespace

void CommentsController::NewMessageNeighborHandled()
{
    if (MayMessageNeighbors())
        SetPanel(QStringLiteral("MessageNeighbor"));
}

void CommentsController::ClearChosenResident()
{
    // Resident and property are set and cleared as a pair, along with their labels, because
    // SaveMessageNeighborHandled refuses to send unless both are there.
    currentUserSelected.reset();
    currentProperty.reset();
    ui(QStringLiteral("lblUserSelected")).setText(kChooseNeighbor);
    ui(QStringLiteral("lblPropertySelected")).setText(QString());
}

void CommentsController::GetNeighbors()
{
    if (!MayMessageNeighbors())
        return;
    // The earlier choice is dropped before the list opens, so leaving the list without tapping a
    // row means no resident is chosen.
    ClearChosenResident();
    ShowLoader(QString());
    Form form;
    addUserAndAssociation(form);
    ServerConnect::Instance()->Post(QStringLiteral("GetUsersVigilant"), form, this,
        [this](const RequestResult& result) { ShowUsersAnswer(result); });
    // The panel opens without waiting for the answer; ShowUsersAnswer fills the rows when it
    // arrives.
    SetPanel(QStringLiteral("SelectUser"));
}

void CommentsController::ShowUsersAnswer(const RequestResult& result)
{
    const auto envelope = AnswerCheck::Refusal(this, QStringLiteral("Datos de propiedad"))(result);
    if (!envelope)
        return;
    QList<VisitCodeVigilant> users;
    // A missing "listUsers" entry counts as an empty list, while one that cannot be decoded ends
    // the method and leaves the previous listUsers in place.
    if (envelope->Entry(QStringLiteral("listUsers"))) {
        const auto list = envelope->Decode<JsonList<VisitCodeVigilant>>(QStringLiteral("listUsers"));
        if (!list)
            return;
        users = *list;
    }
    listUsers = users;
    FillUsers(listUsers);
}

// Builds the suffix one role at a time, each with its own leading space. A resident "Ana" who is
// administrator and treasurer reads "Ana ( Admin Finanzas )"; without a role the bare name is
// returned.
QString CommentsController::ResidentRowName(const VisitCodeVigilant& entry)
{
    const NeighborProperty& property = entry.ResidentProperty();
    QString name = entry.Resident().FullName();
    if (!holdsAdministrativeRole(property))
        return name;
    name += QStringLiteral(" (");
    if (property.HasRole(Role::Administrator))
        name += QStringLiteral(" Admin");
    if (property.HasRole(Role::Secretary))
        name += QStringLiteral(" Secretario");
    if (property.HasRole(Role::Treasurer))
        name += QStringLiteral(" Finanzas");
    return name + QStringLiteral(" )");
}

void CommentsController::FillUsers(const QList<VisitCodeVigilant>& users)
{
    // With nothing to show, the rows already on screen stay, and this includes a search that
    // matches nobody.
    if (users.isEmpty())
        return;
    m_users.clear();
    for (const VisitCodeVigilant& entry : users) {
        // Residents of the user's own property are left out, so nobody there can be picked as the
        // receiver.
        if (entry.ResidentProperty().Id == AppDataConfig::Instance()->PropertyId())
            continue;
        // The row keeps its entry, and SelectUser reads it back by row number. That number counts
        // the rows shown, which after a search or the skip above differs from the position in
        // listUsers.
        ViewState& item = m_users.append(entry);
        item.setObjectName(QStringLiteral("ItemUser"));
        Widget& name = item(QStringLiteral("Name"));
        name.setText(ResidentRowName(entry));
        if (holdsAdministrativeRole(entry.ResidentProperty()))
            name.setColor(adminColor);
        item(QStringLiteral("Address")).setText(addressText(entry.ResidentProperty()));
    }
}

void CommentsController::SearchUser()
{
    // Each search starts from the complete listUsers, not from the rows shown, so shortening the
    // text brings residents back. Without a result from the filter the rows stay untouched.
    const auto shown = filterCodes(listUsers, ui(QStringLiteral("txtSearchUser")).text(), CodeSearch::Residents);
    if (shown)
        FillUsers(*shown);
}

void CommentsController::SelectUser(int row)
{
    const VisitCodeVigilant* entry = m_users.record<VisitCodeVigilant>(row);
    if (!entry)
        return;
    // Both values are copied out of the row, so the choice survives a later refill of the list.
    currentUserSelected = entry->Resident();
    currentProperty = entry->ResidentProperty();
    ui(QStringLiteral("lblUserSelected")).setText(currentUserSelected->FullName());
    ui(QStringLiteral("lblPropertySelected")).setText(addressText(*currentProperty));
    Return();
}

void CommentsController::SaveMessageNeighborHandled()
{
    const QString text = ui(QStringLiteral("txtMessageNeighbor")).text();
    if (text.isEmpty()) {
        ShowAlert(kMessageTitle, QStringLiteral("Escribe el mensaje"), 1);
        return;
    }
    if (!currentUserSelected || !currentProperty) {
        ShowAlert(kMessageTitle, kChooseNeighbor, 1);
        return;
    }
    // Checked again at sending time, because the form's own checks say nothing about whether this
    // user may write to residents.
    if (!MayMessageNeighbors())
        return;
    const bool administration = IsAdministration();
    ShowLoader(QString());
    Form form;
    addUserAndProperty(form);
    form.AddField(QStringLiteral("NeighborPropertyId"), currentProperty->Id);
    form.AddField(QStringLiteral("NeighborId"), currentUserSelected->Id);
    form.AddField(QStringLiteral("Comment"), text);
    // Only a neighbour's message carries the "Chat" type; the administration's goes without it to
    // an endpoint of its own.
    if (!administration)
        form.AddField(QStringLiteral("TypeMessage"), QStringLiteral("Chat"));
    const QString endpoint
        = administration ? QStringLiteral("SaveMessageAdminNeighbor") : QStringLiteral("SaveMessageNeighbor");
    ServerConnect::Instance()->Post(
        endpoint, form, this, [this](const RequestResult& result) { ShowMessageAnswer(result); });
}

void CommentsController::ShowMessageAnswer(const RequestResult& result)
{
    // A refusal leaves the text and the chosen resident as they are, so the user can send again
    // without retyping.
    if (!AnswerCheck::Refusal(this, QStringLiteral("Nuevo comentario"))(result))
        return;
    ClearChosenResident();
    GetCommentBox();
    Return();
    ui(QStringLiteral("txtMessageNeighbor")).setText(QString());
    ShowAlert(kMessageTitle, QStringLiteral("Se ha registrado tu mensaje"), 0);
}

} // namespace velmora
