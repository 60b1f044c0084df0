#pragma once

#include "json/Json.h"
#include "json/Record.h"

#include <QDateTime>
#include <QString>

// The money records as they travel between the client and the server, with the server's
// spellings; field order is the wire order.
namespace velmora::devserver {

struct DiscountPayment {
    int NumPeriod = 0;
    double Discount = 0;
    QString Type; // "Monto" (fixed amount) or "Porcentaje"

    VELMORA_RECORD(DiscountPayment, NumPeriod, Discount, Type)
};

// One charge of one property for one month (also a history entry of a payment).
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

struct DetailPaymentsUser {
    int Month = 0;
    int Year = 0;
    JsonList<PaymentUser> Payments;
    double Amount = 0;

    VELMORA_RECORD(DetailPaymentsUser, Month, Year, Payments, Amount)
};

struct PaymentData {
    double PendingAmount = 0;
    QDateTime ConsultationDate;
    JsonList<PaymentUser> PaymentsUser;
    int PendingPays = 0;
    JsonList<DetailPaymentsUser> PaymentsDetails;

    VELMORA_RECORD(PaymentData, PendingAmount, ConsultationDate, PaymentsUser, PendingPays, PaymentsDetails)
};

// What the client hands the web payment page for each charge to pay.
struct PaymentUserShort {
    int IdPaymentAssociation = 0;
    double Payment = 0;
    int MonthPay = 0;
    int YearPay = 0;

    VELMORA_RECORD(PaymentUserShort, IdPaymentAssociation, Payment, MonthPay, YearPay)
};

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

} // namespace velmora::devserver
