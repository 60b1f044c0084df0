#pragma once

#include "Database.h"
#include "Media.h"
#include "SeedData.h"

#include "community/records/CommentBoxRecords.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora::devserver {

// The comment box of an association: residents' complaints and suggestions ("Comment"), the
// guard station's reports ("Report"), messages of the administration to a resident ("Admin")
// and between neighbours ("Chat"), each with its conversation.
//
// An entry's resident side (user_id, property_id) is what answers call `User`: the author of a
// comment, report or chat, the resident written to for an "Admin" message. A chat also names its
// recipient; an "Admin" message its writer (admin_id).
namespace CommentBox {

inline const QString kComment = QStringLiteral("Comment");
inline const QString kReport = QStringLiteral("Report");
inline const QString kAdmin = QStringLiteral("Admin");
inline const QString kChat = QStringLiteral("Chat");

// The subfolder of the pictures attached to guards' reports.
inline const QString kReportPictureFolder = QStringLiteral("reports");

// Where a user stands in the association of one of their properties.
struct Standing {
    qint64 userId = 0;
    qint64 propertyId = 0;
    qint64 associationId = 0;
    bool administration = false; // "Administrador" or "Secretario"
    bool guard = false; // "Vigilancia"
};
// The user's standing through that property; nullopt when the user is not linked to it.
std::optional<Standing> standing(Database::Session& s, qint64 userId, qint64 propertyId);
// Whether the user holds "Administrador" or "Secretario" in any property of the association.
bool isAdministrationOf(Database::Session& s, qint64 userId, qint64 associationId);
// Whether the association lets its neighbours message each other.
bool neighborChatEnabled(Database::Session& s, qint64 associationId);
// Whether the user may list the association's residents to write to one of them: its
// administration always, its residents (not its guard station) where neighbour chat is enabled.
bool mayMessageResidents(Database::Session& s, qint64 userId, qint64 associationId);

// One stored entry, as the rules need it.
struct Entry {
    qint64 id = 0;
    qint64 associationId = 0;
    QString type;
    QString status;
    qint64 userId = 0;
    qint64 propertyId = 0;
    qint64 recipientId = 0;
    qint64 recipientPropertyId = 0;
};
std::optional<Entry> find(Database::Session& s, qint64 entryId);

// How a viewer at one property stands towards an entry.
enum class Side { None, Resident, Recipient, Administration, Guard };
Side sideOf(const Standing& viewer, const Entry& entry);

// The entries a view shows, newest first, archived ones left out: "Admin" the association's
// comments, reports and administration messages; "Vigilant" its reports; "Neighbor" the user's
// own entries at the property and those written to the user there.
QList<CommentboxUser> list(
    Database::Session& s, const Standing& viewer, const QString& userType, const MediaStore& media);
// One entry as answers carry it.
CommentboxUser record(Database::Session& s, qint64 entryId, const MediaStore& media);

// The comment-box items addressed to the user at that property, for the dashboard's counter:
// replies and messages from others in the user's conversations, messages written to the user,
// and for the administration the association's comments and reports.
int activity(Database::Session& s, qint64 userId, qint64 propertyId);

} // namespace CommentBox

// Demo comment-box entries of Residencial Las Palmas with their conversations and a report of
// the guard station with a picture.
void seedCommentBoxDemoData(Database::Session& session, const SeedOptions& options);

} // namespace velmora::devserver
