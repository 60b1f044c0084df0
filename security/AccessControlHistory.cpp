// The guard's history of codes: the list with its search, the lookup of one code, and the
// recording of a visitor's exit, by the list's button or by scanning the visitor's QR.

#include "security/AccessControlController.h"

#include "net/Completion.h"
#include "records/ListFilter.h"
#include "security/records/CodeDisplay.h"
#include "state/AppDataConfig.h"

namespace velmora {

namespace {

// Lists the guard's visit codes, finds one among them and records exits. The full load and the
// single lookup both end in ShowHistoryAnswer, but only the full load replaces
// ListHistoryVigilantCodes, which later searches filter. An exit recorded from a row reloads the
// whole list. For exit scans the shared m_qr is lent to a second camera view until
// CancelScanExitCode gives it back.
const QString kCodesTitle = QStringLiteral("Códigos");
const QString kHistoryTitle = QStringLiteral("Historial de códigos");
constexpr int kLookupLength = 6;

int guardId()
{
    return AppDataConfig::Instance()->UserId();
}
} // namespace

void AccessControlController::HistoryVigilantCodes()
{
    ShowLoader(QString());
    Form form;
    form.AddField(QStringLiteral("idUser"), guardId());
    form.AddField(QStringLiteral("PropertyId"), AppDataConfig::Instance()->PropertyId());
    ServerConnect::Instance()->Post(QStringLiteral("GetHistoryVigilantCodes"), form, this,
        [this](const RequestResult& result) { ShowHistoryAnswer(result, true); });
    SetPanel(QStringLiteral("HistoryVigilantCodes"));
}

void AccessControlController::GetVigilantCode(const QString& code)
{
    ShowLoader(QString());
    Form form;
    form.AddField(QStringLiteral("idUser"), guardId());
    form.AddField(QStringLiteral("PropertyId"), AppDataConfig::Instance()->PropertyId());
    form.AddField(QStringLiteral("Code"), code);
    ServerConnect::Instance()->Post(QStringLiteral("GetVigilantCode"), form, this,
        [this](const RequestResult& result) { ShowHistoryAnswer(result, false); });
}

void AccessControlController::ShowHistoryAnswer(const RequestResult& result, bool store)
{
    const auto envelope = AnswerCheck::Refusal(this, kCodesTitle)(result);
    if (!envelope)
        return;
    const auto payload = envelope->EntryAt(0);
    if (!payload)
        return;
    const auto list = decodePayload<JsonList<VisitCodeVigilant>>(*payload, QStringLiteral("history"));
    if (!list)
        return;
    // A lookup must not be stored: its result would replace the full list, and the next search
    // would filter that alone.
    if (store)
        ListHistoryVigilantCodes = *list;
    FillHistory(*list);
}

void AccessControlController::FillHistory(const QList<VisitCodeVigilant>& codes)
{
    m_history.clear();
    if (codes.isEmpty()) {
        m_history.appendEmptyItem(QStringLiteral("No hay códigos disponibles"));
        return;
    }
    for (const VisitCodeVigilant& code : codes) {
        ViewState& item = m_history.append(code, codeListItemFiller(CodeList::GuardHistory));
        item.setObjectName(QStringLiteral("ItemHistory"));
        item(QStringLiteral("btnGetOut")).setShown(codeExitCanBeRecorded(code));
    }
}

void AccessControlController::HistoryButton(int row)
{
    const VisitCodeVigilant* code = m_history.record<VisitCodeVigilant>(row);
    // Repeats the rule that shows the button, so a press on a row whose exit cannot be recorded
    // sends nothing.
    if (code && codeExitCanBeRecorded(*code))
        GetOutCodeHandled(code->Id);
}

void AccessControlController::SearchCode()
{
    const QString text = panel(QStringLiteral("pnlHistory"))(QStringLiteral("txtSearchCode")).text().toUpper();
    // Six characters count as a complete code and go to the server: "abc123" is asked for as
    // "ABC123", while "abc" filters the stored list.
    if (text.size() == kLookupLength) {
        GetVigilantCode(text);
        return;
    }
    const auto shown = filterCodes(ListHistoryVigilantCodes, text, CodeSearch::GuardHistory);
    // Without a filter result the rows stay as they are, whereas an empty result shows the "no
    // codes" row.
    if (shown)
        FillHistory(*shown);
}

void AccessControlController::GetOutCodeHandled(int id)
{
    Form form;
    form.AddField(QStringLiteral("idUser"), guardId());
    form.AddField(QStringLiteral("CodeId"), id);
    // A row that came from a lookup may be absent from the stored list. The label then falls back
    // to the id, as in "Salida 57".
    QString code = QString::number(id);
    for (const VisitCodeVigilant& listed : ListHistoryVigilantCodes) {
        if (listed.Id == id)
            code = listed.Code;
    }
    // The callback also runs when the outbox keeps the exit for later, so the reload does not
    // prove that the server has recorded it.
    SendGuardWrite(
        { QStringLiteral("GetOutCodeUser"), form, QStringLiteral("Salida %1").arg(code), kHistoryTitle, kHistoryTitle },
        [this] {
            ShowAlert(kHistoryTitle, QStringLiteral("Se ha cambiado el estatus del código"), 0);
            HistoryVigilantCodes();
        });
}

void AccessControlController::ScanExitCode()
{
    // One camera: an entry scan still running ends first, so that its scan button is back
    // when the exit scan is over.
    if (ui(QStringLiteral("btnCancelScan")).shown())
        StopScan();
    ui(QStringLiteral("imgCamera")).hide();
    ui(QStringLiteral("imgExitCamera")).show();
    m_qr.textureCamera = &ui(QStringLiteral("imgExitCamera"));
    // Set before decoding starts, so that the first text found is looked up in the history and not
    // validated as an entry.
    EnterScan = false;
    m_qr.StartDecode();
    SetPanel(QStringLiteral("ExitQR"));
}

void AccessControlController::CancelScanExitCode()
{
    ui(QStringLiteral("imgExitCamera")).hide();
    ui(QStringLiteral("imgExitCamera")).setPicture(QImage());
    // Undoes both changes of ScanExitCode. Otherwise the next entry scan would draw into the
    // hidden exit view and its code would go to the history.
    m_qr.textureCamera = &ui(QStringLiteral("imgCamera"));
    EnterScan = true;
    m_qr.StopDecode();
}

} // namespace velmora
