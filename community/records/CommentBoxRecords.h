#pragma once

// The comment box's entries as the server sends them. Field names are the server's JSON keys.

#include "records/Neighbor.h"
#include "json/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace velmora {

// One message of an entry's conversation. Owner "User" marks a message of the entry's author.
struct MessageCommentboxUser {
    int Id = 0;
    QString Content;
    QString Status;
    QDateTime CommentDate;
    QString Owner;

    VELMORA_RECORD(MessageCommentboxUser, Id, Content, Status, CommentDate, Owner)

    bool IsOwn() const { return Owner == QLatin1String("User"); }
};

// One entry of the comment box: a complaint or suggestion, a guard's report, a message of the
// administration or of a neighbour, with the administration's reply and the conversation.
struct CommentboxUser {
    int Id = 0;
    QString Content;
    QString Status;
    QDateTime CommentDate;
    std::optional<QString> Reply; // absent while there is none; an empty text is a reply
    QDateTime ReplyDate;
    std::optional<NeighborInAsociation> User;
    std::optional<NeighborInAsociation> Admin;
    QString Type;
    QString Image;
    JsonList<MessageCommentboxUser> Messages;

    VELMORA_RECORD(
        CommentboxUser, Id, Content, Status, CommentDate, Reply, ReplyDate, User, Admin, Type, Image, Messages)

    bool IsRead() const { return Status == QLatin1String("Read"); }
    bool IsReport() const { return Type == QLatin1String("Report"); }
    bool IsFromAdministration() const { return Type == QLatin1String("Admin"); }
    bool HasReply() const { return Reply.has_value(); }

    // The author and the author's property, or empty ones when the server sent none.
    const ProfileUserNeighbor& Author() const
    {
        static const ProfileUserNeighbor none;
        return User && User->Neighbor ? *User->Neighbor : none;
    }
    const NeighborProperty& AuthorProperty() const
    {
        static const NeighborProperty none;
        return User && User->Property ? *User->Property : none;
    }
};

} // namespace velmora
