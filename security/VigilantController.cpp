/*
 * Turns a chosen emergency, place, description and pictures into one neighbour-watch alert.
 * CreateAlertHandled() only remembers the place and opens the information panel;
 * SaveInformationHandled() then passes that place to CreateAlertWithInformationHandled(), which
 * checks the input and starts the countdown. listimages holds the pictures themselves, and the
 * grid on screen is rebuilt from it after each change.
 */
#include "security/VigilantController.h"

#include "records/AccessValues.h"

namespace velmora {

namespace {

const QString kTitle = QStringLiteral("Vecino vigilante");

// The emergency toggles in the order they are read, with the emergency each one picks.
const QList<std::pair<const char*, QString>>& emergencyToggles()
{
    static const QList<std::pair<const char*, QString>> toggles { { "tglSuspect", Emergency::SuspiciousActivity },
        { "tglToxic", Emergency::ToxicLeak }, { "tglFire", Emergency::Fire } };
    return toggles;
}

} // namespace

VigilantController::VigilantController(QObject* parent)
    : AlertScreenController(AlertScreen::NeighbourWatch, AlertType::NeighbourWatch, parent)
    , m_formPictures(this)
    , m_alertPhoto(this, [this](const QImage& picture) { AddImage(picture); })
{
    m_alertPhoto.BeforeEachPick([this] { return RoomForPicture(); });
    ui(QStringLiteral("pnlMoreInformation")).hide();
}

void VigilantController::SelectEmergency()
{
    for (const auto& [toggle, emergency] : emergencyToggles()) {
        // The first checked toggle in list order wins; with none checked, currentEmergency keeps
        // its earlier value.
        if (ui(QString::fromLatin1(toggle)).checked()) {
            currentEmergency = emergency;
            return;
        }
    }
}

void VigilantController::CreateAlertHandled(const VigilantinPlace& place)
{
    // Without an emergency the panel stays closed and the remembered place is unchanged.
    if (currentEmergency.isEmpty())
        return;
    m_informationPlace = place;
    ui(QStringLiteral("lblInformationPlace")).setText(place.Name);
    SetPanel(QStringLiteral("MoreInformation"));
}

void VigilantController::SaveInformationHandled()
{
    if (m_informationPlace)
        CreateAlertWithInformationHandled(*m_informationPlace);
}

void VigilantController::CreateAlertWithInformationHandled(const VigilantinPlace& place)
{
    const QString description = ui(QStringLiteral("txtInformation")).text();
    if (currentEmergency.isEmpty() || description.isEmpty()) {
        ShowAlert(kTitle, QStringLiteral("Debes ingresar los datos de la emergencia"), 1);
        return;
    }
    // Everything is captured by value, so edits to the form during the countdown do not alter the
    // alert being raised.
    RaiseAfterCountdown([this, place, emergency = currentEmergency, description, pictures = listimages] {
        CreateVigilantAlert(place, emergency, description, pictures);
    });
}

void VigilantController::OnAlertCreated()
{
    // The pictures are dropped here rather than when the countdown starts, so they stay on the
    // form until an alert has been created.
    listimages = {};
    m_formPictures.clear();
    GetActiveAlert();
}

bool VigilantController::RoomForPicture()
{
    // With nine pictures held a tenth still fits; with ten held the next one is refused.
    if (listimages.size() < kMaxPictures)
        return true;
    ShowAlert(kTitle, QStringLiteral("Una alerta lleva a lo más %1 imágenes").arg(kMaxPictures), 1);
    return false;
}

void VigilantController::AddImage(const QImage& picture)
{
    // The check before a pick does not cover direct calls to this public method, so the limit is
    // enforced here too.
    if (!RoomForPicture())
        return;
    listimages.append(picture);
    RebuildPictureGrid();
}

void VigilantController::DeleteImage(int row)
{
    if (row < 0 || row >= listimages.size())
        return;
    listimages.removeAt(row);
    RebuildPictureGrid();
}

void VigilantController::RebuildPictureGrid()
{
    // Rows are keyed by their index in listimages, which is what DeleteImage() expects. Removing
    // row 1 of three moves the old row 2 to index 1, so all rows are made anew.
    m_formPictures.clear();
    for (int i = 0; i < listimages.size(); ++i)
        m_formPictures.append(i)(QStringLiteral("Picture")).setPicture(listimages.at(i));
}

} // namespace velmora
