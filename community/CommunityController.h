#pragma once

#include "community/records/CommunityRecords.h"
#include "images/PhotoPart.h"
#include "ui/DemoAccess.h"
#include "ui/ListModel.h"
#include "ui/ScreenController.h"

#include <QImage>
#include <QList>

#include <optional>

namespace velmora {

struct RequestResult;

// The community board: adverts in three category tabs, an advert's detail with its pictures
// and the poster's contacts, and the form in which the poster publishes or edits an advert,
// adds pictures and marks it sold or active again.
class CommunityController : public ScreenController {
    Q_OBJECT
    Q_PROPERTY(QObject* garage READ garageObject CONSTANT)
    Q_PROPERTY(QObject* rent READ rentObject CONSTANT)
    Q_PROPERTY(QObject* service READ serviceObject CONSTANT)
    Q_PROPERTY(QObject* detailImages READ detailImagesObject CONSTANT)
    Q_PROPERTY(QObject* formImages READ formImagesObject CONSTANT)
    Q_PROPERTY(QObject* detail READ detailObject CONSTANT)
    Q_PROPERTY(QString currentType READ type NOTIFY typeChanged)
    Q_PROPERTY(QObject* advicePhoto READ advicePhotoObject CONSTANT)

public:
    explicit CommunityController(QObject* parent = nullptr);

    void Start() override;

    // The tab at that position (0 "Garage", 1 "Rent", 2 "Service") was selected.
    Q_INVOKABLE void SelectType(int tab);
    void ViewDetailAdvice(const AdviceCommunity& advice);
    // A tapped item of a tab's list.
    Q_INVOKABLE void ViewDetailAt(const QString& type, int row);
    Q_INVOKABLE void CallToUserHandled(const QString& phone);
    Q_INVOKABLE void EmailToUserHandled(const QString& address, const QString& subject);
    // The detail's contact buttons, for the advert shown.
    Q_INVOKABLE void DetailButton(const QString& button);
    Q_INVOKABLE void AddAdviceHandled();
    Q_INVOKABLE void EditAdviceHandled();
    Q_INVOKABLE void SaveAdviceHandled();
    Q_INVOKABLE void SoldAdvice() { ChangeStatus(AdviceStatus::Sold); }
    Q_INVOKABLE void ActiveAdvice() { ChangeStatus(AdviceStatus::Active); }
    Q_INVOKABLE void RefreshScene();

    void GetAdviceCommunity();
    // Splits the answer by category; each non-empty category refills its tab.
    void FillTabs(const QList<AdviceCommunity>& adverts);
    void AddPicture(const QImage& picture);

    ListModel& tab(const QString& type);
    ListModel& detailImages() { return m_detailImages; }
    ListModel& formImages() { return m_formImages; }
    // Each picture it takes is added to the form.
    PhotoPart& advicePhoto() { return m_advicePhoto; }
    ViewState& detail() { return panel(QStringLiteral("pnlDetail")); }
    ViewState& form() { return panel(QStringLiteral("pnlForm")); }

    // Whether the logged-in user posted the advert.
    static bool IsPoster(const AdviceCommunity& advice);

signals:
    void typeChanged();

private:
    friend struct DemoAccess<CommunityController>;

    // The tab shown first is "Garage", so a new advert made before any tab change is a garage.
    QString currentType = AdviceType::Garage;
    std::optional<AdviceCommunity> currentAdvice;
    QList<QImage> listimages;

    void FillTab(ListModel& list, const QList<AdviceCommunity>& adverts);
    void ShowPosterButtons(const AdviceCommunity& advice);
    void ShowAdverts(const RequestResult& result);
    void ShowSaveAnswer(const RequestResult& result);
    void UploadImageAdviceCommunity(int adviceId);
    void ChangeStatus(const QString& status);
    void FillFormInputs(const QString& title, const QString& description, const QString& price, const QString& email,
        const QString& phone, const QDateTime& date);

    QString type() const { return currentType; }
    QObject* garageObject() { return &m_garage; }
    QObject* rentObject() { return &m_rent; }
    QObject* serviceObject() { return &m_service; }
    QObject* detailImagesObject() { return &m_detailImages; }
    QObject* formImagesObject() { return &m_formImages; }
    QObject* detailObject() { return &detail(); }
    QObject* advicePhotoObject() { return &m_advicePhoto; }

    ListModel m_garage;
    ListModel m_rent;
    ListModel m_service;
    ListModel m_detailImages;
    ListModel m_formImages;
    PhotoPart m_advicePhoto;
};

} // namespace velmora
