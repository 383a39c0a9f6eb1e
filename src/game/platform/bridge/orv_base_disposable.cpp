/*
 * Gives up the native object on Dispose and refuses its index from then on.
 */
#include "game/platform/bridge/orv_base_disposable.h"

#include "game/platform/bridge/orv_native_bridge.h"

void OrvBaseDisposable::Dispose() {
    if (m_disposed) return;
    FreeManagedObjects();
    // Set last, so a release that throws can be tried again.
    m_disposed = true;
}

int OrvIndexedObject::Index() const {
    if (IsDisposed()) throw std::logic_error("an SDK object was used after its disposal");
    return m_index;
}

void OrvIndexedObject::FreeManagedObjects() {
    OrvNativeBridge::ReleaseObject(m_index);
}
