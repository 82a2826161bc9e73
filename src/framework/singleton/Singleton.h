#pragma once
// The lazily created, process-wide instance of a manager that is not a scene component.
//
//     class PlayerData : public Singleton<PlayerData> {
//     public:
//         void Initialize() override;   // called once by the app entry, in start-up order
//     };
//     PlayerData::Instance().AddCoin(10);
//
// Instance() creates T with its parameterless constructor on first access and never destroys it
// (every manager lives until the process ends, so none can outlive another at exit). Creating
// the instance does not initialise it. A T with a private constructor befriends Singleton<T>.
// No lock: main thread only.

template <class T>
class Singleton {
public:
    static T& Instance() {
        if (!instance) instance = new T();
        return *instance;
    }

    // Empty here; each manager overrides it.
    virtual void Initialize() {}

protected:
    Singleton() = default;
    virtual ~Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    inline static T* instance = nullptr;
};
