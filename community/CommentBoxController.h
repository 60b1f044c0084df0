#pragma once

#include "community/records/CommentBoxRecords.h"
#include "images/PhotoPart.h"
#include "records/AccessRecords.h"
#include "ui/DemoAccess.h"
#include "ui/ListModel.h"
#include "ui/ScreenController.h"

#include "ui/Tone.h"
#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace velmora {

struct RequestResult;

// The comment box ("CommentBox"): residents send complaints and suggestions and follow the
// administration's replies; administrators and secretaries reply, keep the conversation going
// and archive; the guard station files reports with a picture. Where the association allows it
// (and always for the administration) a message goes to one chosen resident.
class CommentsController : public ScreenController {
    Q_OBJECT
    Q_PROPERTY(QObject* newComments READ newCommentsObject CONSTANT)
    Q_PROPERTY(QObject* readComments READ readCommentsObject CONSTANT)
    Q_PROPERTY(QObject* conversation READ conversationObject CONSTANT)
    Q_PROPERTY(QObject* users READ usersObject CONSTANT)
    Q_PROPERTY(QObject* reportPhoto READ reportPhotoObject CONSTANT)

public:
    explicit CommentsController(QObject* parent = nullptr);

    // "Neighbor", "Admin" (role "Administrador" or "Secretario") or "Vigilant" (role "Vigilancia").
    QString userType = QStringLiteral("Neighbor");
    QList<CommentboxUser> AllComments;
    std::optional<CommentboxUser> currentComment;
    std::optional<ProfileUserNeighbor> currentUserSelected;
    std::optional<NeighborProperty> currentProperty;

    QColor replyColor = Tone::success;
    QColor noReplyColor = Tone::danger;
    QColor adminColor = Tone::primary;

    void Start() override;

    // The entries.
    void GetCommentBox();
    void FillComments(const QList<CommentboxUser>& comments);
    Q_INVOKABLE void RefreshScene();
    Q_INVOKABLE void RefreshNewMessages();
    Q_INVOKABLE void RefreshReadMessages();
    Q_INVOKABLE void NewCommentHandled();
    Q_INVOKABLE void SaveCommentHandled();
    Q_INVOKABLE void SaveReportHandled();
    void ReplyHandled(const CommentboxUser& entry);
    Q_INVOKABLE void SaveReplayHandled();
    void StoreComment(const CommentboxUser& entry);
    // A row's button ("btnReply", "btnStore") of the new list or of the read list.
    Q_INVOKABLE void EntryButton(bool readList, int row, const QString& button);

    // The message to a resident.
    // The neighbour-message button is there: chat enabled, or the administration writing.
    bool MayMessageNeighbors() const { return m_neighborMessages; }
    Q_INVOKABLE void NewMessageNeighborHandled();
    Q_INVOKABLE void GetNeighbors();
    void FillUsers(const QList<VisitCodeVigilant>& users);
    Q_INVOKABLE void SearchUser();
    Q_INVOKABLE void SelectUser(int row);
    Q_INVOKABLE void SaveMessageNeighborHandled();
    // The "Name" of a resident's row: the full name, and the administrative roles held.
    static QString ResidentRowName(const VisitCodeVigilant& entry);

    ListModel& newComments() { return m_newComments; }
    ListModel& readComments() { return m_readComments; }
    ListModel& conversation() { return m_conversation; }
    ListModel& users() { return m_users; }
    // The report's picture.
    PhotoPart& reportPhoto() { return m_reportPhoto; }

private:
    friend struct DemoAccess<CommentsController>;

    QList<VisitCodeVigilant> listUsers;

    bool IsAdministration() const;
    void FillEntryItem(ViewState& item, const CommentboxUser& entry);
    void ShowEntryButtons(ViewState& item, const CommentboxUser& entry);
    void FillConversation(const CommentboxUser& entry);
    void SendSeen(const CommentboxUser& entry);
    void ShowSavedEntry(const RequestResult& result, const QString& title, const QString& input, const QString& done);
    void ShowReplyAnswer(const RequestResult& result);
    void ShowUsersAnswer(const RequestResult& result);
    void ShowMessageAnswer(const RequestResult& result);
    void ClearChosenResident();
    QString HeaderText() const;

    QObject* newCommentsObject() { return &m_newComments; }
    QObject* readCommentsObject() { return &m_readComments; }
    QObject* conversationObject() { return &m_conversation; }
    QObject* usersObject() { return &m_users; }
    QObject* reportPhotoObject() { return &m_reportPhoto; }

    bool m_neighborMessages = false;
    ListModel m_newComments;
    ListModel m_readComments;
    ListModel m_conversation;
    ListModel m_users;
    PhotoPart m_reportPhoto;
};

} // namespace velmora
