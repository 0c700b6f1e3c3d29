#include "app/vault_close_cleanup.h"

#include "app/auto_lock_service.h"
#include "crypto/field_cipher.h"
#include "crypto/stack_wipe.h"

#include <QJSEngine>
#include <QPointer>
#include <QTimer>

namespace {

// The removed screens' views are deleted on the next turns of the event
// loop (and after the stack's transition); collect after that too.
constexpr int afterViewsGoneMs = 1000;

// The UI thread decrypts single values and passes the typed password along;
// its calls run deeper than a pool job's.
constexpr std::size_t uiThreadWipeDepth = std::size_t(512) << 10;

void collect(const QPointer<QJSEngine> &engine)
{
    if (engine)
        engine->collectGarbage();
}

} // namespace

void cleanUpSecretsWhenVaultCloses(QJSEngine *engine)
{
    QPointer<QJSEngine> guarded(engine);
    QObject::connect(&AutoLockService::instance(), &AutoLockService::vaultClosed, engine, [guarded] {
        FieldCipher::wipeThreadCaches();
        StackWipe::belowCaller(uiThreadWipeDepth);
        collect(guarded);
        QTimer::singleShot(0, guarded, [guarded] { collect(guarded); });
        QTimer::singleShot(afterViewsGoneMs, guarded, [guarded] { collect(guarded); });
    });
}
