/*
 * Show copies the texts a screen has set into the ones displayed, so later edits wait for the next
 * Show.
 */
#include "ui/AlertMessage.h"

#include "time/Clock.h"
#include "ui/Tone.h"

namespace velmora {

AlertMessage::AlertMessage(QObject* parent)
    : QObject(parent)
    , typesColor { Tone::success, Tone::warning, Tone::danger }
{
}

void AlertMessage::Show()
{
    m_titleText = Title;
    m_contentText = Content;
    m_typeShown = Type;
    // A type outside the list, such as 3 with the default colours, gives an invalid colour.
    m_indicator = (Type >= 0 && Type < typesColor.size()) ? typesColor.at(Type) : QColor();
    m_shown = true;
    ++m_plays;
    emit changed();
    if (AutoHideEnabled)
        Clock::singleShot(this, secondToHide * 1000, [this] { Hide(); });
}

void AlertMessage::Show(const QString& title, const QString& content, int type)
{
    Title = title;
    Content = content;
    Type = type;
    Show();
}

void AlertMessage::Hide()
{
    // A wait left from an earlier Show can end after the panel was hidden; nothing is signalled
    // then.
    if (!m_shown)
        return;
    m_shown = false;
    emit changed();
}

void LoaderPanel::Show()
{
    m_label = TextLoad;
    m_shown = true;
    emit changed();
}

void LoaderPanel::Hide()
{
    if (!m_shown)
        return;
    m_shown = false;
    emit changed();
}

} // namespace velmora
