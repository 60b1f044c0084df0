#pragma once

#include "records/Neighbor.h"
#include "json/Json.h"

#include <QDateTime>
#include <QString>

namespace velmora {

// One movement of an income or expense line.
struct FinancialDetail {
    QString Concept;
    double Amount = 0;
    QDateTime Date;
    QString Image;
    QString Description;
    int Id = 0; // the expense's PurchaseId; 0 or less: not an editable expense
    QString PaymentMethod; // how an expense was paid; empty when not told

    VELMORA_RECORD(FinancialDetail, Concept, Amount, Date, Image, Description, Id, PaymentMethod)
};

// One income or expense line of a month.
struct FinancialResult {
    QString Concept;
    double Amount = 0;
    JsonList<FinancialDetail> Detail;

    VELMORA_RECORD(FinancialResult, Concept, Amount, Detail)
};

// What one property owes on an account receivable.
struct NeighborInAsociationDebtor {
    std::optional<ProfileUserNeighbor> Neighbor;
    std::optional<NeighborProperty> Property;
    double Amount = 0;

    VELMORA_RECORD(NeighborInAsociationDebtor, Neighbor, Property, Amount)
};

struct AccountReceivaible {
    int Id = 0;
    QString Account;
    double Amount = 0;
    JsonList<NeighborInAsociationDebtor> Debtors;

    VELMORA_RECORD(AccountReceivaible, Id, Account, Amount, Debtors)
};

// The association's finances for one month.
struct PublicFinances {
    int Pay = 0;
    int NoPay = 0;
    QDateTime ConsultationDate;
    double CurrentAmount = 0;
    JsonList<FinancialResult> In;
    JsonList<FinancialResult> Out;
    int MonthPay = 0;
    int YearPay = 0;
    JsonList<NeighborInAsociation> PayNeighbor;
    JsonList<NeighborInAsociation> NoPayNeighbor;
    double PayAmount = 0;
    double NoPayAmount = 0;
    JsonList<AccountReceivaible> AccountsReceivables;

    VELMORA_RECORD(PublicFinances, Pay, NoPay, ConsultationDate, CurrentAmount, In, Out, MonthPay, YearPay, PayNeighbor,
        NoPayNeighbor, PayAmount, NoPayAmount, AccountsReceivables)
};

// A kind of expense.
struct PurchaseAssocType {
    int Id = 0;
    QString Name;
    QString Description;

    VELMORA_RECORD(PurchaseAssocType, Id, Name, Description)
};

// A deposit made by a property.
struct DepositAssocProperty {
    int Id = 0;
    double Amount = 0;
    QString AditionalInfo;
    std::optional<NeighborProperty> Property;

    VELMORA_RECORD(DepositAssocProperty, Id, Amount, AditionalInfo, Property)
};

} // namespace velmora
