#pragma once

// The small helpers that the payments and finances controllers' section files share. Internal
// to money/: the screens' public headers do not include it.

#include "money/PaymentsController.h"
#include "net/Completion.h"
#include "net/Form.h"
#include "records/Neighbor.h"
#include "state/AppDataConfig.h"
#include "json/Json.h"
#include "json/JsonList.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace velmora::payments {

// A text of the screen as written in the source (UTF-8: accents and "ñ" included).
inline QString S(const char* text)
{
    return QString::fromUtf8(text);
}

inline QString fullName(const ProfileUserNeighbor& user)
{
    return user.Name + QLatin1Char(' ') + user.LastName;
}

// A home as the resident lists show it: street and number.
inline QString homeText(const NeighborProperty& home)
{
    return home.Street + QStringLiteral(" #") + QString::number(home.NumExt);
}

// The title of the partial payment's alerts, the resident's and the staff's.
inline const QString kPartialTitle = QStringLiteral("Cálculo de abono");

// The fields of a GetAllDetailPayments call: a resident's statement of a property from one day
// to another, in the logged-in user's association.
inline Form statementForm(int residentId, int residentPropertyId, const QDate& from, const QDate& to)
{
    Form form;
    form.AddField(S("idUser"), residentId);
    form.AddField(S("AssociationId"), AppDataConfig::Instance()->AssociationId());
    form.AddField(S("period"), from.toString(S("yyyy-MM-dd")));
    form.AddField(S("period2"), to.toString(S("yyyy-MM-dd")));
    form.AddField(S("PropertyId"), residentPropertyId);
    return form;
}

// The charges a payment call registers, as its "Payments" field carries them (none as "[]").
inline QString paymentsField(const QList<PaymentUser>& charges)
{
    JsonList<PaymentUser> payments(charges);
    payments.setPresent(true);
    return QString::fromUtf8(json::toJson(payments));
}

// The check of a call that registers a payment: a refusal is an error alert.
inline AnswerCheck paymentRegistrationCheck(Feedback* screen)
{
    AnswerCheck check = AnswerCheck::Refusal(screen, S("Error al registrar pago"));
    check.refusalType = 2;
    return check;
}

// The month at `index` of a statement on screen; null when there is none.
inline StatementMonth* monthAt(std::vector<StatementMonth>& months, int index)
{
    return index >= 0 && size_t(index) < months.size() ? &months[size_t(index)] : nullptr;
}
inline const StatementMonth* monthAt(const std::vector<StatementMonth>& months, int index)
{
    return index >= 0 && size_t(index) < months.size() ? &months[size_t(index)] : nullptr;
}

// The charges table of that month, for the view; null when there is none.
inline QObject* monthTable(const std::vector<StatementMonth>& months, int index)
{
    const StatementMonth* month = monthAt(months, index);
    return month ? month->table : nullptr;
}

// The charge at `row` of that month; null when there is none.
inline std::shared_ptr<PaymentUser> chargeAt(const std::vector<StatementMonth>& months, int month, int row)
{
    const StatementMonth* shown = monthAt(months, month);
    if (!shown || row < 0 || row >= shown->charges.size())
        return nullptr;
    return shown->charges.at(row);
}

} // namespace velmora::payments
