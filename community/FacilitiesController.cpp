// The facilities screen's sections, the booking list and cancelling a booking.

#include "community/FacilitiesController.h"

#include "net/Completion.h"
#include "net/Form.h"
#include "state/AppDataConfig.h"
#include "text/DisplayText.h"
#include "time/Clock.h"
#include "ui/UtilsCommon.h"

namespace velmora {

namespace {

// Lists the resident's bookings and cancels one after a confirmation. Start opens the list and
// requests the data; the answer supplies both the facilities, which are kept in a member, and the
// bookings, which fill the rows. A row's delete button stores its booking in currentReservation,
// and the confirmation sends that booking's id. The cancellation's answer then refills the list,
// or a new request does.
const QString kTitle = QStringLiteral("Reservaciones");
const QString kDeleteTitle = QStringLiteral("Eliminar reservación");

QString day(const QDateTime& date)
{
    return display::Date(date.date());
}
QString clock(const QDateTime& date)
{
    return display::Time(date.time());
}

} // namespace

FacilitiesController::FacilitiesController(QObject* parent)
    : ScreenController(parent)
    , m_reservations(this)
    , m_facilities(this)
    , m_hours(this)
    , m_dateReservation(this)
{
    // "DeleteReservation" names both panels, so the list stays visible along with the
    // confirmation. Going back from it clears currentReservation, after which ConfirmDeleteHandled
    // has nothing to send.
    declareSections({
        { .name = "Reservations",
            .panels = { "pnlReservations" },
            .title = "RESERVA DE INSTALACIONES",
            .back = "Dashboard" },
        { .name = "NewReservation",
            .panels = { "pnlNewReservation" },
            .title = "NUEVA RESERVACIÓN",
            .back = "Reservations" },
        { .name = "DeleteReservation",
            .panels = { "pnlReservations", "pnlDeleteReservation" },
            .back = "Reservations",
            .onBack = [this] { currentReservation.reset(); } },
    });
    // Connected before Start opens the date input, so that a date it reports from then on reaches
    // SelectedDateReservation.
    connect(
        &m_dateReservation, &DatetimeInput::onDateTimeSelected, this, &FacilitiesController::SelectedDateReservation);
}

void FacilitiesController::Start()
{
    SetPanel(QStringLiteral("Reservations"));
    selectedDate = Clock::now();
    m_dateReservation.Open(); // today
    GetReservations();
}

void FacilitiesController::RefreshScene()
{
    // The list is not reloaded while the booking form or the confirmation is open.
    if (currentSection() == QLatin1String("Reservations"))
        GetReservations();
}

void FacilitiesController::GetReservations()
{
    ShowLoader(QString());
    Form form;
    addUserAndAssociation(form);
    ServerConnect::Instance()->Post(QStringLiteral("GetReservations"), form, this,
        [this](const RequestResult& result) { ShowReservations(result); });
}

void FacilitiesController::ShowReservations(const RequestResult& result)
{
    const auto envelope = AnswerCheck::Refusal(this, kTitle)(result);
    if (!envelope)
        return;
    // The two lists are read independently. If no facilities can be decoded, the earlier ones are
    // kept and the bookings are still handled.
    if (const auto facilities = envelope->Decode<JsonList<AssociationFacility>>(QStringLiteral("Facilities")))
        listFacilities = *facilities;
    // A missing list means no bookings; one that does not fit leaves the bookings shown.
    if (const auto reservations = envelope->DecodeOrEmpty<JsonList<ReservationUser>>(QStringLiteral("Reservations")))
        FillReservations(*reservations);
}

void FacilitiesController::FillReservations(const QList<ReservationUser>& reservations)
{
    m_reservations.clear();
    // An empty list gets one row with this text, and the loop below then adds nothing.
    if (reservations.isEmpty())
        m_reservations.appendEmptyItem(QStringLiteral("No hay reservaciones disponibles"));
    for (const ReservationUser& r : reservations) {
        // The lambda captures nothing and sets only texts taken from the booking. The colours are
        // members of the controller, so they are applied to the returned item afterwards.
        ViewState& item = m_reservations.append<ReservationUser>(r, [](ViewState& it, const ReservationUser& b) {
            it(QStringLiteral("Description")).setText(b.Description);
            it(QStringLiteral("DayDate")).setText(day(b.DateStart));
            it(QStringLiteral("TimeStart")).setText(clock(b.DateStart));
            it(QStringLiteral("TimeFinish")).setText(clock(b.DateFinish));
            it(QStringLiteral("Status")).setText(ReservationStatus::ShownText(b.Status));
            it(QStringLiteral("Name")).setText(b.Facility.Name);
        });
        item.setObjectName(QStringLiteral("ItemReservation"));
        // Any other status keeps the widget's default colour and is told apart by its text alone.
        if (r.Status == ReservationStatus::Validated)
            item(QStringLiteral("Status")).setColor(colorSelected);
        else if (r.Status == ReservationStatus::Standby)
            item(QStringLiteral("Status")).setColor(colorBusy);
        if (!r.Facility.Image.isEmpty())
            UtilsCommon::Instance()->GetTextureWWW(r.Facility.Image, &item(QStringLiteral("Image")));
    }
}

void FacilitiesController::DeleteButton(int row)
{
    // A row without a booking record is ignored.
    if (const ReservationUser* r = m_reservations.record<ReservationUser>(row))
        DeleteReservationHandled(*r);
}

void FacilitiesController::DeleteReservationHandled(const ReservationUser& reservation)
{
    // A copy is stored, so the pending cancellation does not depend on the row, which
    // FillReservations may clear.
    currentReservation = reservation;
    // For a facility "Piscina" booked from 10:00 to 11:30 the title reads "Piscina el", the day,
    // then "de:" and the two times. Passing all four texts in one arg call keeps a "%2" inside a
    // facility's name from being replaced.
    panel(QStringLiteral("pnlDeleteReservation"))(QStringLiteral("Title"))
        .setText(QStringLiteral("%1 el %2 de: %3 a %4")
                     .arg(reservation.Facility.Name, day(reservation.DateStart), clock(reservation.DateStart),
                         clock(reservation.DateFinish)));
    SetPanel(QStringLiteral("DeleteReservation"));
}

void FacilitiesController::ConfirmDeleteHandled()
{
    if (!currentReservation)
        return;
    ShowLoader(QString());
    Form form;
    form.AddField(QStringLiteral("idUser"), AppDataConfig::Instance()->UserId());
    form.AddField(QStringLiteral("ReservationId"), currentReservation->Id);
    form.AddField(QStringLiteral("AssociationId"), AppDataConfig::Instance()->AssociationId());
    ServerConnect::Instance()->Post(
        QStringLiteral("DeleteReservation"), form, this, [this](const RequestResult& result) {
            // On a refusal the confirmation stays open with its booking still stored, so it can be
            // confirmed again.
            const auto envelope = AnswerCheck::Refusal(this, kDeleteTitle)(result);
            if (!envelope)
                return;
            ShowAlert(kDeleteTitle, QStringLiteral("La reservación se eliminó correctamente"), 0);
            // An answer without the fresh list asks for it instead of leaving the cancelled booking shown.
            const auto first = envelope->EntryAt(0);
            // Here the list sits inside the answer's first entry, unlike in ShowReservations,
            // which reads it from the envelope itself. Without a first entry there is no list.
            const auto list = first ? decodePayload<JsonList<ReservationUser>>(*first, QStringLiteral("Reservations"))
                                    : std::nullopt;
            // This tests whether a list arrived, not whether it has rows: after the last booking
            // is cancelled, an empty list shows the "no hay reservaciones" row without another
            // request.
            if (list)
                FillReservations(*list);
            else
                GetReservations();
            // Runs in both cases, without waiting for the answer to GetReservations.
            Return();
        });
}

} // namespace velmora
