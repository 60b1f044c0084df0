#include "ui/Widget.h"

#include "ui/PictureRegistry.h"

#include <QUuid>

namespace velmora {

namespace {
template <class T>
bool assign(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}
} // namespace

Widget::Widget(const QString& name, QObject* parent) : QObject(parent)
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
    if (assign(m_shown, shown))
        emit changed();
}
void Widget::setText(const QString& text)
{
    if (assign(m_text, text))
        emit changed();
}
void Widget::setColor(const QColor& color)
{
    if (assign(m_color, color))
        emit changed();
}
void Widget::setAlpha(qreal alpha)
{
    if (assign(m_alpha, alpha))
        emit changed();
}
void Widget::setEnabled(bool enabled)
{
    if (assign(m_enabled, enabled))
        emit changed();
}
void Widget::setChecked(bool checked)
{
    if (assign(m_checked, checked))
        emit changed();
}
void Widget::setIndex(int index)
{
    if (assign(m_index, index))
        emit changed();
}
void Widget::setOptions(const QStringList& options)
{
    if (assign(m_options, options))
        emit changed();
}

void Widget::setPicture(const QImage& picture)
{
    m_picture = picture;
    ++m_pictureGeneration;
    if (m_pictureKey.isEmpty())
        m_pictureKey = QUuid::createUuid().toString(QUuid::WithoutBraces);
    PictureRegistry::put(m_pictureKey, picture);
    emit changed();
}

QString Widget::pictureUrl() const
{
    if (m_picture.isNull())
        return {};
    return QStringLiteral("image://velmora/%1/%2").arg(m_pictureKey).arg(m_pictureGeneration);
}

} // namespace velmora
