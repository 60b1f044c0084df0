#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <typeinfo>

namespace velmora {

// Keeps track of every single-instance service so that the end of the run can destroy them
// and a test can start each case from fresh instances.
class SingletonRegistry {
public:
    // Destroys every instance and marks each type as quitting: Instance() then returns null.
    static void destroyAll();
    // Destroys every instance and clears the quitting flags (between test cases).
    static void resetAll();

    static void enlist(void (*destroy)(bool quitting));
};

// One instance per type T for the whole run; screens come and go, the instance stays.
// T derives from Singleton<T> and declares `friend class Singleton<T>;` when its
// constructor is private.
template <class T> class Singleton {
public:
    static T* Instance()
    {
        State& s = state();
        if (s.quitting.load())
            return nullptr;
        std::lock_guard guard(s.lock);
        if (!s.instance) {
            s.instance = new T();
            if constexpr (std::is_base_of_v<QObject, T>)
                s.instance->setObjectName(
                    QStringLiteral("(singleton) ") + QString::fromLatin1(T::staticMetaObject.className()));
            if (!s.enlisted) {
                SingletonRegistry::enlist(&Singleton::destroy);
                s.enlisted = true;
            }
        }
        return s.instance;
    }

    static bool IsQuitting() { return state().quitting.load(); }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    struct State {
        std::mutex lock;
        T* instance = nullptr;
        std::atomic<bool> quitting { false };
        bool enlisted = false;
    };

    static State& state()
    {
        static State s;
        return s;
    }

    static void destroy(bool quitting)
    {
        State& s = state();
        T* doomed = nullptr;
        {
            std::lock_guard guard(s.lock);
            doomed = s.instance;
            s.instance = nullptr;
            s.quitting = quitting;
        }
        delete doomed;
    }
};

} // namespace velmora
