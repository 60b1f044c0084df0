// The subtokens of the property profile: the list, the form for a new or an existing one,
// saving, deleting after a confirmation, and sharing the code.

#include "home/PropertyProfileController.h"

#include "net/Completion.h"
#include "platform/ShareService.h"
#include "sharing/MessageText.h"
#include "sharing/ShareApp.h"
#include "state/AppDataConfig.h"
#include "text/DisplayText.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace velmora {

namespace {

const QString kTitle = QStringLiteral("Subtokens");
// Each pair joins a switch of the form with the area it stands for. EditSubtoken looks the second
// text up in the subtoken's Areas by exact match, so a different spelling here would leave the
// switch off for an area that is open.
const char* const kAreaSwitches[][2] = {
    { "tglPayments", "Payments" },
    { "tglBooking", "Reservations" },
    { "tglFinances", "Finances" },
    { "tglVoting", "Voting" },
};

// A server's UTC stamp in the device's time; one without zone as written.
QString dateText(const QDateTime& value)
{
    // An invalid stamp gives an empty text, so the row shows no date.
    return value.isValid() ? display::DateTime(value.toLocalTime()) : QString();
}

// What a subtoken opens, as its card says it: "Pagos, Votaciones".
QString areaNames(const QStringList& areas)
{
    static const QHash<QString, QString> names { { Area::Payments, QStringLiteral("Pagos") },
        { Area::Reservations, QStringLiteral("Reservaciones") }, { Area::Finances, QStringLiteral("Finanzas") },
        { Area::Voting, QStringLiteral("Votaciones") } };
    QStringList shown;
    // An area without a Spanish name is shown under the name the server uses, so it still appears
    // on the card. With no areas at all the card reads "Sin áreas".
    for (const QString& area : areas)
        shown << names.value(area, area);
    return shown.isEmpty() ? QStringLiteral("Sin áreas") : shown.join(QStringLiteral(", "));
}

// Turns the list into the text of one form field: the entries Payments and Voting become
// ["Payments","Voting"], and an empty list becomes [].
QString areasJson(const QStringList& areas)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(areas)).toJson(QJsonDocument::Compact));
}

} // namespace

QStringList PropertyProfileController::SubtokenTypes()
{
    // The first entry is what ViewNewSubtoken presets through constFirst, so the list must not be
    // empty, and changing the order changes the preset.
    return { QStringLiteral("Familiar"), QStringLiteral("Inquilino"), QStringLiteral("Amistad"),
        QStringLiteral("Otro") };
}

QStringList PropertyProfileController::AreasOf(bool payments, bool booking, bool finances, bool voting)
{
    // The order is fixed by the checks below, not by the order in which the switches were pressed.
    // With all four off the list is empty.
    QStringList areas;
    if (payments)
        areas << Area::Payments;
    if (booking)
        areas << Area::Reservations;
    if (finances)
        areas << Area::Finances;
    if (voting)
        areas << Area::Voting;
    return areas;
}

QString PropertyProfileController::ShareText(const QString& userName, const QString& code)
{
    return FillPlaceholders(QStringLiteral("{0} ha creado un subtoken para acceder a Velmora, al registrar la "
                                           "propiedad utliza el siguiente código: {1}"),
        { userName, code });
}

// The fields that listing, saving and deleting have in common; the last two add their own to it.
Form PropertyProfileController::SubtokenForm() const
{
    Form form;
    form.AddField(QStringLiteral("idUser"), AppDataConfig::Instance()->UserId());
    form.AddField(QStringLiteral("PropertyId"), QString::number(AppDataConfig::Instance()->PropertyId()));
    return form;
}

void PropertyProfileController::ViewSubtokens()
{
    SetPanel(QStringLiteral("Subtokens"));
    // The empty last argument means no confirmation: fetching the list is not a change to report.
    SendSubtokens(QStringLiteral("GetSubTokens"), SubtokenForm(), QString());
}

void PropertyProfileController::SendSubtokens(const QString& endpoint, const Form& form, const QString& done)
{
    ShowLoader(QString());
    // endpoint and done are captured by value because the answer comes after this method has
    // returned, when the caller's texts may be gone. The endpoint also labels the decoding of the
    // entry.
    ServerConnect::Instance()->Post(endpoint, form, this, [this, endpoint, done](const RequestResult& result) {
        const auto envelope = AnswerCheck::Refusal(this, kTitle)(result);
        if (!envelope)
            return;
        const auto first = envelope->EntryAt(0);
        if (!first)
            return;
        const auto list = decodePayload<JsonList<SubtokenProperty>>(*first, endpoint);
        if (!list)
            return;
        // The answer's list replaces the one shown, so a saved or deleted subtoken needs no
        // separate change to the rows. Only a decoded list leads back to the list section; after a
        // refusal the form stays open with what was typed.
        ShowSubtokens(*list);
        SetPanel(QStringLiteral("Subtokens"));
        if (!done.isEmpty())
            ShowAlert(kTitle, done, 0);
    });
}

void PropertyProfileController::ShowSubtokens(const QList<SubtokenProperty>& subtokens)
{
    ListSubtokens = subtokens;
    m_subtokens.clear();
    // The model then holds one placeholder item while ListSubtokens is empty, so the model's item
    // count is not the number of subtokens.
    if (subtokens.isEmpty()) {
        m_subtokens.appendEmptyItem(QStringLiteral("No hay subtokens registrados"));
        return;
    }
    for (const SubtokenProperty& subtoken : subtokens)
        FillSubtokenRow(m_subtokens.append(subtoken), subtoken);
}

void PropertyProfileController::FillSubtokenRow(ViewState& item, const SubtokenProperty& subtoken) const
{
    // Two separate tests: the label takes any status but Standby as in use, while the person and
    // the time of use below need exactly Active.
    const bool active = subtoken.Status != SubtokenStatus::Standby;
    item(QStringLiteral("Status")).setText(active ? QStringLiteral("En uso") : QStringLiteral("En espera"));
    item(QStringLiteral("Created")).setText(dateText(subtoken.DateRegister));
    item(QStringLiteral("Description")).setText(subtoken.Description);
    item(QStringLiteral("Code")).setText(subtoken.Code);
    item(QStringLiteral("PersonAccess")).setText(subtoken.PersonAccess);
    item(QStringLiteral("Type")).setText(subtoken.Type);
    item(QStringLiteral("Areas")).setText(areaNames(subtoken.Areas));
    // An "Active" subtoken whose person the server left out (null) names nobody.
    const bool used = subtoken.Status == SubtokenStatus::Active;
    item(QStringLiteral("UserCode"))
        .setText(used && subtoken.NeighborCode ? subtoken.NeighborCode->FullName() : QString());
    item(QStringLiteral("UsedTime")).setText(used ? dateText(subtoken.DateAccess) : QStringLiteral("En espera"));
}

void PropertyProfileController::SubtokenButton(int row, const QString& button)
{
    // A row that yields no subtoken record ends here, and so does nothing when pressed.
    const SubtokenProperty* found = m_subtokens.record<SubtokenProperty>(row);
    if (!found)
        return;
    const SubtokenProperty subtoken = *found; // the list is replaced once an answer comes
    if (button == QLatin1String("btnShare"))
        ShareSubtoken(subtoken);
    else if (button == QLatin1String("btnDelete"))
        DeleteSubtokenHandled(subtoken);
    else if (button == QLatin1String("btnEdit"))
        EditSubtoken(subtoken);
}

// Selects a type in the form's drop-down. The options are rebuilt from SubtokenTypes each time, so
// a type added for one subtoken is not offered for the next. With the four known types, "Empleado"
// would be added as the fifth and get index 4.
void PropertyProfileController::ChooseType(const QString& type)
{
    Widget& list = ui(QStringLiteral("dplTypeSubtoken"));
    QStringList options = SubtokenTypes();
    if (!options.contains(type))
        options << type; // a kind this build does not list stays as the server has it
    list.setOptions(options);
    list.setIndex(int(options.indexOf(type)));
    // SaveSubTokenHandled reads the type from this text, not from the index.
    list.setText(type);
}

void PropertyProfileController::ViewNewSubtoken()
{
    // With no current subtoken, saving sends IdToken 0. The inputs are emptied as well, since the
    // form is shared with EditSubtoken and may still hold the last subtoken's values.
    currentSubtoken.reset();
    ui(QStringLiteral("txtDescriptionSubtoken")).setText(QString());
    ui(QStringLiteral("txtPersonAccessSubtoken")).setText(QString());
    for (const auto& [toggle, area] : kAreaSwitches)
        ui(QString::fromLatin1(toggle)).setChecked(false);
    ChooseType(SubtokenTypes().constFirst());
    SetPanel(QStringLiteral("FormSubtoken"));
}

void PropertyProfileController::EditSubtoken(const SubtokenProperty& subtoken)
{
    // Kept so that saving sends this subtoken's Id. It must stay set until the form is saved;
    // entering the list section clears it.
    currentSubtoken = subtoken;
    ui(QStringLiteral("txtDescriptionSubtoken")).setText(subtoken.Description);
    ui(QStringLiteral("txtPersonAccessSubtoken")).setText(subtoken.PersonAccess);
    ChooseType(subtoken.Type);
    // Each switch is set either way, so none keeps its state from a subtoken edited earlier.
    for (const auto& [toggle, area] : kAreaSwitches)
        ui(QString::fromLatin1(toggle)).setChecked(subtoken.Areas.contains(QString::fromLatin1(area)));
    SetPanel(QStringLiteral("FormSubtoken"));
}

void PropertyProfileController::SaveSubTokenHandled()
{
    const QString type = ui(QStringLiteral("dplTypeSubtoken")).text();
    // Only the description is required. With every switch off the subtoken is still sent, with
    // Areas as [].
    if (ui(QStringLiteral("txtDescriptionSubtoken")).text().isEmpty()) {
        ShowAlert(kTitle, QStringLiteral("Escribe una descripción del token"), 1);
        return;
    }
    const QStringList areas
        = AreasOf(ui(QStringLiteral("tglPayments")).checked(), ui(QStringLiteral("tglBooking")).checked(),
            ui(QStringLiteral("tglFinances")).checked(), ui(QStringLiteral("tglVoting")).checked());
    Form form = SubtokenForm();
    form.AddField(QStringLiteral("Description"), ui(QStringLiteral("txtDescriptionSubtoken")).text());
    form.AddField(QStringLiteral("Areas"), areasJson(areas));
    // 0 stands for a new subtoken; one opened through EditSubtoken sends its own Id.
    form.AddField(QStringLiteral("IdToken"), currentSubtoken ? currentSubtoken->Id : 0);
    form.AddField(QStringLiteral("TypeSubtoken"), type);
    form.AddField(QStringLiteral("PersonAccess"), ui(QStringLiteral("txtPersonAccessSubtoken")).text());
    SendSubtokens(QStringLiteral("SaveSubToken"), form, QStringLiteral("Se ha guardado el subtoken correctamente"));
}

void PropertyProfileController::DeleteSubtokenHandled(const SubtokenProperty& subtoken)
{
    // Nothing is sent yet: the choice waits here until ConfirmDeleteSubtokenHandled reads its Id.
    currentSubtoken = subtoken;
    // Code "AB12" with description "Visitas" reads "(AB12) Visitas".
    ui(QStringLiteral("lblDeleteSubtoken")).setText(QStringLiteral("(%1) %2").arg(subtoken.Code, subtoken.Description));
    SetPanel(QStringLiteral("DeleteSubtoken"));
}

void PropertyProfileController::ConfirmDeleteSubtokenHandled()
{
    // Once the list section has cleared the choice, a confirmation has nothing to delete and sends
    // nothing.
    if (!currentSubtoken)
        return;
    Form form = SubtokenForm();
    form.AddField(QStringLiteral("IdToken"), currentSubtoken->Id);
    SendSubtokens(QStringLiteral("DeleteSubToken"), form, QStringLiteral("Se ha eliminado el subtoken correctamente"));
}

void PropertyProfileController::ShareSubtoken(const SubtokenProperty& subtoken)
{
    // Without a code the message would have nothing to register with, so the share sheet is not
    // opened.
    if (subtoken.Code.isEmpty())
        return;
    ShareService* service = ShareService::current();
    if (!service) {
        qCWarning(lcSharing).noquote() << QStringLiteral("Failed to share: ") + QStringLiteral("no share service");
        return;
    }
    // Without a user the name in the message is empty. The picture passed along is a null image,
    // so only text is shared. The callback captures nothing, so it does not depend on this
    // controller still being alive.
    const auto& user = AppDataConfig::Instance()->CurrentProfileUser;
    // The log says only whether sharing started: the text holds the code.
    service->Share(
        ShareText(user ? user->Name : QString(), subtoken.Code), QImage(), [](bool ok, const QString& error) {
            if (ok)
                qCInfo(lcSharing).noquote() << QStringLiteral("Sharing started ");
            else
                qCWarning(lcSharing).noquote() << QStringLiteral("Failed to share: ") + error;
        });
}

} // namespace velmora
