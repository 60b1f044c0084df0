/*
 * Lists the access tags of the selected property and asks the server to switch a tag or its
 * notifications. Start and Reload lead to GetTags; its answer and the answers to both switches
 * arrive in ShowTags, which passes the decoded list to SetListTags to rebuild the rows. Pressing a
 * switch therefore changes no row by itself: the new state appears when the answer's list is
 * drawn. The payment standing is read from AppDataConfig at each drawing and decides whether tags
 * show as off.
 */
#include "home/TagsController.h"

#include "net/Completion.h"
#include "state/AppDataConfig.h"
#include "text/DisplayText.h"

namespace velmora {

namespace {

const QString kTitle = QStringLiteral("Tags de acesso");
const QString kActive = QStringLiteral("Active");

// Any standing but "Pay" keeps the property's tags off.
bool upToDateWithPayments()
{
    // Having no selected property also counts as not up to date.
    return AppDataConfig::Instance()->CurrentProperty
        && AppDataConfig::Instance()->CurrentProperty->FinancialStatus == QLatin1String("Pay");
}

QString lastActivityText(const std::optional<QDateTime>& used)
{
    // A missing stamp and an invalid one read the same: no activity.
    if (!used || !used->isValid())
        return QStringLiteral("Sin actividad");
    return display::DateTime(*used);
}

} // namespace

TagsController::TagsController(QObject* parent)
    : ScreenController(parent)
    , m_tags(this)
{
    declareSections({ { .name = "List", .panels = { "pnlList" }, .back = "Dashboard" } });
    SetPanel(QStringLiteral("List"));
    // Why every tag shows off: the home is behind on its payments.
    ui(QStringLiteral("lblDebtor")).setText(QStringLiteral("Tus tags están desactivados por pagos pendientes"));
    ui(QStringLiteral("lblDebtor")).hide();
}

void TagsController::Start()
{
    GetTags();
}

void TagsController::Reload()
{
    GetTags();
}

void TagsController::GetTags()
{
    ShowLoader(QString());
    Form form;
    form.AddField(QStringLiteral("PropertyId"), AppDataConfig::Instance()->PropertyId());
    ServerConnect::Instance()->Post(QStringLiteral("GetTagsProperty"), form, this,
        [this](const RequestResult& result) { ShowTags(result, QString()); });
}

// Shared by the plain fetch, which passes an empty confirmation, and by the switches, which pass
// the text to show after the list is drawn.
void TagsController::ShowTags(const RequestResult& result, const QString& confirmation)
{
    const auto envelope = AnswerCheck::Refusal(this, kTitle)(result);
    if (!envelope)
        return;
    // A list that cannot be decoded becomes an empty one, which SetListTags ignores.
    SetListTags(
        envelope->Decode<JsonList<TagPropertyMobile>>(QStringLiteral("Tags")).value_or(JsonList<TagPropertyMobile>()));
    if (!confirmation.isEmpty())
        ShowAlert(kTitle, confirmation, 0);
}

void TagsController::SetListTags(const QList<TagPropertyMobile>& list)
{
    // Returning before the clear also leaves the debt notice as it was.
    if (list.isEmpty())
        return;
    m_tags.clear();
    const bool upToDate = upToDateWithPayments();
    ui(QStringLiteral("lblDebtor")).setShown(!upToDate);
    // Taken by value because Status may be overwritten. The changed copy goes into the model too,
    // so a row's record also reads "Disabled" while the property is behind.
    for (TagPropertyMobile tag : list) {
        if (!upToDate)
            tag.Status = QStringLiteral("Disabled"); // in memory only: shown as off
        FillTag(m_tags.append(tag), tag, upToDate);
    }
}

void TagsController::FillTag(ViewState& item, const TagPropertyMobile& tag, bool switchable) const
{
    // on is the tag's own state, while working also needs the property to be enabled. Status
    // "Active" with a PropertyStatus other than "Enabled" reads "Desactivado" beside "Habilitado",
    // with the switch checked in colorDisabled.
    const bool on = tag.Status == kActive;
    const bool working = on && tag.PropertyStatus == QLatin1String("Enabled");
    item(QStringLiteral("Status")).setText(working ? QStringLiteral("Activo") : QStringLiteral("Desactivado"));
    item(QStringLiteral("Status")).setColor(working ? colorActive : colorStandby);
    item(QStringLiteral("AdminStatus")).setText(on ? QStringLiteral("Habilitado") : QStringLiteral("Deshabilitado"));
    item(QStringLiteral("Brand")).setText(tag.CarBrand);
    item(QStringLiteral("Code")).setText(tag.Code);
    item(QStringLiteral("Plates")).setText(tag.CarPlates);
    item(QStringLiteral("Info")).setText(tag.CarInfo);
    item(QStringLiteral("LastActivity")).setText(lastActivityText(tag.LastActivity));

    Widget& active = item(QStringLiteral("btnActive"));
    active.setChecked(on);
    // The resident switches a tag on or off; only a debt keeps the switch out of reach.
    active.setEnabled(switchable);
    // On: green while the association lets the property's tags work, its warning colour otherwise.
    active.setColor(!on ? colorStandby : tag.PropertyStatus == QLatin1String("Enabled") ? colorActive : colorDisabled);

    Widget& notifications = item(QStringLiteral("btnNotifications"));
    notifications.setChecked(tag.Notifications);
    notifications.setColor(tag.Notifications ? colorActive : colorStandby);
}

void TagsController::EnableTagAt(int row)
{
    const TagPropertyMobile* tag = m_tags.record<TagPropertyMobile>(row);
    // The switch's enabled state, set by FillTag, carries the payment check, so the standing is
    // not looked up again here.
    if (tag && m_tags.item(row)(QStringLiteral("btnActive")).enabled())
        EnableTagHandle(TagPropertyMobile(*tag));
}

void TagsController::EnableNotificationsAt(int row)
{
    // There is no enabled check here: notifications can be switched even while the tags are held
    // off for a debt.
    if (const TagPropertyMobile* tag = m_tags.record<TagPropertyMobile>(row))
        EnableNotificationsHandle(TagPropertyMobile(*tag));
}

void TagsController::EnableTagHandle(const TagPropertyMobile& tag)
{
    SendSwitch(QStringLiteral("EnableTagProperty"), tag, QStringLiteral("Estado actualizado correctamente"));
}

void TagsController::EnableNotificationsHandle(const TagPropertyMobile& tag)
{
    SendSwitch(QStringLiteral("EnableTagNotificationProperty"), tag,
        QStringLiteral("Notificaciones actualizadas correctamente"));
}

void TagsController::SendSwitch(const QString& endpoint, const TagPropertyMobile& tag, const QString& confirmation)
{
    ShowLoader(QString());
    Form form;
    form.AddField(QStringLiteral("PropertyId"), AppDataConfig::Instance()->PropertyId());
    // The tag's id is sent without the wanted state, so pressing twice sends the same request
    // twice and, as the server toggles, ends where it began.
    form.AddField(QStringLiteral("TagId"), tag.Id);
    ServerConnect::Instance()->Post(
        endpoint, form, this, [this, confirmation](const RequestResult& result) { ShowTags(result, confirmation); });
}

} // namespace velmora
