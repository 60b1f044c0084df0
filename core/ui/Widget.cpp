/*
 * Holds what a view draws of one widget and tells listeners through changed() when it differs. The
 * plain setters go through update(), which stays silent on an equal value; setPicture() and
 * showWhole() emit by themselves. The text is stored whole and cut only on reading, while a
 * picture also goes to PictureRegistry under a key that the destructor removes.
 */
#include "ui/Widget.h"

#include "ui/PictureRegistry.h"

#include <QUuid>

namespace velmora {

Widget::Widget(const QString& name, QObject* parent)
    : QObject(parent)
{
    setObjectName(name);
}

Widget::~Widget()
{
    if (!m_pictureKey.isEmpty())
        PictureRegistry::remove(m_pictureKey);
}

void Widget::setShown(bool shown)
{
    update(m_shown, shown);
}
void Widget::setText(const QString& text)
{
    // The flag falls before update() emits, so a listener reading the new text already gets it
    // cut. Setting an equal text keeps it whole.
    if (text != m_text)
        m_whole = false;
    update(m_text, text);
}

bool Widget::isCut() const
{
    return !m_whole && m_text.size() > kDrawnTextChars;
}
bool Widget::isShownWhole() const
{
    return m_whole && m_text.size() > kDrawnTextChars;
}

QString Widget::drawnText() const
{
    if (!isCut())
        return m_text;
    // At most 2001 characters; a text of exactly 2000 is not cut.
    return m_text.left(kDrawnTextChars) + QChar(0x2026);
}

void Widget::showWhole()
{
    if (!isCut())
        return;
    m_whole = true;
    emit changed();
}
void Widget::setColor(const QColor& color)
{
    update(m_color, color);
}
void Widget::setAlpha(qreal alpha)
{
    update(m_alpha, alpha);
}
void Widget::setEnabled(bool enabled)
{
    update(m_enabled, enabled);
}
void Widget::setChecked(bool checked)
{
    update(m_checked, checked);
}
void Widget::setIndex(int index)
{
    update(m_index, index);
}
void Widget::setOptions(const QStringList& options)
{
    update(m_options, options);
}
void Widget::setValue(qreal value)
{
    update(m_value, value);
}

void Widget::setPicture(const QImage& picture)
{
    m_picture = picture;
    // The number is part of the address, so a new picture under the same key is not mistaken for a
    // cached one.
    ++m_pictureGeneration;
    if (m_pictureKey.isEmpty())
        m_pictureKey = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Registered before changed() goes out, so the picture is there when a view follows the new
    // address.
    PictureRegistry::put(m_pictureKey, picture);
    emit changed();
}

QString Widget::pictureUrl() const
{
    if (m_picture.isNull())
        return {};
    return QStringLiteral("image://velmora/%1/%2").arg(m_pictureKey).arg(m_pictureGeneration);
}

QVariantMap Widget::looks() const
{
    return {
        { QStringLiteral("text"), drawnText() },
        { QStringLiteral("cut"), isCut() },
        { QStringLiteral("whole"), isShownWhole() },
        { QStringLiteral("shown"), m_shown },
        { QStringLiteral("enabled"), m_enabled },
        { QStringLiteral("checked"), m_checked },
        { QStringLiteral("color"), m_color },
        { QStringLiteral("alpha"), m_alpha },
    };
}

} // namespace velmora
