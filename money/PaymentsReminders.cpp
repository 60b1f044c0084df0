// The resident's payment reminders: the list with each one's days and bar, and the form that
// creates a reminder or changes the one opened.

#include "money/PaymentsController.h"

#include "money/PaymentsShared.h"
#include "money/records/PaymentRules.h"
#include "net/Completion.h"
#include "text/DisplayText.h"
#include "time/Clock.h"

namespace velmora {

namespace R = PaymentRules;
using namespace payments;

namespace {

// Loads the reminders into a list and a table, and edits them through one form. Whether
// currentRemminder holds a value decides what a save does: empty creates, filled changes the
// reminder copied there when its row was opened. An accepted save asks for the whole list again
// rather than patching a row, so days and bars are worked out afresh in FillReminders.
const QString kFormTitle = QStringLiteral("Recordatorio");

} // namespace

void PaymentsController::ViewReminders()
{
    SetPanel(S("Reminders"));
    GetRemminders();
}

void PaymentsController::GetRemminders()
{
    ShowLoader(QString());
    Form form;
    addUserAndProperty(form);
    ServerConnect::Instance()->Post(
        S("GetReminderPayment"), form, this, [this](const RequestResult& result) { ShowRemindersAnswer(result); });
}

void PaymentsController::ShowRemindersAnswer(const RequestResult& result)
{
    const auto envelope = AnswerCheck::Refusal(this, S("Pagos"))(result);
    if (!envelope)
        return;
    const auto list = envelope->Decode<JsonList<PaymentReminder>>(S("ListReminders"));
    if (!list)
        return;
    listCurrentReminder = *list;
    FillReminders(listCurrentReminder);
}

void PaymentsController::FillReminders(const QList<PaymentReminder>& reminders)
{
    if (!reminders.isEmpty())
        m_reminders.clear();
    // Read once, so all rows count from the same instant even if the day turns during the loop.
    const QDateTime now = Clock::nowUtc();
    for (const PaymentReminder& reminder : reminders) {
        ViewState& item = m_reminders.append(reminder);
        item(S("Payment")).setText(reminder.Concept);
        // One count feeds colour, fill and text, so the three agree.
        const auto count = R::ReminderDayCount(reminder.DayOfMonth, now);
        Widget& bar = item(S("Bar"));
        bar.setColor(R::ReminderBarColor(count));
        bar.setValue(R::ReminderBarFill(count));
        item(S("ReamingDays")).setText(R::DueDayText(count));
    }
}

void PaymentsController::NewReminderHandled()
{
    // A new reminder: the form no longer edits the one opened last (its inputs keep their text).
    currentRemminder.reset();
    ui(S("pnlRemminder")).show();
}

void PaymentsController::EditReminderHandled(int row)
{
    if (const PaymentReminder* reminder = m_reminders.record<PaymentReminder>(row))
        EditReminderHandled(*reminder);
}

void PaymentsController::EditReminderHandled(const PaymentReminder& reminder)
{
    // A copy, since the row it came from goes when the table is redrawn; the save needs its Id.
    currentRemminder = reminder;
    ui(S("txtConcept")).setText(reminder.Concept);
    ui(S("txtDateReminder")).setText(display::DayAndDate(reminder.PaymentDate.date()));
    // The save takes its date from the calendar, not from the text box above, so both have to be
    // set.
    m_calendar.SelectDate(reminder.PaymentDate.date());
    if (const auto position = R::SliderForRepetition(reminder.Type))
        ui(S("sldRepetition")).setValue(*position);
    ui(S("pnlRemminder")).show();
}

void PaymentsController::CloseReminderHandled()
{
    // currentRemminder and the inputs stay as they are; NewReminderHandled is what ends an edit.
    ui(S("pnlRemminder")).hide();
}

void PaymentsController::SaveReminderHandled()
{
    if (ui(S("txtConcept")).text().isEmpty() || !m_calendar.validDate()) {
        ShowAlert(kFormTitle, S("Debes regsitrar los datos del formulario"), 1);
        return;
    }
    // A slider position without a repetition gives an empty text and stops the save.
    const QString repetition = R::RepetitionForSlider(ui(S("sldRepetition")).value());
    if (repetition.isEmpty()) {
        ShowAlert(kFormTitle, S("Debes registrar los datos del formulario"), 1);
        return;
    }
    // Starts from the opened reminder so that its Id and the fields the form does not set survive;
    // a new one starts from defaults.
    PaymentReminder reminder = currentRemminder.value_or(PaymentReminder {});
    reminder.PaymentDate = QDateTime(m_calendar.SelectedDate(), QTime(0, 0));
    reminder.Concept = ui(S("txtConcept")).text();
    reminder.Type = repetition;
    if (currentRemminder)
        currentRemminder = reminder;
    SaveReminder(reminder);
}

void PaymentsController::SaveReminder(const PaymentReminder& reminder)
{
    ShowLoader(QString());
    Form form;
    addUserAndProperty(form);
    // The time is left out: 5 March 2025 goes as 2025-03-05.
    form.AddField(S("DatePayment"), reminder.PaymentDate.date().toString(S("yyyy-MM-dd")));
    form.AddField(S("Concept"), reminder.Concept);
    form.AddField(S("Type"), reminder.Type);
    form.AddField(S("idRemminder"), reminder.Id);
    ServerConnect::Instance()->Post(S("SaveReminderPayment"), form, this, [this](const RequestResult& result) {
        if (!AnswerCheck::Refusal(this, S("Recordatorio de pagos"))(result))
            return;
        // Reached on acceptance; a refused save leaves the form open with what was typed.
        GetRemminders();
        ui(S("pnlRemminder")).hide();
    });
}

} // namespace velmora
