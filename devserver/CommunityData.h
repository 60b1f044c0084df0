#pragma once

#include "Database.h"
#include "Media.h"
#include "SeedData.h"

#include "community/records/CommunityRecords.h"
#include "community/records/NewsRecords.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora::devserver {

// The association's notices with their reactions and comments, and its community board, read
// into the client's records; the membership and role checks their endpoints share.
namespace CommunityData {

// The subfolders of the pictures of notices and of adverts.
inline const QString kNewsPictureFolder = QStringLiteral("news");
inline const QString kAdvertPictureFolder = QStringLiteral("community");

// Whether the user holds a property in the association.
bool isMember(Database::Session& s, qint64 userId, qint64 associationId);
// Whether the user holds "Administrador" or "Secretario" in a property of the association.
bool canPublish(Database::Session& s, qint64 userId, qint64 associationId);
// The association of a property (0 when there is none).
qint64 associationOf(Database::Session& s, qint64 propertyId);

// Every notice of the association, newest first, with reactions and comments (oldest first).
QList<NewsUser> news(Database::Session& s, qint64 associationId, const MediaStore& media);
// The association of a notice, or of the notice a comment belongs to; nullopt when unknown.
std::optional<qint64> associationOfNotice(Database::Session& s, qint64 noticeId);
std::optional<qint64> associationOfComment(Database::Session& s, qint64 commentId);
// A property's reaction ("Like" or "Dislike") to a notice or a comment: a repeated reaction is
// withdrawn, and a reaction replaces the property's other one.
void react(
    Database::Session& s, const char* table, const char* key, qint64 id, qint64 propertyId, const QString& reaction);

// Every advert of the association, newest first, with its pictures in upload order.
QList<AdviceCommunity> adverts(Database::Session& s, qint64 associationId, const MediaStore& media);

// Adds one item to the counted area ("notices" or "community") of every property of the
// association, so that its residents' badges show it.
void countNewItem(Database::Session& s, qint64 associationId, const char* area);

} // namespace CommunityData

// Demo notices of Residencial Las Palmas with pictures, reactions and comments, and adverts
// of its community board with pictures, dated from the moment of seeding.
void seedCommunityDemoData(Database::Session& session, const SeedOptions& options);

} // namespace velmora::devserver
