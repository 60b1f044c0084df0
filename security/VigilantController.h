#pragma once

#include "images/PhotoPart.h"
#include "security/AlertScreenController.h"
#include "ui/DemoAccess.h"

#include <QImage>
#include <QList>

namespace velmora {

// The neighbour-watch screen ("Vigilant"): a resident reports a suspicious activity, a toxic
// leak or a fire at a place of the association, with a description and pictures.
class VigilantController : public AlertScreenController {
    Q_OBJECT
    Q_PROPERTY(QObject* formPictures READ formPicturesObject CONSTANT)
    Q_PROPERTY(QObject* alertPhoto READ alertPhotoObject CONSTANT)

public:
    explicit VigilantController(QObject* parent = nullptr);

    // The most pictures the server takes with one alert.
    static constexpr int kMaxPictures = 10;

    Q_INVOKABLE void SelectEmergency() override;
    void CreateAlertHandled(const VigilantinPlace& place) override;
    void CreateAlertWithInformationHandled(const VigilantinPlace& place);
    // The more-information panel's save button: the place chosen before.
    Q_INVOKABLE void SaveInformationHandled();
    Q_INVOKABLE void DeleteImage(int row);
    void AddImage(const QImage& picture);

    ListModel& formPictures() { return m_formPictures; }
    // Each picture it takes is added to the alert while there is room for one.
    PhotoPart& alertPhoto() { return m_alertPhoto; }

protected:
    void OnAlertCreated() override;

private:
    friend struct DemoAccess<VigilantController>;

    // The pictures attached to the alert being raised.
    QList<QImage> listimages;

    void RebuildPictureGrid();
    // False, and the person told so, once the alert holds as many pictures as the server takes.
    bool RoomForPicture();
    QObject* formPicturesObject() { return &m_formPictures; }
    QObject* alertPhotoObject() { return &m_alertPhoto; }

    ListModel m_formPictures;
    PhotoPart m_alertPhoto;
    std::optional<VigilantinPlace> m_informationPlace;
};

} // namespace velmora
