#include "net/SecretServiceKeychainStore.h"

#include "core/ApplicationInfo.h"
#include "core/Logging.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>

// libsecret pulls in GLib, whose headers use `signals` as an identifier.
#undef signals
#include <libsecret/secret.h>

namespace {

constexpr int lockTimeoutMs = 5000;

const SecretSchema *itemSchema()
{
    static const SecretSchema schema = {
        "app.pellora.KeychainItem",
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"revision", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

// Owns a GHashTable of UTF-8 attribute strings.
struct Attributes
{
    Attributes() : table(g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free)) {}
    ~Attributes() { g_hash_table_unref(table); }
    Attributes(const Attributes &) = delete;
    Attributes &operator=(const Attributes &) = delete;

    void insert(const char *name, const QString &value)
    {
        g_hash_table_insert(table, g_strdup(name), g_strdup(value.toUtf8().constData()));
    }

    GHashTable *table;
};

struct ErrorHolder
{
    ~ErrorHolder()
    {
        if (error)
            g_error_free(error);
    }
    QString message() const { return error ? QString::fromUtf8(error->message) : QString(); }
    GError *error = nullptr;
};

QString cacheKey(const QString &service, const QString &account) { return service + u'\x1f' + account; }

// A write the Secret Service refused because the keyring is locked reports what a read of a
// locked item does; any other failure means the store could not be reached.
int failureStatus(const GError *error)
{
    if (error && g_error_matches(error, SECRET_ERROR, SECRET_ERROR_IS_LOCKED))
        return KeychainStatus::interactionNotAllowed;
    return KeychainStatus::notAvailable;
}

// The stored items of one service and account, each holding a reference; none on failure,
// which is logged and left in `error`.
GList *searchItems(const QString &service, const QString &account, SecretSearchFlags flags, ErrorHolder &error)
{
    Attributes query;
    query.insert("service", service);
    query.insert("account", account);
    GList *items = secret_service_search_sync(nullptr, itemSchema(), query.table, flags, nullptr, &error.error);
    if (error.error)
        qCWarning(lcKeychain) << "Secret Service search failed:" << error.message();
    return items;
}

// The locked objects standing between a caller and the item: the item itself when it exists,
// else the default collection a new item is written to. Each element holds a reference.
GList *lockedObjects(const QString &service, const QString &account)
{
    ErrorHolder error;
    GList *items = searchItems(service, account, SECRET_SEARCH_ALL, error);
    if (error.error)
        return nullptr;
    if (items) {
        GList *locked = nullptr;
        for (GList *it = items; it; it = it->next) {
            if (secret_item_get_locked(static_cast<SecretItem *>(it->data)))
                locked = g_list_prepend(locked, g_object_ref(it->data));
        }
        g_list_free_full(items, g_object_unref);
        return locked;
    }
    SecretService *secrets = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error.error);
    if (!secrets)
        return nullptr;
    SecretCollection *collection = secret_collection_for_alias_sync(secrets, SECRET_COLLECTION_DEFAULT,
                                                                    SECRET_COLLECTION_NONE, nullptr, &error.error);
    g_object_unref(secrets);
    if (!collection)
        return nullptr;
    if (!secret_collection_get_locked(collection)) {
        g_object_unref(collection);
        return nullptr;
    }
    return g_list_prepend(nullptr, collection);
}

QString fileSafe(const QString &service)
{
    QString out;
    for (const QChar c : service)
        out += (c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_') ? c : u'_';
    return out;
}

} // namespace

SecretServiceKeychainStore::SecretServiceKeychainStore(QString stateDirectory)
    : m_directory(std::move(stateDirectory))
{
    QDir().mkpath(m_directory);
    QFile::setPermissions(m_directory, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // An unlock runs on a worker thread. The GLib types it uses are registered here, on the
    // thread that makes the store (the main thread): two threads registering a type at once
    // can deadlock.
    g_type_ensure(SECRET_TYPE_SERVICE);
    g_type_ensure(SECRET_TYPE_ITEM);
    g_type_ensure(SECRET_TYPE_COLLECTION);
    g_type_ensure(SECRET_TYPE_PROMPT);
}

QString SecretServiceKeychainStore::defaultStateDirectory()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return base + u'/' + ApplicationInfo::bundleIdentifier() + QStringLiteral("/keychain");
}

bool SecretServiceKeychainStore::isAvailable(QString *reason)
{
    ErrorHolder error;
    SecretService *service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error.error);
    if (!service) {
        if (reason)
            *reason = error.message();
        return false;
    }
    g_object_unref(service);
    return true;
}

QString SecretServiceKeychainStore::lockPath(const QString &service) const
{
    return m_directory + u'/' + fileSafe(service) + QStringLiteral(".lock");
}

QString SecretServiceKeychainStore::revisionPath(const QString &service) const
{
    return m_directory + u'/' + fileSafe(service) + QStringLiteral(".revision");
}

QString SecretServiceKeychainStore::readRevisionStamp(const QString &service) const
{
    QFile file(revisionPath(service));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.read(64)).trimmed();
}

void SecretServiceKeychainStore::writeRevisionStamp(const QString &service)
{
    const QString stamp = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSaveFile file(revisionPath(service));
    if (!file.open(QIODevice::WriteOnly) || file.write(stamp.toLatin1()) < 0 || !file.commit()) {
        // Other copies keep their items until the next write that gets through.
        qCWarning(lcKeychain) << "could not write the keychain revision file";
        m_seenStamps.remove(service);
        return;
    }
    m_seenStamps.insert(service, stamp);
}

void SecretServiceKeychainStore::remember(const QString &service, const QString &account, int status,
                                          const Item &item)
{
    if (status == KeychainStatus::success || status == KeychainStatus::itemNotFound)
        m_cache.insert(cacheKey(service, account), CachedItem{status, item});
    else
        m_cache.remove(cacheKey(service, account));
}

void SecretServiceKeychainStore::forgetService(const QString &service)
{
    const QString prefix = service + u'\x1f';
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        if (it.key().startsWith(prefix))
            it = m_cache.erase(it);
        else
            ++it;
    }
}

int SecretServiceKeychainStore::read(const QString &service, const QString &account, Item *out)
{
    QMutexLocker lock(&m_mutex);
    // The stamp is read before the item, so an item cached here is never older than its stamp.
    const QString stamp = readRevisionStamp(service);
    const auto seen = m_seenStamps.constFind(service);
    if (seen == m_seenStamps.cend() || *seen != stamp) {
        forgetService(service);
        m_seenStamps.insert(service, stamp);
    } else if (const auto cached = m_cache.constFind(cacheKey(service, account)); cached != m_cache.cend()) {
        if (out && cached->status == KeychainStatus::success)
            *out = cached->item;
        return cached->status;
    }
    Item item;
    const int status = readFromService(service, account, &item);
    remember(service, account, status, item);
    if (out && status == KeychainStatus::success)
        *out = item;
    return status;
}

int SecretServiceKeychainStore::add(const QString &service, const QString &account, const Item &item)
{
    QMutexLocker lock(&m_mutex);
    QLockFile fileLock(lockPath(service));
    if (!fileLock.tryLock(lockTimeoutMs))
        return KeychainStatus::notAvailable;
    if (readRevisionStamp(service) != m_seenStamps.value(service))
        forgetService(service);
    const int existing = readFromService(service, account, nullptr);
    if (existing == KeychainStatus::success)
        return KeychainStatus::duplicateItem;
    if (existing != KeychainStatus::itemNotFound)
        return existing;
    const int status = storeInService(service, account, item);
    if (status == KeychainStatus::success) {
        writeRevisionStamp(service);
        remember(service, account, status, item);
    }
    return status;
}

int SecretServiceKeychainStore::update(const QString &service, const QString &account, const Item &item,
                                       const std::optional<QString> &matchGeneric)
{
    QMutexLocker lock(&m_mutex);
    QLockFile fileLock(lockPath(service));
    if (!fileLock.tryLock(lockTimeoutMs))
        return KeychainStatus::notAvailable;
    if (readRevisionStamp(service) != m_seenStamps.value(service))
        forgetService(service);
    Item stored;
    const int existing = readFromService(service, account, &stored);
    if (existing != KeychainStatus::success)
        return existing;
    if (matchGeneric && stored.generic != *matchGeneric)
        return KeychainStatus::itemNotFound;
    const int status = storeInService(service, account, item);
    if (status == KeychainStatus::success) {
        writeRevisionStamp(service);
        remember(service, account, status, item);
    } else {
        m_cache.remove(cacheKey(service, account));
    }
    return status;
}

int SecretServiceKeychainStore::remove(const QString &service, const QString &account)
{
    QMutexLocker lock(&m_mutex);
    QLockFile fileLock(lockPath(service));
    if (!fileLock.tryLock(lockTimeoutMs))
        return KeychainStatus::notAvailable;
    if (readRevisionStamp(service) != m_seenStamps.value(service))
        forgetService(service);
    const int status = removeFromService(service, account);
    if (status == KeychainStatus::success) {
        writeRevisionStamp(service);
        remember(service, account, KeychainStatus::itemNotFound, {});
    } else {
        m_cache.remove(cacheKey(service, account));
    }
    return status;
}

bool SecretServiceKeychainStore::isLocked(const QString &service, const QString &account)
{
    GList *locked = lockedObjects(service, account);
    g_list_free_full(locked, g_object_unref);
    return locked != nullptr;
}

int SecretServiceKeychainStore::unlock(const QString &service, const QString &account)
{
    // Not under m_mutex: the user may take a while to answer, and reads must not wait for it.
    // Nothing cached needs forgetting either, as a locked read is never remembered.
    GList *locked = lockedObjects(service, account);
    if (!locked)
        return KeychainStatus::success;
    ErrorHolder error;
    GList *unlocked = nullptr;
    const gint count = secret_service_unlock_sync(nullptr, locked, nullptr, &unlocked, &error.error);
    const bool all = count == gint(g_list_length(locked));
    g_list_free_full(unlocked, g_object_unref);
    g_list_free_full(locked, g_object_unref);
    if (error.error) {
        qCWarning(lcKeychain) << "Secret Service unlock failed:" << error.message();
        return KeychainStatus::notAvailable;
    }
    // A dismissed prompt, or one the desktop could not show, unlocks nothing.
    return all ? KeychainStatus::success : KeychainStatus::interactionNotAllowed;
}

int SecretServiceKeychainStore::readFromService(const QString &service, const QString &account, Item *out)
{
    ErrorHolder error;
    // No unlock flag: a read never raises a prompt; a locked item counts as needing interaction.
    GList *items = searchItems(service, account, SECRET_SEARCH_LOAD_SECRETS, error);
    if (error.error)
        return KeychainStatus::notAvailable;
    int status = KeychainStatus::itemNotFound;
    if (items) {
        auto *item = static_cast<SecretItem *>(items->data);
        if (secret_item_get_locked(item)) {
            status = KeychainStatus::interactionNotAllowed;
        } else if (SecretValue *value = secret_item_get_secret(item)) {
            gsize length = 0;
            const gchar *bytes = secret_value_get(value, &length);
            if (out) {
                out->data = QByteArray(bytes, qsizetype(length));
                GHashTable *attributes = secret_item_get_attributes(item);
                const auto *revision = static_cast<const char *>(g_hash_table_lookup(attributes, "revision"));
                out->generic = revision ? QString::fromUtf8(revision) : QString();
                g_hash_table_unref(attributes);
            }
            secret_value_unref(value);
            status = KeychainStatus::success;
        } else {
            status = KeychainStatus::interactionNotAllowed;
        }
    }
    g_list_free_full(items, g_object_unref);
    return status;
}

int SecretServiceKeychainStore::storeInService(const QString &service, const QString &account, const Item &item)
{
    Attributes attributes;
    attributes.insert("service", service);
    attributes.insert("account", account);
    attributes.insert("revision", item.generic);
    const QByteArray secret = item.data; // UTF-8 text; the copy keeps it NUL-terminated

    // An existing item is changed in place, so a reader in another copy never finds it missing:
    // first the secret, then the revision attribute (readers take the revision from the data).
    ErrorHolder error;
    GList *items = searchItems(service, account, SECRET_SEARCH_NONE, error);
    if (error.error)
        return KeychainStatus::notAvailable;
    if (items) {
        auto *existing = static_cast<SecretItem *>(items->data);
        SecretValue *value = secret_value_new(secret.constData(), secret.size(), "text/plain");
        const bool changed = secret_item_set_secret_sync(existing, value, nullptr, &error.error)
            && secret_item_set_attributes_sync(existing, itemSchema(), attributes.table, nullptr, &error.error);
        secret_value_unref(value);
        g_list_free_full(items, g_object_unref);
        if (!changed) {
            qCWarning(lcKeychain) << "Secret Service update failed:" << error.message();
            return failureStatus(error.error);
        }
        return KeychainStatus::success;
    }

    const QByteArray label = (service + QStringLiteral(" (") + account + u')').toUtf8();
    const gboolean stored = secret_password_storev_sync(itemSchema(), attributes.table, SECRET_COLLECTION_DEFAULT,
                                                        label.constData(), secret.constData(), nullptr,
                                                        &error.error);
    if (!stored) {
        qCWarning(lcKeychain) << "Secret Service store failed:" << error.message();
        return failureStatus(error.error);
    }
    return KeychainStatus::success;
}

int SecretServiceKeychainStore::removeFromService(const QString &service, const QString &account)
{
    Attributes query;
    query.insert("service", service);
    query.insert("account", account);
    ErrorHolder error;
    const gboolean removed = secret_password_clearv_sync(itemSchema(), query.table, nullptr, &error.error);
    if (error.error) {
        qCWarning(lcKeychain) << "Secret Service delete failed:" << error.message();
        return failureStatus(error.error);
    }
    return removed ? KeychainStatus::success : KeychainStatus::itemNotFound;
}
