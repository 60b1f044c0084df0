// The booking form: the facility carousel, the day, the slot grid and its run of chosen
// slots, and saving the booking.

#include "community/FacilitiesController.h"

#include "net/Completion.h"
#include "state/AppDataConfig.h"
#include "state/Logging.h"
#include "text/DisplayText.h"
#include "ui/UtilsCommon.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

const QString kTitle = QStringLiteral("Reservaciones");
const QString kNewTitle = QStringLiteral("Nueva reservación");
// Day comes first and the clock has 24 hours, so a slot starting at half past two in the afternoon
// is sent as 14:30:00. Both ends of a booking are written with this one pattern.
const QString kWireDateTime = QStringLiteral("dd/MM/yyyy HH:mm:ss");
// Length of one slot in seconds, 1800. It sets how far a new slot may lie from the chosen ones,
// and it turns the start of the last slot into the end of the booking.
constexpr qint64 kSlotSeconds = 30 * 60;

} // namespace

// Compares the slot with the outer ends of what is already chosen, so the list must be in time
// order: first() is taken as the earliest start and last() as the latest. With nothing chosen any
// slot will do, since there is no run to join yet.
bool FacilitiesController::AcceptsSlot(const QList<MinDisponibility>& chosen, const QDateTime& slot)
{
    if (chosen.isEmpty())
        return true;
    // One slot before the earliest start is still accepted. With 10:00 as the first choice, 9:30
    // is let in and 9:00 is refused.
    const QDateTime from = chosen.first().TimeDisp.addSecs(-kSlotSeconds);
    const QDateTime to = chosen.last().TimeDisp.addSecs(2 * kSlotSeconds);
    return slot >= from && slot <= to;
}

QString FacilitiesController::PriceText(double price)
{
    if (std::abs(price) < 0.005) // nothing to pay once written with two decimals
        return QStringLiteral("Gratis");
    return display::SpacedAmount(price);
}

// A property in debt gets the alert and never reaches the form. Without a selected property the
// debt check is skipped and the form opens.
void FacilitiesController::NewReservationHandled()
{
    const auto& property = AppDataConfig::Instance()->CurrentProperty;
    if (property && property->IsDebtor()) {
        ShowAlert(kTitle,
            QStringLiteral("En este momento no puedes reservar debido al estatus en los pagos de la propiedad"), 1);
        return;
    }
    // Choices left from an earlier visit are dropped before the form is shown, so they can't slip
    // into a new booking.
    listMinSelected.clear();
    FillFacilities();
    SetPanel(QStringLiteral("NewReservation"));
    // The form shows, prices and books the facility in the carousel's centre: the one chosen
    // before when the list still has it, otherwise the first.
    const int centred = ui(QStringLiteral("Carousel")).index();
    // This branch is needed because SelectFacility asks for nothing when the row holds the
    // facility already selected. Reopening the form on the same facility would otherwise keep the
    // old price and slots.
    if (SelectedFacilityId > 0 && centred >= 0 && facilityIdAt(centred) == SelectedFacilityId) {
        ShowPrice(SelectedFacilityId);
        GetDisponibility(SelectedFacilityId, selectedDate);
    } else {
        SelectFacility(centred);
    }
}

// Rebuilds the carousel from listFacilities. With an empty list it returns before clearing, so the
// rows and the index stay as they were.
void FacilitiesController::FillFacilities()
{
    if (listFacilities.isEmpty())
        return;
    m_facilities.clear();
    int centred = 0;
    for (const AssociationFacility& facility : listFacilities) {
        // Named before the row is added: a view may read the row as soon as it is there.
        ViewState& item
            = m_facilities.append<AssociationFacility>(facility, [](ViewState& it, const AssociationFacility& f) {
                  it.setObjectName(QString::number(f.Id));
                  it(QStringLiteral("Description")).setText(f.Description);
                  it(QStringLiteral("Name")).setText(f.Name);
              });
        // The row has just been appended, so its index is count() - 1. If no facility matches,
        // centred stays 0 and the first row is used.
        if (facility.Id == SelectedFacilityId)
            centred = m_facilities.count() - 1;
        if (!facility.Image.isEmpty())
            UtilsCommon::Instance()->GetTextureWWW(facility.Image, &item(QStringLiteral("Image")));
    }
    // Set after the loop, when the row it points to exists.
    ui(QStringLiteral("Carousel")).setIndex(centred);
}

// Reads the id back from the object name FillFacilities gave the row. A row out of range or a name
// that is no number gives 0, which callers take as no facility.
int FacilitiesController::facilityIdAt(int row)
{
    if (row < 0 || row >= m_facilities.count())
        return 0;
    bool ok = false;
    const int id = m_facilities.item(row).objectName().toInt(&ok);
    return ok ? id : 0;
}

// Looks the price up in listFacilities. An id that is no longer in the list leaves the price text
// unchanged.
void FacilitiesController::ShowPrice(int facilityId)
{
    const auto facility = std::find_if(listFacilities.cbegin(), listFacilities.cend(),
        [facilityId](const AssociationFacility& f) { return f.Id == facilityId; });
    if (facility != listFacilities.cend())
        ui(QStringLiteral("Price")).setText(PriceText(facility->Price));
}

// Centres the row and, only when the facility really changes, asks for its slots and shows its
// price. Selecting the same one again sends no request.
void FacilitiesController::SelectFacility(int row)
{
    const int id = facilityIdAt(row);
    if (id <= 0)
        return;
    ui(QStringLiteral("Carousel")).setIndex(row);
    if (id != SelectedFacilityId) {
        GetDisponibility(id, selectedDate);
        ShowPrice(id);
    }
    // Stored after the comparison above, which needs the old value. ShowDisponibility later
    // matches the answer against this member, so it must hold the new id by then.
    SelectedFacilityId = id;
}

void FacilitiesController::SelectedDateReservation(const QDateTime& date)
{
    // The slots are asked for by day: another time of the stored day is the same choice.
    if (date.date() == selectedDate.date())
        return;
    qCInfo(lcApp).noquote() << "Date Selected: " + date.toString(Qt::ISODate);
    // The day is kept even before a facility is chosen, so the first facility's slots are
    // those of the day the input shows.
    selectedDate = date;
    if (SelectedFacilityId > 0)
        GetDisponibility(SelectedFacilityId, selectedDate);
}

// Sends only the day, without a time. The facility and day asked about travel with the callback,
// so ShowDisponibility can tell whether the form has moved on in the meantime.
void FacilitiesController::GetDisponibility(int facilityId, const QDateTime& day)
{
    ShowLoader(QString());
    Form form;
    form.AddField(QStringLiteral("idUser"), AppDataConfig::Instance()->UserId());
    form.AddField(QStringLiteral("FacilityId"), facilityId);
    form.AddField(QStringLiteral("DateTimeReservation"), day.toString(QStringLiteral("dd/MM/yyyy")));
    const QDate asked = day.date();
    ServerConnect::Instance()->Post(QStringLiteral("GetDisponibility"), form, this,
        [this, facilityId, asked](const RequestResult& result) { ShowDisponibility(result, facilityId, asked); });
}

void FacilitiesController::ShowDisponibility(const RequestResult& result, int facilityId, const QDate& day)
{
    const auto envelope = AnswerCheck::Refusal(this, kTitle)(result);
    if (!envelope)
        return;
    // An answer overtaken by another facility or day chosen since is not the form's grid.
    if (facilityId != SelectedFacilityId || day != selectedDate.date())
        return;
    // No entry means no free slots; an entry that does not fit leaves the grid shown.
    const auto first = envelope->EntryAt(0);
    if (!first) {
        FillSlotGrid({});
        return;
    }
    if (const auto hours = decodePayload<JsonList<HourDisponibility>>(*first, QStringLiteral("Disponibility")))
        FillSlotGrid(*hours);
}

// Replaces the whole grid. The chosen slots go with it because the new toggles start unchecked: a
// choice kept from another day would be booked without being visible.
void FacilitiesController::FillSlotGrid(const QList<HourDisponibility>& hours)
{
    listMinSelected.clear();
    m_hours.clear();
    for (const HourDisponibility& hour : hours) {
        ViewState& item = m_hours.append<HourDisponibility>(hour, [](ViewState& it, const HourDisponibility& h) {
            it(QStringLiteral("Time")).setText(h.HourLabel);
            it(QStringLiteral("Oclock")).setText(h.Oclock.MinLabel);
            it(QStringLiteral("Half")).setText(h.Half.MinLabel);
        });
        // The toggles are named "0" and "30" after the minute they start at. SelectMinToReserve
        // finds them by the same names, so both places must agree.
        SetUpToggle(item(QStringLiteral("0")), hour.Oclock);
        SetUpToggle(item(QStringLiteral("30")), hour.Half);
    }
}

// Unchecks the toggle and lets the slot's status decide colour and access: only an enabled slot
// can be tapped. A status other than the three handled leaves colour and access as they are.
void FacilitiesController::SetUpToggle(Widget& toggle, const MinDisponibility& slot)
{
    toggle.setChecked(false);
    if (slot.Status == SlotStatus::Enabled) {
        toggle.setColor(colorEnabled);
        toggle.setEnabled(true);
    } else if (slot.Status == SlotStatus::Busy) {
        toggle.setColor(colorSlotTaken);
        toggle.setEnabled(false);
    } else if (slot.Status == SlotStatus::Disabled) {
        toggle.setColor(colorDisabled);
        toggle.setEnabled(false);
    }
}

// Keeps the earliest slot first and the latest last, the order AcceptsSlot and
// SaveReservationHandled depend on.
void FacilitiesController::SortChosen()
{
    std::sort(listMinSelected.begin(), listMinSelected.end(),
        [](const MinDisponibility& a, const MinDisponibility& b) { return a.TimeDisp < b.TimeDisp; });
}

// Runs after the view has flipped the toggle, so checked() is the state the user wants, not the
// former one. An unknown row or toggle name and a slot that isn't enabled are ignored.
void FacilitiesController::SelectMinToReserve(int row, const QString& toggleName)
{
    const HourDisponibility* hour = m_hours.record<HourDisponibility>(row);
    if (!hour || (toggleName != QLatin1String("0") && toggleName != QLatin1String("30")))
        return;
    const MinDisponibility& slot = toggleName == QLatin1String("0") ? hour->Oclock : hour->Half;
    if (slot.Status != SlotStatus::Enabled)
        return;
    Widget& toggle = m_hours.item(row)(toggleName);
    // Slots are matched by start time. This finds the one to remove on unchecking and keeps a
    // repeated tap from adding the same slot twice.
    const auto chosen = std::find_if(listMinSelected.begin(), listMinSelected.end(),
        [&](const MinDisponibility& m) { return m.TimeDisp == slot.TimeDisp; });
    if (toggle.checked()) {
        if (AcceptsSlot(listMinSelected, slot.TimeDisp)) {
            if (chosen == listMinSelected.end())
                listMinSelected.append(slot);
            // With 10:00 chosen, checking 9:30 appends it at the end, and the sort then gives
            // 9:30, 10:00, so first() is again the start of the booking.
            toggle.setColor(colorSelected);
            SortChosen();
        } else {
            // The view has already checked the toggle, so a refused slot has to be unchecked here
            // or it would look chosen.
            toggle.setChecked(false);
            toggle.setColor(colorEnabled);
        }
    } else if (chosen != listMinSelected.end()) {
        listMinSelected.erase(chosen);
        toggle.setColor(colorEnabled);
        SortChosen();
    }
    qCInfo(lcApp).noquote() << "listMinSelected: " + QString::number(listMinSelected.size());
}

// Checks facility, slots and description in that order and stops at the first one missing, so the
// user sees one alert at a time.
void FacilitiesController::SaveReservationHandled()
{
    if (SelectedFacilityId <= 0) {
        ShowAlert(kNewTitle, QStringLiteral("Debes seleccionar una instalación para reservar"), 1);
        return;
    }
    if (listMinSelected.isEmpty()) {
        ShowAlert(kNewTitle, QStringLiteral("Debes seleccionar un horario para reservar"), 1);
        return;
    }
    const QString description = ui(QStringLiteral("txtDescription")).text();
    if (description.isEmpty()) {
        ShowAlert(kNewTitle, QStringLiteral("Debes escribir una descripción para reservar"), 1);
        return;
    }
    ShowLoader(QString());
    Form form;
    form.AddField(QStringLiteral("idUser"), AppDataConfig::Instance()->UserId());
    form.AddField(QStringLiteral("FacilityId"), SelectedFacilityId);
    // The list is sorted, so the booking runs from the first start to the last start plus one
    // slot. Choosing 10:00 and 10:30 sends 10:00:00 as the start and 11:00:00 as the finish.
    form.AddField(QStringLiteral("DateStart"), listMinSelected.first().TimeDisp.toString(kWireDateTime));
    form.AddField(
        QStringLiteral("DateFinish"), listMinSelected.last().TimeDisp.addSecs(kSlotSeconds).toString(kWireDateTime));
    form.AddField(QStringLiteral("Description"), description);
    ServerConnect::Instance()->Post(QStringLiteral("SaveReservation"), form, this, [this](const RequestResult& result) {
        if (!AnswerCheck::Refusal(this, kTitle)(result))
            return;
        // The form is emptied only once the server has accepted the booking. After a refusal the
        // description and slots stay, and the user can try again.
        ui(QStringLiteral("txtDescription")).setText(QString());
        m_hours.clear();
        listMinSelected.clear();
        GetReservations();
        SetPanel(QStringLiteral("Reservations"));
    });
}

} // namespace velmora
