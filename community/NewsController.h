/*
 * Gives the view one object to talk to: it reads the lists, the detail and the helper parts as
 * constant properties and reports taps through the invokable methods. A reaction tap passes
 * through one of the small inline handlers to a private save method. Those methods and the comment
 * form share PostForFreshList, and ApplyFreshList then brings AllNews and currentNew up to date.
 * Rows are addressed by number, so they mean something only for the list as last filled.
 */
#pragma once

#include "community/records/NewsRecords.h"
#include "dates/DatetimeInputStandard.h"
#include "images/ImageViewerController.h"
#include "images/PhotoPart.h"
#include "net/Form.h"
#include "ui/DemoAccess.h"
#include "ui/ListModel.h"
#include "ui/ScreenController.h"

#include "ui/Tone.h"
#include <QColor>
#include <QImage>
#include <QList>

#include <optional>

namespace velmora {

// A forward declaration is enough here, as the type is used only by reference.
struct RequestResult;

// The association's notices: the list, a notice's detail with its picture, its comments,
// reactions of the selected property to notices and comments, and the new-notice form for the
// association's administrators and secretaries.
class NewsController : public ScreenController {
    Q_OBJECT
    Q_PROPERTY(QObject* news READ newsObject CONSTANT)
    Q_PROPERTY(QObject* comments READ commentsObject CONSTANT)
    Q_PROPERTY(QObject* detail READ detailObject CONSTANT)
    Q_PROPERTY(QObject* viewer READ viewerObject CONSTANT)
    Q_PROPERTY(QObject* dateAdvice READ dateObject CONSTANT)
    Q_PROPERTY(QObject* advicePhoto READ advicePhotoObject CONSTANT)

public:
    explicit NewsController(QObject* parent = nullptr);

    // Read when a row or the detail is filled. A change made later shows only after the next fill.
    QColor likeColor = Tone::primary;
    QColor dislikeColor = Tone::danger;
    // Shown in the detail until the notice's own picture arrives.
    QImage defaultPicture;

    void Start() override;

    void ViewDetailNew(const NewsUser& notice);
    // The reaction travels as a plain word, "Like" or "Dislike", for notices and comments alike.
    void LikeHandled(const NewsUser& notice) { SaveReactionNewInAssoc(notice, QStringLiteral("Like")); }
    void DislikeHandled(const NewsUser& notice) { SaveReactionNewInAssoc(notice, QStringLiteral("Dislike")); }
    void LikeCommentHandled(const CommentUser& comment) { SaveReactionComment(comment, QStringLiteral("Like")); }
    void DislikeCommentHandled(const CommentUser& comment) { SaveReactionComment(comment, QStringLiteral("Dislike")); }

    // The view's taps: a list item ("item", "btnLike", "btnDislike"), the detail's reaction
    // buttons, a comment's reaction buttons.
    Q_INVOKABLE void NewsButton(int row, const QString& button);
    Q_INVOKABLE void DetailButton(const QString& button);
    Q_INVOKABLE void CommentButton(int row, const QString& button);

    Q_INVOKABLE void ViewComments();
    Q_INVOKABLE void SaveCommentHandled();
    Q_INVOKABLE void ViewNewAdvice();
    Q_INVOKABLE void SaveAdviceHandled();
    Q_INVOKABLE void ViewImage();
    Q_INVOKABLE void RefreshScene();

    void GetNews();
    void FillNews(const QList<NewsUser>& list);
    void FillComments();

    ListModel& news() { return m_news; }
    ListModel& comments() { return m_comments; }
    ViewState& detail() { return panel(QStringLiteral("pnlDetail")); }
    DatetimeInputStandard& dateAdvice() { return m_date; }
    ImageViewerController& viewer() { return m_viewer; }
    // The new notice's picture.
    PhotoPart& advicePhoto() { return m_advicePhoto; }

    // Whether the selected property's roles let it publish notices.
    static bool CanPublish(const QStringList& roles);

private:
    friend struct DemoAccess<NewsController>;

    // The opened notice, empty while the list is entered. It is a copy, so replacing AllNews or
    // clearing the rows can't leave it dangling.
    std::optional<NewsUser> currentNew;
    QList<NewsUser> AllNews;

    void SaveReactionNewInAssoc(const NewsUser& notice, const QString& reaction);
    void SaveReactionComment(const CommentUser& comment, const QString& reaction);
    // refillComments tells whether the answer may change what the comment rows show. title heads
    // both the refusal and the confirmation, and done is the confirmation's text.
    void PostForFreshList(
        const QString& endpoint, const Form& form, const QString& title, const QString& done, bool refillComments);
    void ApplyFreshList(const QList<NewsUser>& list, bool refillComments);
    void ShowNews(const RequestResult& result);
    // The detail's texts, counts and reaction marks for the notice.
    void FillDetail(const NewsUser& notice);
    void FillReactionButtons(ViewState& widgets, const JsonList<int>& like, const JsonList<int>& dislike) const;
    void SaveAdvice();

    // These getters return addresses of the controller's own parts, which exist as long as it
    // does. That is why the properties can be CONSTANT.
    QObject* newsObject() { return &m_news; }
    QObject* commentsObject() { return &m_comments; }
    QObject* detailObject() { return &detail(); }
    QObject* viewerObject() { return &m_viewer; }
    QObject* dateObject() { return &m_date; }
    QObject* advicePhotoObject() { return &m_advicePhoto; }

    ListModel m_news;
    ListModel m_comments;
    // Number of the latest request that brings a list. GetNews and PostForFreshList both raise it,
    // and a GetNews answer with a lower number is ignored.
    quint64 m_newsAsked = 0;
    DatetimeInputStandard m_date;
    ImageViewerController m_viewer;
    PhotoPart m_advicePhoto;
};

} // namespace velmora
