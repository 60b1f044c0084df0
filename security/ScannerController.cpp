/*
 * Collects typed characters until six are in, hands them on as one code, then closes for a few
 * seconds before listening again. Input() fills the buffer and calls Submit(), which blocks
 * further input and starts the timer that runs Reset(). EnabledScanner mirrors the toggle widget,
 * so whatever moves the toggle calls CheckStatusScanner() afterwards to bring flag, animation and
 * signal into line.
 */
#include "security/ScannerController.h"

#include "state/Logging.h"
#include "time/Clock.h"
#include "ui/KeyboardWedge.h"
#include "ui/Widget.h"

namespace velmora {

namespace {
constexpr int kCodeLength = 6;
}

ScannerController::ScannerController(
    Widget& toggle, Widget& anim, Widget& label, std::function<void(const QString&)> submit, QObject* parent)
    : QObject(parent)
    , m_toggle(toggle)
    , m_anim(anim)
    , m_label(label)
    , m_submit(std::move(submit))
    , m_keys(new KeyboardWedge(
          [this] { return EnabledScanner || blockedScanner; }, [this](const QString& typed) { Input(typed); }, this))
{
}

void ScannerController::watchKeys(QObject* window)
{
    m_keys->watch(window);
}

void ScannerController::CheckStatusScanner()
{
    EnabledScanner = m_toggle.checked();
    m_anim.setShown(EnabledScanner);
    emit changed();
}

void ScannerController::Input(const QString& typed)
{
    // Keys still arrive while blocked after a scan; they are dropped here.
    if (!EnabledScanner || blockedScanner || typed.isEmpty())
        return;
    qCInfo(lcApp).noquote() << QStringLiteral("Input.inputString: ") + maskedSecret(typed);
    for (const QChar c : typed) {
        // Whatever follows the sixth character in the same input (a line end) is not a code.
        if (blockedScanner)
            break;
        textCharEntered.append(c);
        qCInfo(lcApp).noquote() << QStringLiteral("Scanning: ")
                + maskedSecret(QString(textCharEntered.constData(), textCharEntered.size()));
        // With three characters already held, an input of three more completes the code.
        if (textCharEntered.size() == kCodeLength)
            Submit();
    }
}

void ScannerController::Submit()
{
    for (const QChar c : textCharEntered)
        textEntered += c;
    qCInfo(lcApp).noquote() << QStringLiteral("Codigo update sacanner: ") + maskedSecret(textEntered);
    m_label.setText(textEntered);
    if (!textEntered.isEmpty() && m_submit)
        m_submit(textEntered);
    // EnabledScanner turns false just below, so this flag alone keeps the key reader taking keys
    // until Reset().
    blockedScanner = true;
    m_toggle.setChecked(false);
    CheckStatusScanner();
    Clock::singleShot(this, timeToResetScanner * 1000, [this] { Reset(); });
}

void ScannerController::Reset()
{
    // Without an empty buffer the next scan would grow past six and never equal kCodeLength again.
    textCharEntered.clear();
    blockedScanner = false;
    textEntered.clear();
    m_toggle.setChecked(true);
    CheckStatusScanner();
}

} // namespace velmora
