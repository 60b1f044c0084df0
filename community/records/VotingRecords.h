#pragma once

#include "json/Json.h"

#include <QDateTime>
#include <QString>

namespace velmora {

// One option of a poll; PercentVote is its share of the votes, 0 to 100.
struct OptionUserVoting {
    int Id = 0;
    QString Option;
    QString Description;
    double PercentVote = 0;
    QString Image;

    VELMORA_RECORD(OptionUserVoting, Id, Option, Description, PercentVote, Image)
};

// One poll as the selected property sees it: OptionSelected is the option it voted for (0: none).
struct UserVoting {
    int Id = 0;
    QString Title;
    QString Description;
    QString Status;
    QDateTime RegisterDate;
    QDateTime LimitDate;
    JsonList<OptionUserVoting> OptionsList;
    int OptionSelected = 0;
    int TotalVotes = 0;
    double NotVote = 0;

    VELMORA_RECORD(UserVoting, Id, Title, Description, Status, RegisterDate, LimitDate, OptionsList, OptionSelected,
        TotalVotes, NotVote)
};

namespace VotingStatus {
inline const QString Active = QStringLiteral("Active");
inline const QString Closed = QStringLiteral("Closed");
} // namespace VotingStatus

} // namespace velmora
