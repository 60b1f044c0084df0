#pragma once

#include <QList>

namespace velmora {

// A list field of a record. It behaves as a QList; it also remembers whether the JSON held
// an array at all, so that a list the server left out is sent back as null, not as [].
template <class T> class JsonList : public QList<T> {
public:
    using QList<T>::QList;
    JsonList() = default;
    JsonList(const QList<T>& items)
        : QList<T>(items)
        , m_present(true)
    {
    }

    bool isPresent() const { return m_present || !this->isEmpty(); }
    void setPresent(bool present) { m_present = present; }

    friend bool operator==(const JsonList& a, const JsonList& b)
    {
        return a.isPresent() == b.isPresent() && static_cast<const QList<T>&>(a) == static_cast<const QList<T>&>(b);
    }

private:
    bool m_present = false;
};

} // namespace velmora
