#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace velmora {

// A scrolling picker of evenly spaced whole numbers: `count` values from `minimum` in steps of
// `step`, one of them selected by its position `index`. A text picker is the same with a label
// per position (`options`, which then also give the count), as the month picker's names.
class Picker : public QObject {
    Q_OBJECT
    Q_PROPERTY(int minimum READ minimum NOTIFY changed)
    Q_PROPERTY(int step READ step NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(int maximum READ maximum NOTIFY changed)
    Q_PROPERTY(QStringList options READ options NOTIFY changed)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY changed)
    Q_PROPERTY(int value READ value NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)

public:
    explicit Picker(const QString& name, QObject* parent = nullptr);

    void setRange(int minimum, int step, int count);
    void setOptions(const QStringList& options);

    int minimum() const { return m_minimum; }
    int step() const { return m_step; }
    int count() const { return m_count; }
    int maximum() const { return valueAt(m_count - 1); }
    QStringList options() const { return m_options; }
    int index() const { return m_index; }
    // Positions outside 0 .. count - 1 are ignored.
    void setIndex(int index);
    int value() const { return valueAt(m_index); }
    QString text() const { return textAt(m_index); }

    Q_INVOKABLE int valueAt(int index) const { return m_minimum + index * m_step; }
    Q_INVOKABLE QString textAt(int index) const;

    // Selects the position of that value: (value - minimum) / step. False, and nothing selected,
    // when the value is below the minimum, past the last value or between two steps.
    Q_INVOKABLE bool SelectValue(int value);

signals:
    void changed();

private:
    int m_minimum = 0;
    int m_step = 1;
    int m_count = 1;
    QStringList m_options;
    int m_index = 0;
};

} // namespace velmora
