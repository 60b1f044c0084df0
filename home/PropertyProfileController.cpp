// The property's part of the property profile: the form, the picture, the position, the
// sections and the way back.

#include "home/PropertyProfileController.h"

#include "images/ImagesLog.h"
#include "net/Completion.h"
#include "state/AppDataConfig.h"
#include "ui/UtilsCommon.h"

namespace velmora {

namespace {

// Inputs that must hold text before the form is posted. txtNumInt is not among them, so it may go
// out empty.
const char* const kRequiredInputs[] = { "txtAlias", "txtNumExt", "txtStreet", "txtZipCode" };

} // namespace

// The cropper panel is handed m_cutter and the map section is handed m_map. Members are built in
// the order the header declares them, not in the order written here, so each of these two must
// stay declared before the member that takes it.
PropertyProfileController::PropertyProfileController(QObject* parent)
    : ScreenController(parent)
    , m_cutter(this)
    , m_cutterPanel(*this, m_cutter, QStringLiteral("pnlUserCutter"))
    , m_propertyPhoto(this, [this](const QImage& cut) { SetImageProperty(cut); })
    , m_map(this)
    , m_mapSection(*this, m_map, QStringLiteral("Map"), QStringLiteral("pnlMain"))
    , m_subtokens(this)
{
    // currentSubtoken is shared by the three subtoken sections. The list clears it on entry, while
    // the form and the confirmation leave it alone, so whoever opens those two sets it first, and
    // going back to the list drops the choice.
    declareSections({
        { .name = "Main",
            .panels = { "pnlMain", "pnlProfile" },
            .title = "Perfil de la propiedad",
            .back = "Configuration" },
        // Closing the map's panel brings the form back.
        { .name = "Map",
            .panels = { "pnlProfile" },
            .title = "Perfil de la propiedad",
            .onBack = [this] { m_map.CancelSelectUbication(); } },
        { .name = "Subtokens",
            .panels = { "pnlMain", "pnlSubtoken" },
            .title = "Subtokens",
            .back = "Main",
            .onEnter = [this] { currentSubtoken.reset(); } },
        { .name = "FormSubtoken",
            .panels = { "pnlMain", "pnlSubtokenForm" },
            .title = "Subtoken",
            .back = "Subtokens",
            .onEnter = [this] { ShowPropertyDescription(); } },
        { .name = "DeleteSubtoken",
            .panels = { "pnlMain", "pnlSubtoken", "pnlDeleteSubtoken" },
            .title = "Subtokens",
            .back = "Subtokens" },
    });
    for (const char* panel : { "pnlSubtoken", "pnlSubtokenForm", "pnlDeleteSubtoken", "pnlUserCutter" })
        ui(QString::fromLatin1(panel)).hide();
    ui(QStringLiteral("dplTypeSubtoken")).setOptions(SubtokenTypes());
    m_mapSection.Wire([this] { SetPanel(QStringLiteral("Main")); });
    m_propertyPhoto.CropWith(m_cutterPanel);
    SetPanel(QStringLiteral("Main")); // the header titled before the screen starts
}

void PropertyProfileController::Start()
{
    // Opened ahead of FillPropertyForm, which ends by placing the property's own position on the
    // map; that position is therefore set after whatever Open does.
    m_map.Open();
    const auto& property = AppDataConfig::Instance()->CurrentProperty;
    // With no property selected there is nothing to edit: the screen goes to the dashboard and the
    // form stays unfilled.
    if (!property) {
        LoadScene(QStringLiteral("Dashboard"));
        return;
    }
    SetPanel(QStringLiteral("Main"));
    FillPropertyForm(*property);
    if (!property->Image.isEmpty())
        UtilsCommon::Instance()->GetTextureWWW(property->Image, &ui(QStringLiteral("imgProperty")));
}

void PropertyProfileController::FillPropertyForm(const NeighborProperty& property)
{
    ui(QStringLiteral("txtAlias")).setText(property.Name);
    // Both numbers are shown as stored, so a NumInt of 0 reads "0" and not an empty input.
    ui(QStringLiteral("txtNumExt")).setText(QString::number(property.NumExt));
    ui(QStringLiteral("txtNumInt")).setText(QString::number(property.NumInt));
    ui(QStringLiteral("txtStreet")).setText(property.Street);
    ui(QStringLiteral("txtZipCode")).setText(property.ZipCode);
    PlaceMap(property);
}

// Positions come as decimal texts ("20.6736"); one that is not a number leaves the panel's.
void PropertyProfileController::PlaceMap(const NeighborProperty& property)
{
    if (property.Latitude.isEmpty() || property.Longuitude.isEmpty())
        return;
    bool latitudeRead = false;
    bool longitudeRead = false;
    const double latitude = property.Latitude.trimmed().toDouble(&latitudeRead);
    const double longitude = property.Longuitude.trimmed().toDouble(&longitudeRead);
    if (!latitudeRead || !longitudeRead)
        return;
    // Y is the latitude and X the longitude; PropertyForm reads them back the same way.
    m_map.setCurrentPositionY(latitude);
    m_map.setCurrentPositionX(longitude);
}

void PropertyProfileController::ShowPropertyDescription()
{
    const NeighborProperty property = AppDataConfig::Instance()->CurrentProperty.value_or(NeighborProperty {});
    // Name "Casa", street "Roble" and number 12 give "Casa Roble #12". Passing the three texts in
    // one arg call fills the places in a single pass, so a "%2" typed in the name is not taken for
    // a place.
    ui(QStringLiteral("lblDescriptionProperty"))
        .setText(QStringLiteral("%1 %2 #%3").arg(property.Name, property.Street, QString::number(property.NumExt)));
}

// With the cropper open, the first press only closes it; the section's own way back is followed at
// the next press.
void PropertyProfileController::Return()
{
    // An open cropper closes first: the picture is not taken.
    if (m_cutterPanel.CloseIfOpen())
        return;
    ScreenController::Return();
}

void PropertyProfileController::ViewMap()
{
    SetPanel(QStringLiteral("Map"));
    m_mapSection.Show();
}

Form PropertyProfileController::PropertyForm()
{
    // The position comes from the map panel, not from the stored property. Format 'f' with six
    // decimals turns 20.6736 into "20.673600" and keeps small values out of exponent form, so
    // 0.00001 is sent as "0.000010".
    latititude = QString::number(m_map.currentPositionY(), 'f', 6);
    longuitude = QString::number(m_map.currentPositionX(), 'f', 6);
    Form form;
    form.AddField(QStringLiteral("alias"), ui(QStringLiteral("txtAlias")).text());
    form.AddField(QStringLiteral("numExt"), ui(QStringLiteral("txtNumExt")).text());
    form.AddField(QStringLiteral("numInt"), ui(QStringLiteral("txtNumInt")).text());
    form.AddField(QStringLiteral("street"), ui(QStringLiteral("txtStreet")).text());
    form.AddField(QStringLiteral("zipCode"), ui(QStringLiteral("txtZipCode")).text());
    form.AddField(QStringLiteral("latitude"), latititude);
    form.AddField(QStringLiteral("longuitude"), longuitude);
    form.AddField(QStringLiteral("idProperty"), AppDataConfig::Instance()->PropertyId());
    // The picture goes along only when one was cropped on this screen. The one Start downloads
    // into the same widget does not set imageSelected, so it is not uploaded again.
    if (imageSelected)
        form.AddPicture(QStringLiteral("ImageProperty"), ui(QStringLiteral("imgProperty")).picture(),
            QStringLiteral("property.png"));
    return form;
}

void PropertyProfileController::UpdatePropertyHanled()
{
    // Stops at the first empty input, so one alert is shown however many are missing, and nothing
    // is posted.
    for (const char* input : kRequiredInputs) {
        if (ui(QString::fromLatin1(input)).text().isEmpty()) {
            ShowAlert(QStringLiteral("Formulario incompleto"), QStringLiteral("Debes completar todos los campos"), 1);
            return;
        }
    }
    ShowLoader(QStringLiteral("Registrando propiedad"));
    ServerConnect::Instance()->Post(QStringLiteral("UpdateProperty"), PropertyForm(), this,
        [this](const RequestResult& result) { UpdatePropertyAnswer(result); });
}

// Keeps the server's version of the property, not the typed one. Nothing in the app's state
// changes until the envelope is accepted, its first entry decodes and the property has an id.
void PropertyProfileController::UpdatePropertyAnswer(const RequestResult& result)
{
    const auto envelope = AnswerCheck::Upload(
        this, QStringLiteral("No se ha creado la propiedad"), QStringLiteral("Error al crear la propiedad"))(result);
    if (!envelope)
        return;
    const auto first = envelope->EntryAt(0);
    const auto property
        = first ? decodePayload<NeighborProperty>(*first, QStringLiteral("UpdateProperty")) : std::nullopt;
    // An Id of 0 counts as a refusal, the same as an entry that is missing or unreadable; the
    // alert then shows the server's own message.
    if (!property || property->Id == 0) {
        ShowAlert(QStringLiteral("No se ha creado la propiedad"), envelope->Message, 1);
        return;
    }
    // For this run: the stored preference keeps the property chosen at login.
    AppDataConfig::Instance()->CurrentProperty = *property;
    // Without a newly cropped picture the one already held in the app's state stays.
    if (imageSelected)
        AppDataConfig::Instance()->PictureProperty = ui(QStringLiteral("imgProperty")).picture();
    ShowAlert(QStringLiteral("Perfil actualizado"), QStringLiteral("Se han guardado los cambios"), 0);
}

void PropertyProfileController::SetImageProperty(const QImage& picture)
{
    qCInfo(lcImages).noquote()
        << QStringLiteral("Image property: w: %1 h: %2").arg(picture.width()).arg(picture.height());
    ui(QStringLiteral("imgProperty")).setPicture(picture);
    // A null picture clears the flag, so PropertyForm attaches no file.
    imageSelected = !picture.isNull();
    m_cutterPanel.Close();
}

} // namespace velmora
