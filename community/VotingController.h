#pragma once

#include "community/records/VotingRecords.h"
#include "dates/DatetimeInput.h"
#include "images/ImageViewerController.h"
#include "ui/DemoAccess.h"
#include "ui/ListModel.h"
#include "ui/ScreenController.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora {

struct RequestResult;

// The voting screen: the open polls of the association, in which the selected property votes
// once, and the results of the polls it voted in or that have closed. The secretary also
// creates and deletes polls here. The server counts the votes; the screen only sorts them.
class VotingController : public ScreenController {
    Q_OBJECT
    Q_PROPERTY(QObject* votes READ votesObject CONSTANT)
    Q_PROPERTY(QObject* results READ resultsObject CONSTANT)
    Q_PROPERTY(QObject* deadline READ deadlineObject CONSTANT)
    Q_PROPERTY(QObject* viewer READ viewerObject CONSTANT)

public:
    explicit VotingController(QObject* parent = nullptr);

    void Start() override;

    void VoteHandled(const UserVoting& poll, const OptionUserVoting& option);
    Q_INVOKABLE void DoVote();
    Q_INVOKABLE void CancelVote();
    Q_INVOKABLE void ViewImageVoteHandled(const QString& address);
    Q_INVOKABLE void ViewNewVoting();
    Q_INVOKABLE void NewVotingHandled();
    void DeleteVoteHandled(const UserVoting& poll);
    Q_INVOKABLE void ConfirmDeleteVote();
    Q_INVOKABLE void RefreshScene();

    // The buttons of an open poll's item: option n (1 to 4), its picture, the delete button.
    Q_INVOKABLE void VoteButton(int row, int option);
    Q_INVOKABLE void ImageButton(int row, int option);
    Q_INVOKABLE void DeleteButton(int row);

    // Open: not voted by this property and the deadline not before now.
    static bool IsOpen(const UserVoting& poll, const QDateTime& now);
    // "Tienes 2 d 05:07:09 para votar": the time left, none once the deadline has passed.
    static QString TimeLeftText(const QDateTime& now, const QDateTime& deadline);

    void SortPolls(const QList<UserVoting>& polls);
    void SetListVoting();
    void SetListResult();

    ListModel& votes() { return m_votes; }
    ListModel& results() { return m_results; }
    DatetimeInput& deadline() { return m_deadline; }
    ImageViewerController& viewer() { return m_viewer; }

private:
    friend struct DemoAccess<VotingController>;

    QList<UserVoting> listVotingUser;
    QList<UserVoting> listResult;
    std::optional<UserVoting> currentVoting;
    std::optional<OptionUserVoting> currentOption;

    bool IsSecretary() const;
    void GetUserVoting();
    void ShowPolls(const RequestResult& result);
    void FillVoteItem(ViewState& item, const UserVoting& poll) const;
    void FillResultItem(ViewState& item, const UserVoting& poll) const;
    const OptionUserVoting* OptionOf(int row, int option) const;

    QObject* votesObject() { return &m_votes; }
    QObject* resultsObject() { return &m_results; }
    QObject* deadlineObject() { return &m_deadline; }
    QObject* viewerObject() { return &m_viewer; }

    ListModel m_votes;
    ListModel m_results;
    DatetimeInput m_deadline;
    ImageViewerController m_viewer;
};

} // namespace velmora
