#pragma once

#include "ui/Tone.h"
#include "ui/Widget.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>

namespace velmora {

// What both date fields share: the value read from their widgets, its short text in the
// device's date format, whether the widgets show a real date, and the background coloured for
// it. The value only ever changes to a real date; an impossible one leaves it as it was.
class DateField : public QObject {
    Q_OBJECT
    Q_PROPERTY(QDateTime dateTimeValue READ dateTimeValue NOTIFY valueChanged)
    Q_PROPERTY(QString dateTimeString READ dateTimeString NOTIFY valueChanged)
    Q_PROPERTY(bool IsValidDate READ IsValidDate NOTIFY validityChanged)
    Q_PROPERTY(velmora::Widget* Background READ Background CONSTANT)
    Q_PROPERTY(QColor colorValid READ colorValid WRITE setColorValid NOTIFY colorsChanged)
    Q_PROPERTY(QColor colorError READ colorError WRITE setColorError NOTIFY colorsChanged)
    Q_PROPERTY(bool setCurrentDate MEMBER setCurrentDate NOTIFY settingsChanged)

public:
    explicit DateField(QObject* parent = nullptr);

    // On opening, the widgets show today.
    bool setCurrentDate = true;

    QDateTime dateTimeValue() const { return m_value; }
    QString dateTimeString() const { return m_text; }
    bool IsValidDate() const { return m_valid; }
    Widget* Background() { return &m_background; }
    QColor colorValid() const { return m_colorValid; }
    void setColorValid(const QColor& color);
    QColor colorError() const { return m_colorError; }
    void setColorError(const QColor& color);

    // The picked day with its weekday ("domingo 3 ene 2027"), as dateTimeString shows it.
    static QString PickedDayText(const QDate& date);

signals:
    void valueChanged();
    void validityChanged();
    void colorsChanged();
    void settingsChanged();

protected:
    // Reads "year-month-day": a real date becomes the value (at 00:00) with the valid colour;
    // anything else shows the error colour and keeps the value. True when the value changed.
    bool Apply(const QString& text);
    void SetValue(const QDateTime& value);

private:
    void setValid(bool valid);

    Widget m_background { QStringLiteral("Background"), this };
    QColor m_colorValid = Tone::surface;
    QColor m_colorError = Tone::dangerSurface;
    QDateTime m_value;
    QString m_text;
    bool m_valid = true;
};

} // namespace velmora
