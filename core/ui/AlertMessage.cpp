#include "ui/AlertMessage.h"

#include "time/Clock.h"

namespace velmora {

AlertMessage::AlertMessage(QObject* parent)
    : QObject(parent), typesColor{QColor(0x2e, 0x7d, 0x32), QColor(0xf5, 0x9e, 0x0b), QColor(0xc6, 0x28, 0x28)}
{
}

void AlertMessage::Show()
{
    m_titleText = Title;
    m_contentText = Content;
    m_typeShown = Type;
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
