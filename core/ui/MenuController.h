#pragma once

#include <QObject>
#include <QString>

namespace velmora {

// The dashboard's menu: a strip of two pages, "Protect" and "Options", an arrow and a dimming
// background. The view centres the page named by `centeredPage` and reports where the strip
// comes to rest.
class MenuController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isShowOption READ isShowOption NOTIFY changed)
    Q_PROPERTY(bool arrowFlipped READ arrowFlipped NOTIFY changed)
    Q_PROPERTY(bool backOptions READ backOptions NOTIFY changed)
    Q_PROPERTY(QString centeredPage READ centeredPage NOTIFY changed)

public:
    explicit MenuController(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    Q_INVOKABLE void ShowOptions();
    // The strip came to rest on a page (after ShowOptions or a swipe).
    Q_INVOKABLE void OnCentered(const QString& page);

    bool isShowOption() const { return m_isShowOption; }
    bool arrowFlipped() const { return m_arrowFlipped; }
    bool backOptions() const { return m_backOptions; }
    QString centeredPage() const { return m_centeredPage; }

signals:
    void changed();

private:
    bool m_isShowOption = false;
    bool m_arrowFlipped = true;
    bool m_backOptions = false;
    QString m_centeredPage = QStringLiteral("Protect");
};

// A carousel moved by arrow buttons; the position wraps around at both ends.
class ScrollerController : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Counter READ counter NOTIFY changed)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY changed)

public:
    explicit ScrollerController(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    // Collects the carousel's items again (the view reports how many there are).
    Q_INVOKABLE void RefreshScroller(int items);
    Q_INVOKABLE void GoLeft() { move(-1); }
    Q_INVOKABLE void GoRight() { move(+1); }

    int counter() const { return m_counter; }
    int itemCount() const { return m_items; }

signals:
    void changed();

private:
    void move(int step);
    int m_counter = 0;
    int m_items = 0;
};

} // namespace velmora
