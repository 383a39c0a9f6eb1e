// OrvBaseDisposable: the base of what stands for an object that the native half keeps. Only Dispose releases that
// object; destruction calls nothing outside.
#pragma once

class OrvBaseDisposable {
public:
    OrvBaseDisposable() = default;
    OrvBaseDisposable(const OrvBaseDisposable&) = delete;
    virtual ~OrvBaseDisposable() = default;

    // Does nothing the second time, unless the first one threw.
    void Dispose();

protected:
    bool IsDisposed() const { return m_disposed; }
    virtual void FreeManagedObjects() {}

private:
    bool m_disposed = false;
};

// One that is known by the index of its native object.
class OrvIndexedObject : public OrvBaseDisposable {
public:
    explicit OrvIndexedObject(int index) : m_index(index) {}

    // Throws once disposed: the native half may have given the index to another object.
    int Index() const;

protected:
    void FreeManagedObjects() override;

private:
    int m_index;
};
