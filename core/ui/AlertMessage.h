#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

namespace velmora {

// The message panel of a screen: 0 confirmation, 1 warning or refusal, 2 error. It hides
// itself secondToHide seconds after each Show; a second Show starts a second wait and the
// first still hides the panel when it ends.
class AlertMessage : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Title MEMBER Title NOTIFY changed)
    Q_PROPERTY(QString Content MEMBER Content NOTIFY changed)
    Q_PROPERTY(int Type MEMBER Type NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString titleText READ titleText NOTIFY changed)
    Q_PROPERTY(QString contentText READ contentText NOTIFY changed)
    Q_PROPERTY(QColor indicatorColor READ indicatorColor NOTIFY changed)
    Q_PROPERTY(int typeShown READ typeShown NOTIFY changed)
    Q_PROPERTY(int plays READ plays NOTIFY changed)

public:
    explicit AlertMessage(QObject* parent = nullptr);

    QString Title;
    QString Content;
    int Type = 0;
    int secondToHide = 5;
    bool AutoHideEnabled = true;
    QList<QColor> typesColor;

    Q_INVOKABLE void Show();
    Q_INVOKABLE void Hide();
    void Show(const QString& title, const QString& content, int type);

    bool shown() const { return m_shown; }
    // What the labels show: set from Title and Content by Show.
    QString titleText() const { return m_titleText; }
    QString contentText() const { return m_contentText; }
    QColor indicatorColor() const { return m_indicator; }
    // The type of the alert shown, set from Type by Show: the view colours it by the theme.
    int typeShown() const { return m_typeShown; }
    // Counts the appear animations played, so the view restarts it on each Show.
    int plays() const { return m_plays; }

signals:
    void changed();

private:
    bool m_shown = false;
    QString m_titleText;
    QString m_contentText;
    QColor m_indicator;
    int m_typeShown = 0;
    int m_plays = 0;
};

// The busy overlay of a screen, shown while a request runs.
class LoaderPanel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString TextLoad MEMBER TextLoad NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString labelText READ labelText NOTIFY changed)

public:
    explicit LoaderPanel(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    QString TextLoad;

    Q_INVOKABLE void Show();
    Q_INVOKABLE void Hide();
    void Show(const QString& text)
    {
        TextLoad = text;
        Show();
    }

    bool shown() const { return m_shown; }
    QString labelText() const { return m_label; }

signals:
    void changed();

private:
    bool m_shown = false;
    QString m_label;
};

} // namespace velmora
