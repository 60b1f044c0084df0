#pragma once

#include "records/Household.h"
#include "json/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace velmora {

// Roles a user may hold in a property's association; compared exactly.
namespace Role {
// These are data, not labels for display: HasRole looks them up in RolesUser, so translating or
// respelling one changes who holds the role.
inline const QString Administrator = QStringLiteral("Administrador");
inline const QString Secretary = QStringLiteral("Secretario");
inline const QString Treasurer = QStringLiteral("Finanzas");
inline const QString Guard = QStringLiteral("Vigilancia");
} // namespace Role

// Areas an owner opens to a non-owner.
namespace Area {
inline const QString Payments = QStringLiteral("Payments");
inline const QString Finances = QStringLiteral("Finances");
inline const QString Reservations = QStringLiteral("Reservations");
inline const QString Voting = QStringLiteral("Voting");
} // namespace Area

// The logged-in user.
struct ProfileUserNeighbor {
    int Id = 0;
    QString Name;
    QString LastName;
    QDateTime BirthDay;
    QDateTime DateTime;
    QString Phone;
    QString Email;
    QString Status;
    QString LoginType;
    QString ReferenceLogin;
    QString ImageProfile;
    QDateTime LastLogin;
    QString TokenPushNotification;
    JsonList<QString> Interest;
    QString Gender;
    QString AccessCode;
    QDateTime AccessCodeDate;

    VELMORA_RECORD(ProfileUserNeighbor, Id, Name, LastName, BirthDay, DateTime, Phone, Email, Status, LoginType,
        ReferenceLogin, ImageProfile, LastLogin, TokenPushNotification, Interest, Gender, AccessCode, AccessCodeDate)

    QString FullName() const { return Name + QLatin1Char(' ') + LastName; }
};

// The association a property belongs to, with the switches by which it shapes the client.
struct AssociationNeighbor {
    int Id = 0;
    QString Name;
    QString Description;
    QString Type;
    QString Image;
    QString City;
    QString Mun;
    QString Province;
    QString Country;
    QString Status;
    // Text rather than bool: an unset switch is an empty string, and a mere test for non-empty
    // text would also take "false" as on.
    QString EnabledFinancial;
    QString EnabledComments;
    QString EnabledNameNeighbor;
    QString AddonShare;
    QString EnabledImageDashboard;
    QString EnabledPreloader;
    QString EnabledNeighborChat;

    VELMORA_RECORD(AssociationNeighbor, Id, Name, Description, Type, Image, City, Mun, Province, Country, Status,
        EnabledFinancial, EnabledComments, EnabledNameNeighbor, AddonShare, EnabledImageDashboard, EnabledPreloader,
        EnabledNeighborChat)
};

// Activity counters of a property: per area a total and the number already seen.
struct DashboardProperty {
    QDateTime LastUpdate;
    // Each counter has a partner with the prefix Tot, as Payments and TotPayments. Nothing here
    // keeps a pair in step, so a difference of the two can come out negative.
    int Payments = 0;
    int Finances = 0;
    int Notices = 0;
    int Community = 0;
    int Documents = 0;
    int Tickets = 0;
    int Vigilant = 0;
    int Access = 0;
    int Voting = 0;
    int TotPayments = 0;
    int TotFinances = 0;
    int TotNotices = 0;
    int TotCommunity = 0;
    int TotDocuments = 0;
    int TotTickets = 0;
    int TotVigilant = 0;
    int TotAccess = 0;
    int TotVoting = 0;
    int sos = 0;
    int Totsos = 0;
    int Comments = 0;
    int TotComments = 0;

    VELMORA_RECORD(DashboardProperty, LastUpdate, Payments, Finances, Notices, Community, Documents, Tickets, Vigilant,
        Access, Voting, TotPayments, TotFinances, TotNotices, TotCommunity, TotDocuments, TotTickets, TotVigilant,
        TotAccess, TotVoting, sos, Totsos, Comments, TotComments)
};

// One property of the user, with the user's standing in it.
struct NeighborProperty {
    int Id = 0;
    QString Name;
    QString Image;
    QString Type;
    QString Latitude;
    QString Longuitude;
    int NumExt = 0;
    int NumInt = 0;
    QString Street;
    QString ZipCode;
    QString Status;
    QDateTime RegisterDate;
    // An absent association differs from one whose fields are all empty; Association() hides that
    // difference from callers that only read.
    std::optional<AssociationNeighbor> Assocation;
    std::optional<DashboardProperty> Dashboard;
    JsonList<QString> RolesUser;
    QString StatusVisit;
    bool IsOwner = false;
    JsonList<QString> Areas;
    QString FinancialStatus;
    JsonList<StaffPerson> Staff;
    JsonList<Vehicle> Vehicules;
    JsonList<Pet> Pets;

    VELMORA_RECORD(NeighborProperty, Id, Name, Image, Type, Latitude, Longuitude, NumExt, NumInt, Street, ZipCode,
        Status, RegisterDate, Assocation, Dashboard, RolesUser, StatusVisit, IsOwner, Areas, FinancialStatus, Staff,
        Vehicules, Pets)

    bool HasRole(const QString& role) const { return RolesUser.contains(role); }
    // IsOwner plays no part in the answer: an owner with an empty Areas gets false, so a caller
    // that lets owners in everywhere has to test IsOwner too.
    bool HasArea(const QString& area) const { return Areas.contains(area); }
    // The comparison is case-sensitive; an empty or unknown status counts as not in debt.
    bool IsDebtor() const { return FinancialStatus == QLatin1String("Debtor"); }
    // The association, or an empty one when the server sent none.
    const AssociationNeighbor& Association() const
    {
        // The static object lives until the program ends, so a reference to it stays valid. A
        // reference to the real association lasts only as long as this property and its
        // Assocation, so do not keep one taken from a temporary.
        static const AssociationNeighbor none;
        return Assocation ? *Assocation : none;
    }
};

// A resident together with the property through which they act.
struct NeighborInAsociation {
    // Either half can be absent without the other, so test each one separately.
    std::optional<ProfileUserNeighbor> Neighbor;
    std::optional<NeighborProperty> Property;

    VELMORA_RECORD(NeighborInAsociation, Neighbor, Property)
};

} // namespace velmora
