#pragma once

#include "records/Neighbor.h"
#include "json/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace velmora {

// One comment on a notice. Like and Dislike hold the properties that reacted, not persons.
struct CommentUser {
    int Id = 0;
    QString Content;
    QString Status;
    QDateTime RegisterDate;
    JsonList<int> Like;
    JsonList<int> Dislike;
    std::optional<NeighborInAsociation> Owner;

    VELMORA_RECORD(CommentUser, Id, Content, Status, RegisterDate, Like, Dislike, Owner)
};

// One notice of the association, with its reactions and comments in the server's order.
struct NewsUser {
    int Id = 0;
    QString Title;
    QString Content;
    QString Status;
    QDateTime NewDate;
    QString Image;
    JsonList<int> Like;
    JsonList<int> Dislike;
    JsonList<CommentUser> Comments;

    VELMORA_RECORD(NewsUser, Id, Title, Content, Status, NewDate, Image, Like, Dislike, Comments)
};

} // namespace velmora
