#pragma once

#include "json/Json.h"

#include <QDateTime>
#include <QString>

namespace velmora {

// The status values of a charge, as the server spells them.
namespace PaymentStatus {
inline const QString NoPay = QStringLiteral("NoPay");
inline const QString ChargePending = QStringLiteral("ChargePending");
inline const QString Standby = QStringLiteral("Standby");
inline const QString Pay = QStringLiteral("Pay");
inline const QString Partial = QStringLiteral("Partial");
inline const QString PayInitial = QStringLiteral("PayInitial");
inline const QString Reject = QStringLiteral("Reject");
} // namespace PaymentStatus

// The kinds of a discount.
namespace DiscountType {
inline const QString Amount = QStringLiteral("Monto");
inline const QString Percentage = QStringLiteral("Porcentaje");
} // namespace DiscountType

// One discount of a payment concept, granted when NumPeriod charges of it are paid together.
struct DiscountPayment {
    int NumPeriod = 0;
    double Discount = 0;
    QString Type;

    VELMORA_RECORD(DiscountPayment, NumPeriod, Discount, Type)
};

// One charge of one property for one month (also a payment concept, a custom payment or an
// entry of a payment's history).
struct PaymentUser {
    int Id = 0;
    QString Name;
    QString Description;
    QString Status;
    QDateTime RegisterDate;
    double Payment = 0;
    int DayMonth = 0;
    QString Type;
    QDateTime PaymentDate;
    QString Image;
    int MonthPay = 0;
    int YearPay = 0;
    int IdPaymentAssociation = 0;
    int PendingPayments = 0;
    double PendingAmountPayment = 0;
    int ServiceQuantity = 0;
    QString ServiceFee;
    QString ServiceImage;
    int ServiceQuantityPrevious = 0;
    QString ServiceUnit;
    JsonList<DiscountPayment> DiscountsPayment;
    double Subtotal = 0;
    double Surcharge = 0;

    VELMORA_RECORD(PaymentUser, Id, Name, Description, Status, RegisterDate, Payment, DayMonth, Type, PaymentDate,
        Image, MonthPay, YearPay, IdPaymentAssociation, PendingPayments, PendingAmountPayment, ServiceQuantity,
        ServiceFee, ServiceImage, ServiceQuantityPrevious, ServiceUnit, DiscountsPayment, Subtotal, Surcharge)
};

// One month of a statement.
struct DetailPaymentsUser {
    int Month = 0;
    int Year = 0;
    JsonList<PaymentUser> Payments;
    double Amount = 0;

    VELMORA_RECORD(DetailPaymentsUser, Month, Year, Payments, Amount)
};

// A property's statement for a period.
struct PaymentData {
    double PendingAmount = 0;
    QDateTime ConsultationDate;
    JsonList<PaymentUser> PaymentsUser;
    int PendingPays = 0;
    JsonList<DetailPaymentsUser> PaymentsDetails;
    // Of PendingAmount, what the years before the period's owe, and the oldest of them (0: none).
    // A server that does not send them leaves them at zero: no earlier debt is shown.
    double PendingAmountPreviousYears = 0;
    int OldestPendingYear = 0;

    VELMORA_RECORD(PaymentData, PendingAmount, ConsultationDate, PaymentsUser, PendingPays, PaymentsDetails,
        PendingAmountPreviousYears, OldestPendingYear)
};

// What the association's web payment page receives for each charge to pay.
struct PaymentUserShort {
    int IdPaymentAssociation = 0;
    double Payment = 0;
    int MonthPay = 0;
    int YearPay = 0;

    VELMORA_RECORD(PaymentUserShort, IdPaymentAssociation, Payment, MonthPay, YearPay)
};

// A reminder the resident keeps for a recurring payment.
struct PaymentReminder {
    int Id = 0;
    QString Concept;
    QString Type;
    QString Status;
    QDateTime RegisterDate;
    QDateTime PaymentDate;
    int DayOfMonth = 0;

    VELMORA_RECORD(PaymentReminder, Id, Concept, Type, Status, RegisterDate, PaymentDate, DayOfMonth)
};

} // namespace velmora
