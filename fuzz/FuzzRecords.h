#pragma once

// Every record the client decodes, once, for the records fuzz target and its seeds. A record
// added to the client is added here.

#include "community/records/CommentBoxRecords.h"
#include "community/records/CommunityRecords.h"
#include "community/records/NewsRecords.h"
#include "home/records/TagRecords.h"
#include "money/records/PaymentRecords.h"
#include "net/ResponseAPI.h"
#include "records/AccessRecords.h"
#include "records/Household.h"
#include "records/Neighbor.h"
#include "security/records/AlertRecords.h"

#include <QDir>
#include <QFile>

// clang-format off
#define VELMORA_FUZZ_RECORDS(X) \
    X(MessageCommentboxUser) \
    X(AdviceCommunity) \
    X(CommentUser) \
    X(NewsUser) \
    X(StaffPerson) \
    X(Vehicle) \
    X(Pet) \
    X(ProfileUserNeighbor) \
    X(AssociationNeighbor) \
    X(DashboardProperty) \
    X(NeighborProperty) \
    X(NeighborInAsociation) \
    X(DiscountPayment) \
    X(PaymentUser) \
    X(DetailPaymentsUser) \
    X(PaymentData) \
    X(PaymentUserShort) \
    X(PaymentReminder) \
    X(VisitCodeExtra) \
    X(AuthorizedPersonAccess) \
    X(VisitCodeVigilant) \
    X(VigilantinPlace) \
    X(VigilantAlert) \
    X(Dataresponse) \
    X(ResponseAPI) \
    X(TagPropertyMobile)
// clang-format on

namespace velmora::fuzz {

// Seed n of record r is the byte (2r + list) and the JSON text, as the target reads it.
inline void writeRecordSeeds(const QString& dir)
{
    QDir().mkpath(dir);
    int index = 0;
    const auto write = [&](const QByteArray& single, const QByteArray& list) {
        for (int asList = 0; asList < 2; ++asList) {
            QFile file(QDir(dir).filePath(QStringLiteral("record-%1-%2").arg(index).arg(asList ? "list" : "one")));
            if (file.open(QIODevice::WriteOnly))
                file.write(char(index * 2 + asList) + (asList ? list : single));
        }
        ++index;
    };
#define VELMORA_FUZZ_SEED_(R) write(json::toJson(R {}), json::toJson(JsonList<R>(QList<R> { R {}, R {} })));
    VELMORA_FUZZ_RECORDS(VELMORA_FUZZ_SEED_)
#undef VELMORA_FUZZ_SEED_
}

} // namespace velmora::fuzz
