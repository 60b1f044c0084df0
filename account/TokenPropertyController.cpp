/*
 * Attaches a property to the logged-in user, either by registering it with a token, address, map
 * position and optional photo, or by joining one with a subtoken. Both ways end in EnterProperty,
 * which sets the session's property and opens the dashboard. A token can have a preregistered
 * address: the server is asked while the form is being filled, and its answer fills and locks the
 * address inputs. Main, Map and RegisterSubtoken are sections of one screen, switched with
 * SetPanel.
 */
#include "account/TokenPropertyController.h"

#include "account/LogoutController.h"
#include "net/Completion.h"
#include "state/AppDataConfig.h"
#include "ui/SceneHost.h"

namespace velmora {

namespace {
// The length from which a token is looked up: 8 characters do nothing, 9 or more send the request.
constexpr int kTokenLength = 9;
const QString kAddressInputs[] = { QStringLiteral("txtStreet"), QStringLiteral("txtNumExt"),
    QStringLiteral("txtNumInt"), QStringLiteral("txtZipCode") };

int currentUserId()
{
    const auto& user = AppDataConfig::Instance()->CurrentProfileUser;
    // 0 stands for no user in the requests below.
    return user ? user->Id : 0;
}
} // namespace

TokenPropertyController::TokenPropertyController(QObject* parent)
    : ScreenController(parent)
    , m_cutter(this)
    , m_cutterPanel(*this, m_cutter, QStringLiteral("pnlUserCUtter"))
    , m_propertyPhoto(this, [this](const QImage& cut) { SetImageProperty(cut); })
    , m_map(this)
    , m_mapSection(*this, m_map, QStringLiteral("Map"), QStringLiteral("pnlMain"))
{
    declareSections({
        // Back from the form leaves: to the dashboard with a property, out of the session without.
        { .name = "Main", .panels = { "pnlMain", "pnlFormToken" }, .onBack = [this] { LogOut(); } },
        // Closing the map's panel brings the form back.
        { .name = "Map", .panels = { "pnlFormToken" }, .onBack = [this] { m_map.CancelSelectUbication(); } },
        { .name = "RegisterSubtoken", .panels = { "pnlMain", "pnlFormToken", "pnlRegisterSubtoken" }, .back = "Main" },
    });
    // pnlUserCUtter is in no section's list, so SetPanel is not told about it and it has to be
    // hidden here.
    for (const char* panel : { "pnlRegisterSubtoken", "pnlUserCUtter" })
        ui(QString::fromLatin1(panel)).hide();
    m_mapSection.Wire([this] { SetPanel(QStringLiteral("Main")); });
    // The cropped picture comes back through the callback given to m_propertyPhoto, which is
    // SetImageProperty.
    m_propertyPhoto.CropWith(m_cutterPanel);
}

void TokenPropertyController::Start()
{
    // Opened whichever section comes first: RegisterPropertyHanled reads the position from m_map
    // even if the user never visits the map.
    m_map.Open();
    // The request of the dashboard's subtoken action stays for the rest of the run.
    if (AppDataConfig::Instance()->InternalSection == QLatin1String("Subtoken"))
        ViewRegisterSubtoken();
    else
        SetPanel(QStringLiteral("Main"));
}

void TokenPropertyController::ViewRegisterSubtoken()
{
    // Emptied on each visit, so a subtoken typed earlier is not sent by mistake.
    ui(QStringLiteral("txtSubtoken")).setText(QString());
    SetPanel(QStringLiteral("RegisterSubtoken"));
}

void TokenPropertyController::ViewMap()
{
    SetPanel(QStringLiteral("Map"));
    m_mapSection.Show();
}

void TokenPropertyController::SetAddressEditable(bool editable)
{
    for (const QString& input : kAddressInputs)
        ui(input).setEnabled(editable);
}

void TokenPropertyController::ValidatePreregisterPropertyHandled()
{
    const QString token = ui(QStringLiteral("txtToken")).text();
    // Returns without an alert, as the user may still be typing.
    if (token.size() < kTokenLength)
        return;
    // A previous token may have locked the address. It is unlocked before the lookup, so that a
    // token without a preregistration leaves the inputs open for typing.
    SetAddressEditable(true);
    GetPropertyPreregister(token);
}

void TokenPropertyController::GetPropertyPreregister(const QString& token)
{
    // Remembers the latest token asked about; PreregisterAnswer compares it with the token its own
    // request carried.
    m_checkedToken = token;
    ShowLoader(QString());
    Form form;
    form.AddField(QStringLiteral("idUser"), currentUserId());
    form.AddField(QStringLiteral("token"), token);
    ServerConnect::Instance()->Post(QStringLiteral("GetPropertyPreregister"), form, this,
        [this, token](const RequestResult& result) { PreregisterAnswer(token, result); });
}

void TokenPropertyController::PreregisterAnswer(const QString& token, const RequestResult& result)
{
    const auto envelope = AnswerCheck::Quiet(this)(result);
    // Answers can arrive out of order. If token A is sent and then token B, a late answer for A no
    // longer matches m_checkedToken and is dropped, so B's form does not get A's address.
    if (!envelope || token != m_checkedToken)
        return;
    // No entry means there is no preregistration to show: the address stays editable and the user
    // fills it in.
    const auto first = envelope->EntryAt(0);
    if (!first)
        return;
    if (const auto property = decodePayload<NeighborProperty>(*first, QStringLiteral("GetPropertyPreregister")))
        ShowPreregisteredAddress(*property);
}

void TokenPropertyController::ShowPreregisteredAddress(const NeighborProperty& property)
{
    ui(QStringLiteral("txtStreet")).setText(property.Street);
    // The numbers are turned into text for the inputs, so an inner number of 0 appears as "0".
    ui(QStringLiteral("txtNumExt")).setText(QString::number(property.NumExt));
    ui(QStringLiteral("txtNumInt")).setText(QString::number(property.NumInt));
    ui(QStringLiteral("txtZipCode")).setText(property.ZipCode);
    // Locked after filling: the registration sends what the inputs hold, which must remain the
    // preregistered address.
    SetAddressEditable(false);
    ShowAlert(QStringLiteral("Preregistro de propiedad"),
        QStringLiteral("El token tiene un preregistro y se utilizarán los datos ya registrados"), 0);
}

void TokenPropertyController::RegisterPropertyHanled()
{
    // txtNumInt is left out on purpose of this list: a property without an inner number can be
    // registered, and the field is then sent empty.
    for (const char* input : { "txtAlias", "txtNumExt", "txtStreet", "txtToken", "txtZipCode" }) {
        if (ui(QString::fromLatin1(input)).text().isEmpty()) {
            ShowAlert(QStringLiteral("Formulario incompleto"), QStringLiteral("Debes completar todos los campos"), 1);
            return;
        }
    }
    // Y is the latitude and X the longitude. Six fixed decimals turn 19.4326077 into "19.432608",
    // and QString::number writes a point whatever the device's language.
    latititude = QString::number(m_map.currentPositionY(), 'f', 6);
    longuitude = QString::number(m_map.currentPositionX(), 'f', 6);
    ShowLoader(QStringLiteral("Registrando propiedad"));
    Form form;
    form.AddField(QStringLiteral("alias"), ui(QStringLiteral("txtAlias")).text());
    form.AddField(QStringLiteral("token"), ui(QStringLiteral("txtToken")).text());
    form.AddField(QStringLiteral("numExt"), ui(QStringLiteral("txtNumExt")).text());
    form.AddField(QStringLiteral("numInt"), ui(QStringLiteral("txtNumInt")).text());
    form.AddField(QStringLiteral("street"), ui(QStringLiteral("txtStreet")).text());
    form.AddField(QStringLiteral("zipCode"), ui(QStringLiteral("txtZipCode")).text());
    form.AddField(QStringLiteral("latitude"), latititude);
    // The key is part of the request as the server receives it, so its spelling cannot be changed
    // on this side alone.
    form.AddField(QStringLiteral("longuitude"), longuitude);
    form.AddField(QStringLiteral("idUser"), currentUserId());
    // Without a chosen photo the field is absent, so whatever imgProperty shows by default is not
    // uploaded.
    if (imageSelected)
        form.AddPicture(QStringLiteral("ImageProperty"), ui(QStringLiteral("imgProperty")).picture(),
            QStringLiteral("property.png"));
    ServerConnect::Instance()->Post(QStringLiteral("RegisterProperty"), form, this,
        [this](const RequestResult& result) { RegisterPropertyAnswer(result); });
}

void TokenPropertyController::RegisterPropertyAnswer(const RequestResult& result)
{
    const auto envelope = AnswerCheck::Upload(
        this, QStringLiteral("No se ha creado la propiedad"), QStringLiteral("Error al crear la propiedad"))(result);
    if (!envelope)
        return;
    const auto first = envelope->EntryAt(0);
    const auto property
        = first ? decodePayload<NeighborProperty>(*first, QStringLiteral("RegisterProperty")) : std::nullopt;
    // An accepted answer still has to carry a property with an Id. A missing entry, an unreadable
    // one and Id 0 all count as not created, and the server's own message is shown.
    if (!property || property->Id == 0) {
        ShowAlert(QStringLiteral("No se ha creado la propiedad"), envelope->Message, 1);
        return;
    }
    EnterProperty(*property);
}

void TokenPropertyController::RegisterSubtokenHandled()
{
    const QString subtoken = ui(QStringLiteral("txtSubtoken")).text();
    if (subtoken.isEmpty()) {
        ShowAlert(QStringLiteral("Subtoken"), QStringLiteral("Escribe el subtoken"), 1);
        return;
    }
    ShowLoader(QString());
    Form form;
    form.AddField(QStringLiteral("idUser"), currentUserId());
    form.AddField(QStringLiteral("Subtoken"), subtoken);
    ServerConnect::Instance()->Post(QStringLiteral("RegisterSubToken"), form, this,
        [this](const RequestResult& result) { RegisterSubTokenAnswer(result); });
}

void TokenPropertyController::RegisterSubTokenAnswer(const RequestResult& result)
{
    const auto envelope = AnswerCheck::Refusal(this, QStringLiteral("Subtoken"))(result);
    if (!envelope)
        return;
    const auto first = envelope->EntryAt(0);
    const auto property
        = first ? decodePayload<NeighborProperty>(*first, QStringLiteral("RegisterSubToken")) : std::nullopt;
    // The same test as for a registration, but with a fixed text: here an Id of 0 means the
    // subtoken matched nothing.
    if (!property || property->Id == 0) {
        ShowAlert(QStringLiteral("Subtoken"), QStringLiteral("No se encontró la privada"), 1);
        return;
    }
    EnterProperty(*property);
}

// For this run only: the next start selects it again through the login.
void TokenPropertyController::EnterProperty(const NeighborProperty& property)
{
    // Set before the scene changes, so the dashboard opens with its property in place. Nothing is
    // written to the stored keys.
    AppDataConfig::Instance()->CurrentProperty = property;
    OpenScene(QStringLiteral("Dashboard"));
}

void TokenPropertyController::SetImageProperty(const QImage& picture)
{
    ui(QStringLiteral("imgProperty")).setPicture(picture);
    // Follows the picture: a null one clears the flag again, and the next registration goes out
    // without a photo.
    imageSelected = !picture.isNull();
    m_cutterPanel.Close();
}

bool TokenPropertyController::hasProperty() const
{
    return AppDataConfig::Instance()->CurrentProperty.has_value();
}

void TokenPropertyController::LogOut()
{
    // Despite its name this ends the session only when there is no property; a user who came from
    // the dashboard to add another returns there still logged in.
    if (hasProperty())
        OpenScene(QStringLiteral("Dashboard"));
    else
        LogoutController::Instance()->LogOutSession();
}

} // namespace velmora
