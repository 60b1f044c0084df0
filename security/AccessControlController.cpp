/*
 * Runs the access-control screen from its opening to the sharing of a visitor code, picking the
 * guard's or the resident's side from the current property. On the resident's side, the toggles
 * set TypeAccess, the form is checked and posted, and the answer's first entry becomes the current
 * code. That code goes to the QR encoder, whose finished picture returns through a signal and is
 * either shown or shared, depending on typeEncodeQR. This field must therefore be set before each
 * encoding starts. Guest lists take a side trip through their own section and must be completed
 * before the code is requested.
 */
#include "security/AccessControlController.h"

#include "net/Completion.h"
#include "platform/CameraFeed.h"
#include "platform/NativeDialog.h"
#include "platform/ScreenCapture.h"
#include "platform/ShareService.h"
#include "records/AccessValues.h"
#include "security/ScannerController.h"
#include "sharing/MessageText.h"
#include "state/AppDataConfig.h"
#include "state/Logging.h"
#include "time/Clock.h"

#include <QPointer>

namespace velmora {

namespace {

// Title shared by the alerts of GetAccessCodeHandled, so each failed check appears under the same
// heading.
const QString kGenerateTitle = QStringLiteral("Generar código de acceso");
const QString kGuestListTitle = QStringLiteral("Lista de personas autorizadas");
const QString kScreenTitle = QStringLiteral("CONTROL DE ACCESO");

// The kind toggles in the order they are read, with the kind each one picks.
const QList<std::pair<const char*, QString>>& kindToggles()
{
    // Built once, on the first call, and then handed out by reference. SelectAccess stops at the
    // first checked entry, so the order here decides which kind wins if two toggles are on.
    static const QList<std::pair<const char*, QString>> toggles {
        { "tglPersonal", AccessType::Personal },
        { "tglService", AccessType::Service },
        { "tglDelivery", AccessType::Delivery },
        { "tglParty", AccessType::Party },
        { "tglPermanent", AccessType::Permanent },
        { "tglWorks", AccessType::Works },
    };
    return toggles;
}

bool hasGuestList(const QString& type)
{
    // This one test drives three places that must agree: the persons panel in SelectAccess, the
    // count check in GetAccessCodeHandled and the ListAuthorizedPerson field in GetAccessCode. A
    // new kind with named guests belongs here.
    return type == AccessType::Party || type == AccessType::Works;
}

// The log line before the guard takes an entry photo; the photo is always taken.
bool logged(const QString& line)
{
    qCInfo(lcApp).noquote() << line;
    return true;
}

} // namespace

// The text itself, not an index, is sent as TypePermanent and compared with AccessType::Service,
// so rewording an entry changes both the request and the photo rule.
QStringList AccessControlController::PermanentTypes()
{
    return { QStringLiteral("Familiar"), QStringLiteral("Servicio"), QStringLiteral("Otro") };
}

// Sets up what both sides of the screen share; the choice between guard and resident waits for
// Start. The scanner is a child of this object, so its callback's captured pointer stays valid as
// long as the scanner lives.
AccessControlController::AccessControlController(QObject* parent)
    : ScreenController(parent)
    , m_codes(this)
    , m_guests(this)
    , m_qr(this)
    , m_validationGuests(this)
    , m_history(this)
    , m_users(this)
    , m_advices(this)
    , m_outboxRows(this)
{
    // A scanned code goes into the code input like a typed one: the change validates it and
    // empties the input, which leaves the validation call after it nothing to send again.
    m_scanner = new ScannerController(
        ui(QStringLiteral("tglEnabledScanner")), ui(QStringLiteral("AnimLoader")), ui(QStringLiteral("labelTest")),
        [this](const QString& code) {
            ui(QStringLiteral("txtCodeValidate")).setText(code);
            CodeEnteredHandled();
            ValidateAccessCodeHandled();
        },
        this);
    declareSections(sectionTable());
    for (const char* hidden : { "pnlInvalidCode", "pnlCode", "pnlResidentList", "pnlAdvicesList", "pnlVerdict" })
        ui(QString::fromLatin1(hidden)).hide();
    Widget& picker = ui(QStringLiteral("ddPermanentType"));
    // Index and text are both set because GetAccessCodeHandled reads the picker's text. Without a
    // first choice here, an untouched picker might hand on no type at all.
    picker.setOptions(PermanentTypes());
    picker.setIndex(0);
    picker.setText(PermanentTypes().first());
    ui(QStringLiteral("lblTitle")).setText(kScreenTitle);

    // Decoding stays off for a resident, who uses this controller just to encode; OpenGuardStation
    // turns it on.
    m_qr.enableDecoding = false;
    connect(&m_qr, &QRProController::onQREncodeFinished, this, &AccessControlController::OnQREncoded);
    connect(&m_qr, &QRProController::onQRScanFinished, this, &AccessControlController::OnCodeFound);
    m_idPhoto.BeforeEachPick([] { return logged(QStringLiteral("Id Image")); });
    m_platesPhoto.BeforeEachPick([] { return logged(QStringLiteral("Plates Image")); });
}

// Without a current property the answer is false, so Start falls back to the resident's side.
bool AccessControlController::IsGuardStation() const
{
    const auto& property = AppDataConfig::Instance()->CurrentProperty;
    return property && property->HasRole(Role::Guard);
}

void AccessControlController::Start()
{
    m_qr.Open();
    if (IsGuardStation())
        OpenGuardStation();
    else
        OpenResident();
}

// Prepares the guard's side: decoding with a camera, a fresh history list, and the scan controls
// hidden until they are needed.
void AccessControlController::OpenGuardStation()
{
    EnterScan = true;
    ListHistoryVigilantCodes.clear();
    // The guard's scans read codes; the camera is the device's unless one was handed in.
    m_qr.enableDecoding = true;
    // The address of the widget is stored, not a copy, so the object that ui returns here must
    // outlive its use by m_qr.
    m_qr.textureCamera = &ui(QStringLiteral("imgCamera"));
    if (!m_qr.camera()) {
        if (std::unique_ptr<CameraFeed> camera = makeDefaultCamera()) {
            // The controller becomes the camera's QObject parent before the unique_ptr lets go, so
            // the camera is owned at each moment. When makeDefaultCamera returns null, the block
            // is skipped and the station opens without a camera.
            camera->setParent(this);
            m_qr.setCamera(camera.release());
        }
    }
    ui(QStringLiteral("pnlToolbar")).hide();
    ui(QStringLiteral("btnCancelScan")).hide();
    ui(QStringLiteral("imgCamera")).hide();
    ui(QStringLiteral("animScanLine")).hide();
    ui(QStringLiteral("pnlValidCode")).hide();
    ShowMainButtons(true);
    SetPanel(QStringLiteral("Vigilant"));
    OpenOutbox();
    ui(QStringLiteral("tglEnabledScanner")).setChecked(false);
    CheckStatusScanner();
}

// Prepares the resident's side. The extra panels start hidden, matching a form with no kind
// chosen, and SelectAccess brings back the ones a kind needs.
void AccessControlController::OpenResident()
{
    ui(QStringLiteral("btnCancelScan")).hide();
    ui(QStringLiteral("btnScan")).show();
    ui(QStringLiteral("pnlNumPersons")).hide();
    ui(QStringLiteral("pnlPermanentPhotos")).hide();
    ui(QStringLiteral("pnlDelivery")).hide();
    SetPanel(QStringLiteral("User"));
    SetValidityToToday();
    const auto& property = AppDataConfig::Instance()->CurrentProperty;
    ui(QStringLiteral("tglStatusVisit")).setChecked(property && property->StatusVisit == QLatin1String("Disponible"));
    UpdateStatusVisit(); // the toggle's notification of that setting
    // InternalSection is a one-time request left in the shared state by whoever opened the screen.
    // It is cleared once served, otherwise the next opening would jump to the code list again.
    if (AppDataConfig::Instance()->InternalSection == QLatin1String("ViewCodes")) {
        MyCodes();
        AppDataConfig::Instance()->InternalSection.clear();
    }
}

void AccessControlController::SetValidityToToday()
{
    // The date is read once, so the three fields belong to the same day even if midnight passes in
    // between. For 5 March 2025 they become "2025", "03" and "05".
    const QDate today = Clock::now().date();
    ui(QStringLiteral("txtYear")).setText(today.toString(QStringLiteral("yyyy")));
    ui(QStringLiteral("txtMonth")).setText(today.toString(QStringLiteral("MM")));
    ui(QStringLiteral("txtDay")).setText(today.toString(QStringLiteral("dd")));
}

// Declares the sections as data: each row lists its panels, its title, the target of the back
// button and optional hooks. The hooks capture this object, so the table must not be used after it
// is destroyed.
QList<Section> AccessControlController::sectionTable()
{
    // The returned lambda keeps the bare pointer, not a copy of the name. That works because the
    // callers pass string literals, which live for the whole program; a pointer to a temporary
    // string would dangle when the hook runs.
    const auto hide = [this](const char* panel) { return [this, panel] { ui(QString::fromLatin1(panel)).hide(); }; };
    const auto hideInvalidCode = hide("pnlInvalidCode");
    // The notice's labels go with it, so the notices panel never shows a dropped notice.
    const auto enterGuardStation = [this, hideInvalidCode] {
        currentAdvice.reset();
        for (const char* label : { "Name", "Address", "Description" })
            panel(QStringLiteral("pnlAdvices"))(QString::fromLatin1(label)).setText(QString());
        hideInvalidCode();
    };
    // SetPanel is called with these names, and back targets refer to them as well, so renaming a
    // section means changing its uses too. "Dashboard" is the one target without a row here.
    return {
        // The resident's side.
        { .name = "User", .panels = { "pnlUser" }, .title = kScreenTitle, .back = "Dashboard" },
        { .name = "MyCodes", .panels = { "pnlUser", "pnlMyCodes" }, .title = "Mis códigos", .back = "User" },
        { .name = "ListAuthorizedPerson", .panels = { "pnlUser", "pnlListAuthorizedPerson" }, .back = "User" },
        // A code is shared from where it was made: the new code's form or the list of codes.
        { .name = "ShareQR",
            .panels = { "pnlShare" },
            .backTo = [this] { return typeEncodeQR == 0 ? QStringLiteral("User") : QStringLiteral("MyCodes"); } },
        // The guard station's side.
        { .name = "Vigilant",
            .panels = { "pnlVigilant" },
            .title = kScreenTitle,
            .back = "Dashboard",
            .onEnter = enterGuardStation },
        { .name = "VigilantValidCode",
            .panels = { "pnlVigilant", "pnlValidCode" },
            .back = "Dashboard",
            .onEnter = hideInvalidCode },
        { .name = "ValidationListAuthorizedPerson",
            .panels = { "pnlVigilant", "pnlValidCode", "pnlValidationListAuthorizedPerson" },
            .back = "VigilantValidCode",
            .onEnter = hideInvalidCode },
        { .name = "AccessCodeProfile",
            .panels = { "pnlVigilant", "pnlAccessCodeProfile" },
            .back = "Vigilant",
            .onEnter = hideInvalidCode },
        { .name = "HelpScanner",
            .panels = { "pnlVigilant", "pnlHelpScanner" },
            .back = "Vigilant",
            .onEnter = hideInvalidCode },
        { .name = "HistoryVigilantCodes",
            .panels = { "pnlVigilant", "pnlHistory" },
            .back = "Vigilant",
            .onEnter = hideInvalidCode },
        { .name = "ExitQR",
            .panels = { "pnlExitQR", "pnlVigilant", "pnlHistory" },
            .back = "HistoryVigilantCodes",
            .onEnter = hideInvalidCode,
            .onBack = [this] { CancelScanExitCode(); } },
        { .name = "WithoutCode",
            .panels = { "pnlWithoutCode" },
            .title = "NUEVA VISITA",
            .back = "Vigilant",
            .onEnter = hide("pnlResidentList") },
        { .name = "Advices",
            .panels = { "pnlAdvices" },
            .title = "AVISOS DE ENTREGA",
            .back = "Vigilant",
            .onEnter = hide("pnlAdvicesList") },
    };
}

// Resets the optional panels to a common starting layout, then applies the differences of the
// first checked kind. Without the reset, panels of the kind chosen before would stay visible. With
// no toggle checked, the starting layout remains and TypeAccess keeps its former value.
void AccessControlController::SelectAccess()
{
    ui(QStringLiteral("pnlNumPersons")).hide();
    ui(QStringLiteral("pnlPermanentPhotos")).hide();
    ui(QStringLiteral("pnlDelivery")).hide();
    ui(QStringLiteral("pnlValidity")).show();
    ui(QStringLiteral("pnlQR")).show();
    for (const auto& [toggle, type] : kindToggles()) {
        if (!ui(QString::fromLatin1(toggle)).checked())
            continue;
        TypeAccess = type;
        // A delivery swaps the QR panel for the delivery panel, and a permanent code swaps the
        // validity for the photos. Party and works just add the number of persons.
        if (type == AccessType::Delivery) {
            ui(QStringLiteral("pnlDelivery")).show();
            ui(QStringLiteral("pnlQR")).hide();
        } else if (hasGuestList(type)) {
            ui(QStringLiteral("pnlNumPersons")).show();
        } else if (type == AccessType::Permanent) {
            ui(QStringLiteral("pnlValidity")).hide();
            ui(QStringLiteral("pnlPermanentPhotos")).show();
        }
        return;
    }
}

// Checks the form step by step and ends at the first failure, so nothing is posted until every
// check for the chosen kind has passed. The debtor check comes first because no input could change
// its outcome.
void AccessControlController::GetAccessCodeHandled()
{
    const auto& property = AppDataConfig::Instance()->CurrentProperty;
    if (property && property->IsDebtor()) {
        ShowAlert(kGenerateTitle,
            QStringLiteral(
                "Debido a tu actual estatus financiero no puedes realizar la generación de códigos de acceso"),
            1);
        return;
    }
    const QString year = ui(QStringLiteral("txtYear")).text();
    const QString month = ui(QStringLiteral("txtMonth")).text();
    const QString day = ui(QStringLiteral("txtDay")).text();
    // The date fields are required for permanent codes as well, although SelectAccess hides them
    // for that kind. This passes because OpenResident has already filled them with today.
    if (TypeAccess.isEmpty() || ui(QStringLiteral("txtDescription")).text().isEmpty() || year.isEmpty()
        || month.isEmpty() || day.isEmpty()) {
        ShowAlert(
            kGenerateTitle, QStringLiteral("Debes escribir, seleccionar un tipo de visita y agregar la vigencia"), 1);
        return;
    }
    // Read before the branch because both paths send it: even a code of another kind carries the
    // picker's text in TypePermanent.
    const QString permanentType = ui(QStringLiteral("ddPermanentType")).text();

    if (TypeAccess != AccessType::Permanent) {
        // A code is valid until the last minute of the chosen day. Year 2025, month 3 and day 7
        // give "2025-3-7 23:59:00", which the parser accepts with one-digit months and days;
        // 2025-2-30 yields an invalid QDateTime and the alert below.
        const QString text = QStringLiteral("%1-%2-%3 %4:%5:00").arg(year, month, day).arg(23).arg(59);
        const QDateTime validity = QDateTime::fromString(text, QStringLiteral("yyyy-M-d H:m:ss"));
        if (!validity.isValid()) {
            ShowAlert(kGenerateTitle, QStringLiteral("La vigencia no es correcta"), 1);
            return;
        }
        int numCodes = 1;
        if (hasGuestList(TypeAccess)) {
            bool number = false;
            const int count = ui(QStringLiteral("txtNumPersons")).text().toInt(&number);
            if (!number)
                return;
            if (count <= 0) {
                ShowAlert(kGenerateTitle, QStringLiteral("El numero de personas autorizadas es incorrecto"), 1);
                return;
            }
            // The list is the one last stored by CompleteListAuthorizedPersonHandled. If three
            // guests were completed and the number is then changed to 4, 4 differs from 3 and the
            // resident has to go through the list again.
            if (count != listAuthorizedPersonAccess.size()) {
                ShowAlert(kGenerateTitle, QStringLiteral("La lista de personas autorizadas está incompleta"), 1);
                return;
            }
            numCodes = count;
        }
        // Formatting the parsed date again pads it: "2025-3-7 23:59:00" is sent as "2025-03-07
        // 23:59:00".
        GetAccessCode(validity.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), numCodes, permanentType);
        return;
    }

    if (ui(QStringLiteral("txtAuthorizedPerson")).text().isEmpty()) {
        ShowAlert(kGenerateTitle, QStringLiteral("Debes escribir la persona autorizada"), 1);
        return;
    }
    // Just the first photo is compulsory, and just for this permanent type; the second and third
    // slots may stay empty.
    if (permanentType == AccessType::Service && !ui(QStringLiteral("imgPerm1")).hasPicture()) {
        ShowAlert(kGenerateTitle, QStringLiteral("Debes seleccionar una imagén para acceso permanente de servicio"), 1);
        return;
    }
    // A permanent code has no last day to choose, so the current time fills the Validity field.
    GetAccessCode(Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), 1, permanentType);
}

// Builds the request from its arguments and the widgets, and posts it. It checks nothing itself,
// so it relies on GetAccessCodeHandled having done so.
void AccessControlController::GetAccessCode(const QString& validity, int numCodes, const QString& permanentType)
{
    ShowLoader(QString());
    const AppDataConfig& state = *AppDataConfig::Instance();
    // Kept in a local and captured by the callback, so the code is shown with the description it
    // was requested with even if the input changes while the request is under way.
    const QString description = ui(QStringLiteral("txtDescription")).text();
    Form form;
    form.AddField(QStringLiteral("idUser"), state.UserId());
    form.AddField(QStringLiteral("PropertyId"), state.PropertyId());
    form.AddField(QStringLiteral("Type"), TypeAccess);
    form.AddField(QStringLiteral("Description"), description);
    form.AddField(QStringLiteral("Validity"), validity);
    form.AddField(QStringLiteral("NumCodes"), numCodes);
    form.AddField(QStringLiteral("TimeLimit"), QStringLiteral("0"));
    form.AddField(QStringLiteral("TypePermanent"), permanentType);
    form.AddField(QStringLiteral("AuthorizedPerson"), ui(QStringLiteral("txtAuthorizedPerson")).text());
    const std::pair<const char*, const char*> photos[]
        = { { "Permanent", "imgPerm1" }, { "Permanent2", "imgPerm2" }, { "Permanent3", "imgPerm3" } };
    const char* const files[] = { "perm.png", "perm2.png", "perm3.png" };
    // The two arrays are matched by index: i = 1 sends the picture of imgPerm2 as field
    // "Permanent2" with the file name "perm2.png". An empty slot adds no field.
    for (int i = 0; i < 3; ++i) {
        const Widget& slot = ui(QString::fromLatin1(photos[i].second));
        if (slot.hasPicture())
            form.AddPicture(QString::fromLatin1(photos[i].first), slot.picture(), QString::fromLatin1(files[i]));
    }
    // The stored list survives a change of kind, so this test keeps the guests of an abandoned
    // party out of, for instance, a personal code's request.
    if (hasGuestList(TypeAccess)) {
        const JsonList<AuthorizedPersonAccess> guests(listAuthorizedPersonAccess);
        form.AddField(QStringLiteral("ListAuthorizedPerson"), QString::fromUtf8(json::toJson(guests)));
    }
    ServerConnect::Instance()->Post(QStringLiteral("GetAccessCode"), form, this,
        [this, description](const RequestResult& result) { ShowCodeAnswer(description, result); });
}

// Leaves early on a transport failure, a missing envelope or an envelope without a first entry. In
// those cases the form keeps its date, so the resident can send it again; the date goes back to
// today after a code was shown.
void AccessControlController::ShowCodeAnswer(const QString& description, const RequestResult& result)
{
    const auto envelope = AnswerCheck::Refusal(this, QStringLiteral("Código de acceso"))(result);
    // Tested before the envelope, so a transport failure gets its own dialog instead of ending
    // quietly at the next check.
    if (!result.ok()) {
        ShowNetworkError(result);
        return;
    }
    if (!envelope)
        return;
    const auto code = envelope->EntryAt(0);
    if (!code)
        return;
    ShowNewCode(*code, description);
    SetValidityToToday();
}

void AccessControlController::ShowNetworkError(const RequestResult& result)
{
    NativeDialog* dialog = NativeDialog::current();
    // On a platform without a native dialog the failure is not shown by this method.
    if (!dialog)
        return;
    dialog->Show(QStringLiteral("Error de red"), transportFailureText(result), QStringLiteral("Entendido"),
        [] { qCInfo(lcApp).noquote() << QStringLiteral("Seen error"); });
}

void AccessControlController::ShowNewCode(const QString& code, const QString& description)
{
    ui(QStringLiteral("txtCode")).setText(code);
    currentCode = code;
    currentDescription = description;
    // Must come before Encode: OnQREncoded reads this mode to decide what to do with the picture.
    // A 1 or 2 left from sharing a listed code would send the new QR to sharing instead of showing
    // it.
    typeEncodeQR = 0;
    m_qr.Encode(code);
}

// Receives every finished picture from m_qr and tells its purpose by typeEncodeQR alone. For modes
// 1 and 2 the code, kind and description come from the share fields, which must still belong to
// this picture.
void AccessControlController::OnQREncoded(const QImage& picture)
{
    if (typeEncodeQR == 0) {
        ui(QStringLiteral("imgQR")).setPicture(picture);
        ui(QStringLiteral("pnlCode")).show();
        return;
    }
    // QImage::copy duplicates the pixels, so the shared picture does not depend on the encoder's
    // buffer. Mode 2 makes the WhatsApp argument true, mode 1 false.
    const QImage copy = picture.copy();
    ShareCode(typeCodeShare, codeShare, copy, typeEncodeQR == 2, descriptionShare);
}

QString AccessControlController::GuestCountText()
{
    return ui(QStringLiteral("txtNumPersons")).text();
}

// Opens the guest editor with exactly as many rows as the number typed, keeping names already
// entered and filling the rest with placeholders.
void AccessControlController::ListAuthorizedPersonHandled()
{
    bool number = false;
    const int count = GuestCountText().toInt(&number);
    if (GuestCountText().isEmpty() || !number || count <= 0) {
        ShowAlert(kGuestListTitle, QStringLiteral("Debes escribir el numero de personas autorizadas"), 1);
        return;
    }
    QStringList names;
    for (int row = 0; row < m_guests.count(); ++row) {
        const QString name = m_guests.item(row)(QStringLiteral("txtName")).text();
        // The cut is by row position, not by names collected. With a count of 2 and rows "A", ""
        // and "C", the third row is dropped although just one name was kept.
        if (row + 1 > count || name.isEmpty())
            continue;
        names.append(name);
    }
    // Kept names close up and placeholders follow, numbered by their new position. With a count of
    // 4 and rows "A", "" and "C", the result is "A", "C", "Invitado 3", "Invitado 4".
    while (names.size() < count)
        names.append(QStringLiteral("Invitado %1").arg(names.size() + 1));
    // SetGuestRows clears the model, so the names had to be collected from it before this call.
    SetGuestRows(names);
    SetPanel(QStringLiteral("ListAuthorizedPerson"));
}

void AccessControlController::SetGuestRows(const QStringList& names)
{
    m_guests.clear();
    for (int i = 0; i < names.size(); ++i) {
        // Rows are identified from 1, the same numbering as the visible position and the one
        // CompleteListAuthorizedPersonHandled passes to newAuthorizedPerson.
        ViewState& row = m_guests.append(i + 1);
        row(QStringLiteral("lblPosition")).setText(QString::number(i + 1));
        row(QStringLiteral("txtName")).setText(names.at(i));
    }
}

// Rebuilds the stored list from the rows and returns to the form. A blank name stops it midway:
// with three rows and the second one empty, one entry remains, and the count check in
// GetAccessCodeHandled refuses 1 against 3 until the list is completed.
void AccessControlController::CompleteListAuthorizedPersonHandled()
{
    listAuthorizedPersonAccess.clear();
    for (int row = 0; row < m_guests.count(); ++row) {
        const QString name = m_guests.item(row)(QStringLiteral("txtName")).text();
        if (name.isEmpty()) {
            ShowAlert(kGuestListTitle, QStringLiteral("Debes escribir todos los nombres de las personas"), 1);
            return;
        }
        listAuthorizedPersonAccess.append(newAuthorizedPerson(row + 1, name));
    }
    SetPanel(QStringLiteral("User"));
}

// Picks a sentence by kind and fills it in: {0} is the resident's name, {1} the code and {2} the
// description. The order of the values passed to FillPlaceholders has to follow these numbers.
QString AccessControlController::ShareText(const QString& type, const QString& code, const QString& description) const
{
    QString pattern;
    if (type == AccessType::Personal)
        pattern = QStringLiteral(
            "{0} invita a su casa a {2}. Para tener acceso debes proporcionar el siguiente codigo: {1}.");
    else if (type == AccessType::Service)
        pattern = QStringLiteral(
            "{0} solicita tu servicio de {2}. Para tener acceso debes proporcionar el siguiente codigo: {1}.");
    else if (type == AccessType::Delivery)
        pattern = QStringLiteral("{0} te da el código de acceso {1} para tu entrega de {2}, recuerda que debes "
                                 "proporcionarlo en la entrada.");
    else if (type == AccessType::Party)
        pattern = QStringLiteral(
            "{0} te da el código de acceso {1} para la reuinión {2}, recuerda que debes proporcionarlo en la entrada.");
    else if (type == AccessType::Permanent)
        pattern = QStringLiteral(
            "{0} te da el código de acceso permanente {1} {2}, recuerda que debes proporcionarlo en la entrada.");
    const AppDataConfig& state = *AppDataConfig::Instance();
    const QString name = state.CurrentProfileUser ? state.CurrentProfileUser->Name : QString();
    QString message = FillPlaceholders(pattern, { name, code, description });
    // The property's own addition is joined after the placeholders were filled, so braces inside
    // it are sent as written.
    const QString addon = state.CurrentProperty ? state.CurrentProperty->Association().AddonShare : QString();
    if (!addon.isEmpty())
        message += QLatin1Char(' ') + addon;
    return message;
}

void AccessControlController::ShareCode(
    const QString& type, const QString& code, const QImage& picture, bool whatsapp, const QString& description)
{
    const QString message = ShareText(type, code, description);
    // Here nothing is sent yet. The panel is filled and opened, and ShareScreenShotCode later
    // sends its text together with a picture of the screen.
    if (isIos && whatsapp) {
        ViewState& share = panel(QStringLiteral("pnlShare"));
        share(QStringLiteral("ShareText")).setText(message);
        share(QStringLiteral("imgShare")).setPicture(picture);
        SetPanel(QStringLiteral("ShareQR"));
        return;
    }
    ShareService* service = ShareService::current();
    if (!service) {
        qCWarning(lcApp).noquote() << QStringLiteral("Failed to share: ") + QStringLiteral("no share service");
        return;
    }
    const QString started = whatsapp ? QStringLiteral("Sharing started: ") : QStringLiteral("Sharing started ");
    // The callback holds its own strings and nothing of the controller, so it can run after the
    // screen is gone. Inside it, logged is the captured text, which hides the helper function of
    // that name.
    const auto done = [started, logged = maskedWithin(message, code)](bool ok, const QString& error) {
        if (ok)
            qCInfo(lcApp).noquote() << started + logged;
        else
            qCWarning(lcApp).noquote() << QStringLiteral("Failed to share: ") + error;
    };
    if (whatsapp)
        service->ShareWhatsApp(message, picture, done);
    else
        service->Share(message, picture, done);
}

void AccessControlController::ShareCodeHandled()
{
    // Passing isIos as the WhatsApp flag leads iOS into the share panel, while other platforms get
    // false and so the general share sheet.
    ShareCode(TypeAccess, currentCode, ui(QStringLiteral("imgQR")).picture(), isIos, currentDescription);
}

void AccessControlController::ShareCodeWhatsappHandled()
{
    ShareCode(TypeAccess, currentCode, ui(QStringLiteral("imgQR")).picture(), true, currentDescription);
}

// Sends the share panel's text with a capture of the screen, the second step of the iOS route
// begun in ShareCode.
void AccessControlController::ShareScreenShotCode()
{
    ViewState& share = panel(QStringLiteral("pnlShare"));
    const QString text = share(QStringLiteral("ShareText")).text();
    // The text is captured by value, so it stays as it was when sharing began even if the panel
    // changes before the capture arrives.
    const auto send = [text](QImage picture) {
        ShareService* service = ShareService::current();
        if (!service) {
            qCWarning(lcApp).noquote() << QStringLiteral("Failed to share: ") + QStringLiteral("no share service");
            return;
        }
        service->ShareWhatsApp(text, picture, [](bool ok, const QString& error) {
            if (ok)
                qCInfo(lcApp).noquote() << QStringLiteral("Sharing started: ");
            else
                qCWarning(lcApp).noquote() << QStringLiteral("Failed to share: ") + error;
        });
        picture = QImage(); // the capture is released once handed on
    };
    ScreenCapture* capture = ScreenCapture::current();
    if (!capture) {
        // Without a capture service the panel's own picture, the code's QR, goes instead.
        send(share(QStringLiteral("imgShare")).picture());
        return;
    }
    // The capture may finish after the controller was destroyed. The QPointer is then null and the
    // picture is dropped instead of being shared from a closed screen.
    QPointer<AccessControlController> self(this);
    capture->Capture([self, send](const QImage& picture) {
        if (self)
            send(picture);
    });
}

} // namespace velmora
