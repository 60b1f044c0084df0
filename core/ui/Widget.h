#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace velmora {

// The observable state of one named widget of a screen: what the view shows and what the
// tests read. `shown` is the fade target: the view fades the widget in or out.
class Widget : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY changed)
    // What a view draws: the text cut to kDrawnTextChars unless the whole was asked for.
    Q_PROPERTY(QString text READ drawnText WRITE setText NOTIFY changed)
    // The whole text, for inputs and for the view that shows a cut text whole.
    Q_PROPERTY(QString wholeText READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(bool cut READ isCut NOTIFY changed)
    // A text that would be cut, drawn whole after a tap.
    Q_PROPERTY(bool whole READ isShownWhole NOTIFY changed)
    // A colour never set reaches the views as transparent (alpha 0): "no colour", which they test.
    Q_PROPERTY(QColor color READ drawnColor WRITE setColor NOTIFY changed)
    Q_PROPERTY(qreal alpha READ alpha WRITE setAlpha NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY changed)
    Q_PROPERTY(bool checked READ checked WRITE setChecked NOTIFY changed)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY changed)
    Q_PROPERTY(QStringList options READ options WRITE setOptions NOTIFY changed)
    Q_PROPERTY(QString picture READ pictureUrl NOTIFY changed)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY changed)
    Q_PROPERTY(qreal value READ value WRITE setValue NOTIFY changed)

public:
    explicit Widget(const QString& name, QObject* parent = nullptr);
    ~Widget() override;

    bool shown() const { return m_shown; }
    void setShown(bool shown);
    void show() { setShown(true); }
    void hide() { setShown(false); }

    // The longest text a view draws at once; a screen shows far less.
    static constexpr qsizetype kDrawnTextChars = 2000;

    QString text() const { return m_text; }
    void setText(const QString& text);
    // The text as drawn: at most kDrawnTextChars characters and an ellipsis, or the whole text
    // once showWhole() was called (until the text changes).
    QString drawnText() const;
    bool isCut() const;
    bool isShownWhole() const;
    // The tap on a cut text: from now on the view draws it whole.
    Q_INVOKABLE void showWhole();
    QColor color() const { return m_color; }
    QColor drawnColor() const { return m_color.isValid() ? m_color : QColor(Qt::transparent); }
    void setColor(const QColor& color);
    qreal alpha() const { return m_alpha; }
    void setAlpha(qreal alpha);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool checked() const { return m_checked; }
    void setChecked(bool checked);
    int index() const { return m_index; }
    void setIndex(int index);
    QStringList options() const { return m_options; }
    void setOptions(const QStringList& options);
    // A slider's position or a bar's fill.
    qreal value() const { return m_value; }
    void setValue(qreal value);

    const QImage& picture() const { return m_picture; }
    void setPicture(const QImage& picture);
    bool hasPicture() const { return !m_picture.isNull(); }
    // An address the view's Image can load ("image://velmora/..."), empty without a picture.
    QString pictureUrl() const;

    // A copy of what a list's row draws of the widget: text (as drawn), cut, whole, shown,
    // enabled, checked, color and alpha.
    QVariantMap looks() const;

signals:
    void changed();

private:
    template <class T> void update(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        emit changed();
    }

    bool m_shown = true;
    QString m_text;
    QColor m_color;
    qreal m_alpha = 1.0;
    bool m_enabled = true;
    bool m_checked = false;
    bool m_whole = false;
    int m_index = -1;
    QStringList m_options;
    qreal m_value = 0;
    QImage m_picture;
    quint64 m_pictureGeneration = 0;
    QString m_pictureKey;
};

} // namespace velmora
