#include "shell/StartupWarmup.h"

#include "shell/HeapPrefault.h"
#include "ui/FontConfiguration.h"

#include <QFontDatabase>
#include <QSslConfiguration>
#include <QSslSocket>

namespace {

std::unique_ptr<QThread> started(const QString &name, std::function<void()> work)
{
    std::unique_ptr<QThread> thread(QThread::create(std::move(work)));
    thread->setObjectName(name);
    thread->start();
    return thread;
}

} // namespace

StartupWarmup::StartupWarmup()
{
    // About what the main thread's heap grows by up to the feed's first frame.
    constexpr std::size_t heapAhead = 24 * 1024 * 1024;
    const HeapPrefault heap = HeapPrefault::reserve(heapAhead);
    if (!heap.isEmpty())
        m_threads[2] = started(QStringLiteral("warm-up heap"), [heap] { heap.populate(); });
    // The platform makes its font database on first request, outside the database's lock:
    // made here on the main thread, only the locked reading is left to the worker.
    QFontDatabase::standardSizes();
    m_threads[0] = started(QStringLiteral("warm-up fonts"), [] {
        FontConfiguration::load();
        QFontDatabase::families();
    });
    m_threads[1] = started(QStringLiteral("warm-up tls"), [] {
        if (QSslSocket::supportsSsl())
            QSslConfiguration::defaultConfiguration();
    });
}

StartupWarmup::~StartupWarmup()
{
    for (const auto &thread : m_threads) {
        if (thread)
            thread->wait();
    }
}
