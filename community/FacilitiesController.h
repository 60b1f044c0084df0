#pragma once

#include "community/records/ReservationRecords.h"
#include "dates/DatetimeInput.h"
#include "ui/DemoAccess.h"
#include "ui/ListModel.h"
#include "ui/ScreenController.h"

#include "ui/Tone.h"
#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace velmora {

struct RequestResult;

// The facilities screen: the resident's bookings (cancelled from here) and the booking form,
// where a facility is picked from a carousel, a day from a date input and a run of half-hour
// slots from the grid the server sends. The server decides which slots are free.
class FacilitiesController : public ScreenController {
    Q_OBJECT
    Q_PROPERTY(QObject* reservations READ reservationsObject CONSTANT)
    Q_PROPERTY(QObject* facilities READ facilitiesObject CONSTANT)
    Q_PROPERTY(QObject* hours READ hoursObject CONSTANT)
    Q_PROPERTY(QObject* dateReservation READ dateReservationObject CONSTANT)

public:
    explicit FacilitiesController(QObject* parent = nullptr);

    QDateTime selectedDate;
    QList<MinDisponibility> listMinSelected;
    std::optional<ReservationUser> currentReservation;

    QColor colorSelected = Tone::primary;
    QColor colorEnabled = Tone::successSurface;
    QColor colorBusy = Tone::warning;
    QColor colorSlotTaken = Tone::warningSurface; // behind the slot's own text
    QColor colorDisabled = Tone::divider;

    void Start() override;

    Q_INVOKABLE void NewReservationHandled();
    // The facility item of that row is to be centred (a swipe or an arrow of the carousel);
    // the widget "Carousel" holds the row the view centres.
    Q_INVOKABLE void SelectFacility(int row);
    void SelectedDateReservation(const QDateTime& date);
    // The toggle "0" (full hour) or "30" (half past) of a grid row changed; its checked state
    // is what the person set.
    Q_INVOKABLE void SelectMinToReserve(int row, const QString& toggle);
    Q_INVOKABLE void SaveReservationHandled();
    void DeleteReservationHandled(const ReservationUser& reservation);
    // A booking row's delete button.
    Q_INVOKABLE void DeleteButton(int row);
    Q_INVOKABLE void ConfirmDeleteHandled();
    Q_INVOKABLE void RefreshScene();

    // A slot joins the chosen run when none is chosen yet, or when it starts from 30 minutes
    // before the first chosen slot to 60 minutes after the last one, both ends included.
    static bool AcceptsSlot(const QList<MinDisponibility>& chosen, const QDateTime& slot);
    // "$ " and the price with two decimals and the device's separators; "Gratis" for a
    // facility that costs nothing.
    static QString PriceText(double price);

    void FillReservations(const QList<ReservationUser>& reservations);
    void FillFacilities();
    void FillSlotGrid(const QList<HourDisponibility>& hours);

    ListModel& reservations() { return m_reservations; }
    ListModel& facilities() { return m_facilities; }
    ListModel& hours() { return m_hours; }
    DatetimeInput& dateReservation() { return m_dateReservation; }

private:
    friend struct DemoAccess<FacilitiesController>;

    QList<AssociationFacility> listFacilities;
    int SelectedFacilityId = 0;

    void GetReservations();
    void ShowReservations(const RequestResult& result);
    void GetDisponibility(int facilityId, const QDateTime& day);
    void ShowDisponibility(const RequestResult& result, int facilityId, const QDate& day);
    void SetUpToggle(Widget& toggle, const MinDisponibility& slot);
    // The facility of a carousel row, read from the item's name; 0 for none.
    int facilityIdAt(int row);
    void ShowPrice(int facilityId);
    void SortChosen();

    QObject* reservationsObject() { return &m_reservations; }
    QObject* facilitiesObject() { return &m_facilities; }
    QObject* hoursObject() { return &m_hours; }
    QObject* dateReservationObject() { return &m_dateReservation; }

    ListModel m_reservations;
    ListModel m_facilities;
    ListModel m_hours;
    DatetimeInput m_dateReservation;
};

} // namespace velmora
