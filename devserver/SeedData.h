#pragma once

#include "Database.h"

#include <QString>

namespace velmora::devserver {

// What the demo data depends on at run time.
struct SeedOptions {
    QString demoPassword; // the password of every demo user (--demo-password, VELMORA_DEMO_PASSWORD)
};

// The demo association "Residencial Las Palmas" with one user per standing: owner, tenant,
// administrator, secretary, treasurer, guard station, and a user without property.
void seedDemoData(Database::Session& session, const SeedOptions& options);

// The dashboard's demo data: the counters of every property, the demo pictures (association,
// properties, Lucía's profile), and two more properties of residente@velmora.test: Casa Almendro
// (owner, same association) and Depto. Magnolia 4B in a second association, Condominio Los Arcos
// (not owner, area Voting).
void seedDashboardDemoData(Database::Session& session, const SeedOptions& options);

// Demo visitor codes of residente@velmora.test at Casa Olivo, dated from the moment of seeding:
// a permanent code, a party with one guest admitted by the guard station and one validation in
// its trail, and a single visit that came and left.
void seedAccessDemoData(Database::Session& session, const SeedOptions& options);

// What the guard station of Residencial Las Palmas finds in the demo, dated from the moment of
// seeding and valid for a few days: pending delivery notices of three residents, a service
// visit at Casa Ceiba still inside (its plates in the trail), a visit to Casa Laurel that came
// and left, an unused code of Casa Nogal; Casa Laurel is not receiving visits.
void seedGuardDemoData(Database::Session& session, const SeedOptions& options);

// Two years of charges (last year and this one) for the residents' homes, dated from the moment of
// seeding: Casa Olivo up to date with a receipt under review, a partial payment and a rejected
// receipt this month; Casa Encino, Lucía's fourth home, and the tenant's Casa Jacaranda behind on
// past months (debtors); the concepts of Residencial Las Palmas with their discounts; reminders.
void seedPaymentDemoData(Database::Session& session, const SeedOptions& options);
// Each charge of a payment gets its own decision (payment_charges.decision: 'Standby' under review,
// 'Pay', 'Reject'; payment_charges.whole: the part settled all the charge owed then), taken from
// its payment where none was kept; the treasurer's home reads water by meter, so the staff's
// service readings have a charge to show; Casa Roble paid three months ahead with the discount.
void seedPaymentDecisions(Database::Session& session, const SeedOptions& options);
// The places of both demo associations (the seven built-in pictures at Las Palmas, one place
// with a picture of its own at Los Arcos) and demo alerts at Las Palmas: an active
// neighbour-watch alert of the tenant with a picture, an attended fire, an attended SOS.
void seedAlertDemoData(Database::Session& session, const SeedOptions& options);
// Polls of both associations (open ones, one Casa Olivo voted in, a closed one with its votes)
// and the facilities of Residencial Las Palmas with their hours and a few bookings in the
// coming days, dated from the moment of seeding.
void seedCommunityVotingAndFacilitiesDemoData(Database::Session& session, const SeedOptions& options);
// The household of Casa Olivo (residente@velmora.test): a nurse and a cleaner with their
// permanent access codes, the family car and the dog.
void seedHouseholdDemoData(Database::Session& session, const SeedOptions& options);

} // namespace velmora::devserver

namespace velmora::devserver {

// The registration tokens of Residencial Las Palmas: LPALMAS01 with the address it pre-registered
// (Calle Ficus 34, 45110) and LPALMAS02 without one; and a subtoken of Lucía's Casa Olivo,
// OLIVO-7K2M, opening the areas Payments and Voting, not used yet.
void seedRegistrationDemoData(Database::Session& session, const SeedOptions& options);

// Coupons of four businesses at Las Palmas (one with few left, one without web page nor
// position); Lucía holds a code for the coffee.
void seedCouponDemoData(Database::Session& session, const SeedOptions& options);
// Five folders of Las Palmas, four with a PDF document of the server's own making, one empty.
void seedDocumentDemoData(Database::Session& session, const SeedOptions& options);
// Two more subtokens of Lucía's Casa Olivo beside OLIVO-7K2M: "Active", the one Mariana (the demo
// Facebook person, admitted with Payments) joined with, and one for a tenant, waiting.
void seedSubtokenDemoData(Database::Session& session, const SeedOptions& options);
// The access tags of Lucía's vehicles: at Casa Olivo a sticker on, used, notifying, and a card
// she switched off, never used, silent; at Casa Almendro a sticker whose property the
// association switched off; at Casa Encino, behind on its dues, a sticker the debt keeps off.
void seedTagDemoData(Database::Session& session, const SeedOptions& options);

} // namespace velmora::devserver
