/*
 * Builds the texts that code lists and alerts show. codeListItemTexts() decides which labels an
 * item of a given list gets and composes them from the smaller text functions; fillCodeListItem()
 * writes them into the widgets by name, and codeListItemFiller() binds that to one list. Nothing
 * is kept between calls, so a text depends only on the record and list passed in.
 */
#include "security/records/CodeDisplay.h"

#include "records/AccessValues.h"
#include "text/DisplayText.h"
#include "ui/ViewState.h"

namespace velmora {

namespace {

const QString kSeparator = QStringLiteral(" | ");

// A code whose visitor has left still counts as validated, so its validation date stays visible
// after the exit.
bool isValidatedOrGone(const QString& status)
{
    return status == GateStatus::Validated || status == GateStatus::GetOut;
}

} // namespace

QString codeDateText(const QDateTime& value)
{
    // An invalid value is replaced by a real date before formatting, so the label gets a date text
    // instead of depending on how an invalid one is formatted.
    if (!value.isValid())
        return display::DateTime(QDate(1, 1, 1), QTime(0, 0));
    return display::DateTime(value);
}

QString propertyAddressText(const NeighborProperty& property)
{
    return property.Street + QStringLiteral(" #") + QString::number(property.NumExt);
}

QString personNameText(const ProfileUserNeighbor& person)
{
    return person.Name + QLatin1Char(' ') + person.LastName;
}

QString codeResidentText(const VisitCodeVigilant& code)
{
    return personNameText(code.Resident()) + QStringLiteral(" en ") + propertyAddressText(code.ResidentProperty());
}

QString codeTrackingText(const VisitCodeVigilant& code)
{
    if (code.ExtraValidations.isEmpty())
        return AccessText::NoTracking;
    QString text;
    for (const VisitCodeExtra& validation : code.ExtraValidations)
        text += validation.Description + QStringLiteral(" el ") + codeDateText(validation.ViglantDate) + kSeparator;
    return text;
}

QString codeStatusText(CodeList list, const QString& statusVigilant)
{
    // This status reads the same in all three lists, so it is settled before the lists differ.
    if (statusVigilant == GateStatus::Validated)
        return AccessText::Validated;
    // The same status can read differently by list: CheckinOut gives Unused for ResidentCodes,
    // Validated for GuardHistory and GotOut for DeliveryNotices. A status matching no comparison,
    // an empty one included, gives Unused in the first and GotOut in the other two.
    switch (list) {
    case CodeList::ResidentCodes:
        return statusVigilant == GateStatus::GetOut ? AccessText::GotOut : AccessText::Unused;
    case CodeList::GuardHistory:
        return statusVigilant == GateStatus::CheckinOut ? AccessText::Validated : AccessText::GotOut;
    case CodeList::DeliveryNotices:
        return AccessText::GotOut;
    }
    // Reached only by a value outside the enumerators. The switch has no default, which lets a
    // compiler warn when a new list is added without a case.
    return {};
}

bool codeExitCanBeRecorded(const VisitCodeVigilant& code)
{
    return code.StatusVigilant == GateStatus::Validated || code.StatusVigilant == GateStatus::CheckinOut;
}

QList<ItemText> codeListItemTexts(CodeList list, const VisitCodeVigilant& code)
{
    const bool resident = list == CodeList::ResidentCodes;
    const bool gone = code.StatusVigilant == GateStatus::GetOut;

    // In the guard's history a delivery also names its recipient: "Paquete" for Ana Ruiz at Roble
    // 12 becomes "Paquete para Ana Ruiz en Roble #12".
    QString description = code.Description;
    if (list == CodeList::GuardHistory && code.Type == AccessType::Delivery)
        description += QStringLiteral(" para ") + codeResidentText(code);

    // Three outcomes: the exit date once the visitor is gone, NotGoneOut in the resident's list
    // before that, and an empty text in the guard station's lists.
    QString getOut;
    if (gone)
        getOut = codeDateText(code.GetOutDate);
    else if (resident)
        getOut = AccessText::NotGoneOut;

    QList<ItemText> texts = {
        { QStringLiteral("Status"), codeStatusText(list, code.StatusVigilant) },
        { QStringLiteral("Created"), codeDateText(code.RegisterDate) },
        { QStringLiteral("Code"), code.Code },
        { QStringLiteral("Type"), code.Type },
        { QStringLiteral("Description"), description },
        { QStringLiteral("Vigilant"),
            isValidatedOrGone(code.StatusVigilant) ? codeDateText(code.ViglantDate) : AccessText::NotValidated },
        { QStringLiteral("GetOut"), getOut },
    };
    // Added even when its text is empty, so filling an item again clears a caption it showed
    // before.
    if (!resident)
        texts.append({ QStringLiteral("labelGetOut"), gone ? AccessText::GetOutLabel : QString() });
    // Delivery notices carry no validation trail; they get the "User" label further down instead.
    if (list != CodeList::DeliveryNotices)
        texts.append({ QStringLiteral("Tracking"), codeTrackingText(code) });
    // For a permanent code the stored Validity is ignored, whatever date it holds.
    texts.append({ QStringLiteral("Validity"),
        code.Type == AccessType::Permanent ? AccessText::NoValidity : codeDateText(code.Validity) });
    if (list == CodeList::DeliveryNotices)
        texts.append({ QStringLiteral("User"), codeResidentText(code) });
    return texts;
}

void fillCodeListItem(ViewState& item, CodeList list, const VisitCodeVigilant& code)
{
    for (const ItemText& label : codeListItemTexts(list, code))
        item(label.widget).setText(label.text);
}

std::function<void(ViewState&, const VisitCodeVigilant&)> codeListItemFiller(CodeList list)
{
    // The list is captured by value, so the returned function can outlive this call.
    return [list](ViewState& item, const VisitCodeVigilant& code) { fillCodeListItem(item, list, code); };
}

QString alertStatusText(const QString& status)
{
    if (status == AlertStatus::Active)
        return AccessText::AlertActive;
    if (status == AlertStatus::Done)
        return AccessText::AlertDone;
    return {};
}

} // namespace velmora
