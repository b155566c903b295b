/*
 * Keeps a process-wide table of the user's values behind a mutex and lays it over a freshly read
 * process environment for each child.
 */
#include "core/ChildEnvironment.h"

#include <QHash>
#include <QMutex>

namespace {

struct KeptValues
{
    QMutex lock;
    QHash<QByteArray, QByteArray> values;
};

KeptValues &kept()
{
    static KeptValues values;
    return values;
}

} // namespace

void ChildEnvironment::keepUserValue(const QByteArray &name, const QByteArray &userValue)
{
    KeptValues &k = kept();
    const QMutexLocker guard(&k.lock);
    // A later call for the same name replaces the value kept before.
    k.values.insert(name, userValue);
}

QProcessEnvironment ChildEnvironment::forChild()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    KeptValues &k = kept();
    const QMutexLocker guard(&k.lock);
    for (auto it = k.values.cbegin(); it != k.values.cend(); ++it) {
        const QString name = QString::fromLocal8Bit(it.key());
        // Empty stands for unset, so the variable is removed rather than passed on as an empty
        // string.
        if (it.value().isEmpty())
            environment.remove(name);
        else
            environment.insert(name, QString::fromLocal8Bit(it.value()));
    }
    return environment;
}
