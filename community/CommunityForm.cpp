// The advert form: publishing, editing, adding pictures, and the poster's status changes.

#include "community/CommunityController.h"

#include "net/Completion.h"
#include "state/AppDataConfig.h"
#include "state/Logging.h"
#include "text/DisplayText.h"
#include "time/Clock.h"
#include "ui/UtilsCommon.h"

#include <algorithm>

namespace velmora {

namespace {

const QString kBoardTitle = QStringLiteral("Publicación en comunidad");

} // namespace

void CommunityController::FillFormInputs(const QString& title, const QString& description, const QString& price,
    const QString& email, const QString& phone, const QDateTime& date)
{
    ViewState& f = form();
    f(QStringLiteral("txtTitle")).setText(title);
    f(QStringLiteral("txtDescription")).setText(description);
    f(QStringLiteral("txtPrice")).setText(price);
    f(QStringLiteral("txtEmail")).setText(email);
    f(QStringLiteral("txtPhone")).setText(phone);
    // The date is for display only: SaveAdviceHandled does not read this label back, so the
    // advert's RegisterDate is not changed by the form.
    f(QStringLiteral("lblDate")).setText(display::Date(date.date()));
}

void CommunityController::AddAdviceHandled()
{
    ui(QStringLiteral("lblTitle")).setText(QStringLiteral("NUEVA PUBLICACIÓN"));
    // The user's own email and phone are offered as a starting point and can be overwritten.
    // Without a loaded profile the fields get a default profile's values.
    const ProfileUserNeighbor user = AppDataConfig::Instance()->CurrentProfileUser.value_or(ProfileUserNeighbor());
    FillFormInputs(QString(), QString(), QString(), user.Email, user.Phone, Clock::now());
    // Pictures picked in a form that was left unsaved must go, or they would be uploaded with this
    // advert. The picked list and the grid are cleared together because AddPicture adds to both.
    listimages.clear();
    m_formImages.clear();
    SetPanel(QStringLiteral("FormAdvice"));
}

void CommunityController::EditAdviceHandled()
{
    // Opens the form only for the poster of the advert shown; currentAdvice stays set, which is
    // what makes the later save an edit.
    if (!currentAdvice || !IsPoster(*currentAdvice))
        return;
    const AdviceCommunity& advice = *currentAdvice;
    ui(QStringLiteral("lblTitle")).setText(QStringLiteral("EDITAR PUBLICACIÓN"));
    // listimages holds only newly picked pictures. The ones the advert already has appear in the
    // grid below but do not enter this list, so saving an edit does not upload them again.
    listimages.clear();
    FillFormInputs(advice.Title, advice.Description, advice.Price, advice.Email, advice.Phone, advice.RegisterDate);
    m_formImages.clear();
    for (const QString& address : advice.Images) {
        ViewState& row = m_formImages.append(address);
        UtilsCommon::Instance()->GetTextureWWW(address, &row(QStringLiteral("Image")));
    }
    SetPanel(QStringLiteral("FormAdvice"));
}

void CommunityController::AddPicture(const QImage& picture)
{
    listimages.append(picture);
    // The row's address is empty because the picture is already in memory and needs no download.
    m_formImages.append(QString())(QStringLiteral("Image")).setPicture(picture);
}

void CommunityController::SaveAdviceHandled()
{
    ViewState& f = form();
    const QString title = f(QStringLiteral("txtTitle")).text();
    const QString description = f(QStringLiteral("txtDescription")).text();
    const QString email = f(QStringLiteral("txtEmail")).text();
    const QString phone = f(QStringLiteral("txtPhone")).text();
    // The price is not among the required fields, so an advert may be saved without one.
    if (title.isEmpty() || description.isEmpty() || email.isEmpty() || phone.isEmpty()) {
        ShowAlert(QStringLiteral("Guardar publicación"),
            QStringLiteral("Debes escribir la información completa de la publicación"), 1);
        return;
    }
    // No open advert means a new one. For an edit the existing record is kept, and the assignments
    // below replace just the form's fields and the category, so its Id, Status and Images travel
    // back unchanged.
    if (!currentAdvice)
        currentAdvice = AdviceCommunity();
    currentAdvice->Title = title;
    currentAdvice->Description = description;
    currentAdvice->Price = f(QStringLiteral("txtPrice")).text();
    currentAdvice->Email = email;
    currentAdvice->Phone = phone;
    // The category is taken from the selected tab, as the form has no field for it.
    currentAdvice->Type = currentType;

    ShowLoader(QString());
    Form request;
    request.AddField(QStringLiteral("idUser"), AppDataConfig::Instance()->UserId());
    request.AddField(QStringLiteral("AssociationId"), AppDataConfig::Instance()->PropertyId());
    // The whole advert goes as JSON text in a single form field, including the fields the form
    // does not show.
    request.AddField(QStringLiteral("Advice"), QString::fromUtf8(json::toJson(*currentAdvice)));
    ServerConnect::Instance()->Post(QStringLiteral("SaveAdviceCommunity"), request, this,
        [this](const RequestResult& result) { ShowSaveAnswer(result); });
}

void CommunityController::ShowSaveAnswer(const RequestResult& result)
{
    const auto envelope = AnswerCheck::Refusal(this, kBoardTitle)(result);
    // The advert may have been closed while the request was running; without it there is no record
    // to attach the number or the pictures to.
    if (!envelope || !currentAdvice)
        return;
    // A local copy of the number is needed because showing "List" below drops currentAdvice, while
    // the picture upload after it still has to know the advert.
    int adviceId = currentAdvice->Id;
    if (envelope->Message == QLatin1String("Created")) {
        bool ok = false;
        // The server puts the new advert's number in the answer's first entry. " 57 " is trimmed
        // and read as 57, and the pictures then go to advert 57; text that is not a number leaves
        // the id as it was.
        const int created = envelope->EntryAt(0).value_or(QString()).trimmed().toInt(&ok);
        if (ok)
            adviceId = currentAdvice->Id = created;
        ShowAlert(kBoardTitle, QStringLiteral("Se ha creado la publicación"), 0);
        // A created advert returns to the list, whereas an updated one stays in the form. A later
        // save there works on the same record.
        SetPanel(QStringLiteral("List"));
    } else if (envelope->Message == QLatin1String("Updated")) {
        ShowAlert(kBoardTitle, QStringLiteral("Se ha actualizado la publicación"), 0);
    }
    if (!listimages.isEmpty()) {
        // Pictures need a positive advert number. Without one they stay in listimages rather than
        // being sent for no advert.
        if (adviceId > 0)
            UploadImageAdviceCommunity(adviceId);
        else
            qCWarning(lcApp) << "The saved advert came back without its number; its pictures stay picked";
    }
    // Reloads the tabs without waiting for the pictures; the upload's own answer reloads them once
    // more.
    GetAdviceCommunity();
}

// Sends every picked picture; once the server has them they are no longer picked, so saving
// the same form again does not send them a second time.
void CommunityController::UploadImageAdviceCommunity(int adviceId)
{
    ShowLoader(QStringLiteral("Subiendo imagenes de publicación"));
    Form request;
    request.AddField(QStringLiteral("idUser"), AppDataConfig::Instance()->UserId());
    request.AddField(QStringLiteral("AdviceId"), adviceId);
    for (const QImage& picture : listimages)
        request.AddPicture(QStringLiteral("advice"), picture, QStringLiteral("advice.png"));
    // The count is remembered because the user may pick more while the upload runs. With three
    // sent and a fourth added meanwhile, the first three are removed and the fourth stays picked.
    const qsizetype sent = listimages.size();
    ServerConnect::Instance()->Post(
        QStringLiteral("UploadImageAdviceCommunity"), request, this, [this, sent](const RequestResult& result) {
            const auto check = AnswerCheck::Upload(this, QStringLiteral("No se ha subido la imágen de publicación"),
                QStringLiteral("Error al actualizar la publicación"));
            if (!check(result))
                return;
            // The smaller of the two numbers keeps the erase inside the list when reopening the
            // form has cleared it in the meantime: with three sent and none left, nothing is
            // erased.
            listimages.erase(listimages.begin(), listimages.begin() + std::min(sent, listimages.size()));
            ShowAlert(kBoardTitle, QStringLiteral("Se han guardado las imagenes de la publicación"), 0);
            GetAdviceCommunity();
        });
}

// The advert's status changes only once the server has accepted it, so a refusal leaves the
// status (and the poster's buttons) as they were.
void CommunityController::ChangeStatus(const QString& status)
{
    if (!currentAdvice || !IsPoster(*currentAdvice))
        return;
    ShowLoader(QString());
    Form request;
    request.AddField(QStringLiteral("idUser"), AppDataConfig::Instance()->UserId());
    request.AddField(QStringLiteral("AssociationId"), AppDataConfig::Instance()->PropertyId());
    request.AddField(QStringLiteral("AdiviceId"), currentAdvice->Id);
    request.AddField(QStringLiteral("Status"), status);
    // The number is captured so the answer can be matched to its advert, since the user may have
    // opened another one before it arrives.
    const int adviceId = currentAdvice->Id;
    ServerConnect::Instance()->Post(
        QStringLiteral("ChangeStatusCommunity"), request, this, [this, status, adviceId](const RequestResult& result) {
            if (!AnswerCheck::Refusal(this, kBoardTitle)(result))
                return;
            if (currentAdvice && currentAdvice->Id == adviceId) {
                currentAdvice->Status = status;
                // The status is applied and the buttons redrawn before Return(), because going
                // back to the list drops currentAdvice.
                ShowPosterButtons(*currentAdvice);
            }
            ShowAlert(kBoardTitle, QStringLiteral("Se ha actualizado el estatus de la publicación"), 0);
            Return();
            GetAdviceCommunity();
        });
}

} // namespace velmora
