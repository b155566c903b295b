#include "net/SecretServiceKeychainStore.h"

#include "core/ApplicationInfo.h"
#include "core/Logging.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLockFile>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QStandardPaths>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

// libsecret pulls in GLib, whose headers use `signals` as an identifier.
#undef signals
#include <libsecret/secret.h>

using Clock = std::chrono::steady_clock;

namespace {

constexpr int lockTimeoutMs = 5000;
// How often the worker reads the keyring again while it answers, and tries again while not.
constexpr std::chrono::seconds followInterval{2};
constexpr std::chrono::seconds retryInterval{5};
// What the quit gives the worker to carry the last changes over.
constexpr std::chrono::seconds quitFlushBound{1};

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

// A write the Secret Service refused because the keyring is locked reports what a read of a
// locked item does; any other failure means the keyring did not answer.
int failureStatus(const GError *error)
{
    if (error && g_error_matches(error, SECRET_ERROR, SECRET_ERROR_IS_LOCKED))
        return KeychainStatus::interactionNotAllowed;
    return KeychainStatus::notAnswering;
}

QString fileSafe(const QString &service)
{
    QString out;
    for (const QChar c : service)
        out += (c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_') ? c : u'_';
    return out;
}

// Cancels each libsecret call still under way at its deadline, from a thread of its own: a
// call waits on the bus inside libsecret, which looks at no clock of ours.
class CallDeadlines
{
public:
    CallDeadlines(std::chrono::milliseconds deadline, std::function<void()> missed)
        : m_deadline(deadline), m_missed(std::move(missed)), m_thread([this] { watch(); })
    {}
    ~CallDeadlines()
    {
        {
            const std::lock_guard guard(m_lock);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    // One call's cancellable, cancelled at its deadline unless end() came first.
    class Call
    {
    public:
        explicit Call(CallDeadlines &owner) : m_owner(owner), m_cancellable(g_cancellable_new())
        {
            const std::lock_guard guard(m_owner.m_lock);
            m_owner.m_calls.emplace(m_cancellable, Clock::now() + m_owner.m_deadline);
            m_owner.m_wake.notify_all();
        }
        ~Call()
        {
            {
                const std::lock_guard guard(m_owner.m_lock);
                m_owner.m_calls.erase(m_cancellable);
            }
            g_object_unref(m_cancellable);
        }
        Call(const Call &) = delete;
        Call &operator=(const Call &) = delete;
        GCancellable *cancellable() const { return m_cancellable; }

    private:
        CallDeadlines &m_owner;
        GCancellable *m_cancellable;
    };

    // Cancels every call under way now (the quit).
    void cancelAll()
    {
        const std::lock_guard guard(m_lock);
        for (const auto &call : m_calls)
            g_cancellable_cancel(call.first);
    }

private:
    void watch()
    {
        std::unique_lock guard(m_lock);
        while (!m_stop) {
            if (m_calls.empty()) {
                m_wake.wait(guard);
                continue;
            }
            auto earliest = m_calls.begin();
            for (auto it = m_calls.begin(); it != m_calls.end(); ++it) {
                if (it->second < earliest->second)
                    earliest = it;
            }
            // A copy: the call may end, and its entry go, while this waits.
            const Clock::time_point due = earliest->second;
            if (Clock::now() < due) {
                m_wake.wait_until(guard, due);
                continue;
            }
            g_cancellable_cancel(earliest->first);
            earliest->second = Clock::time_point::max(); // cancelled once
            guard.unlock();
            m_missed();
            guard.lock();
        }
    }

    std::chrono::milliseconds m_deadline;
    std::function<void()> m_missed;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::map<GCancellable *, Clock::time_point> m_calls;
    bool m_stop = false;
    std::thread m_thread;
};

// A GLib main context of the calling thread's own while this lives. libsecret's proxies of
// found items subscribe to their D-Bus signals on the thread's context, and GLib drops each
// subscription's record on an idle of that context once the proxy goes: the context is run
// after each round of work (drain), so nothing piles up on a thread nobody else iterates.
class ThreadContext
{
public:
    ThreadContext() : m_context(g_main_context_new()) { g_main_context_push_thread_default(m_context); }
    ~ThreadContext()
    {
        drain();
        g_main_context_pop_thread_default(m_context);
        g_main_context_unref(m_context);
    }
    ThreadContext(const ThreadContext &) = delete;
    ThreadContext &operator=(const ThreadContext &) = delete;

    void drain()
    {
        while (g_main_context_iteration(m_context, FALSE)) {
        }
    }

private:
    GMainContext *m_context;
};

// The stored items of one service (and one account, when given), each holding a reference;
// none on failure, which is logged and left in `error`.
GList *searchItems(const QString &service, const std::optional<QString> &account, SecretSearchFlags flags,
                   GCancellable *cancellable, ErrorHolder &error)
{
    Attributes query;
    query.insert("service", service);
    if (account)
        query.insert("account", *account);
    GList *items = secret_service_search_sync(nullptr, itemSchema(), query.table, flags, cancellable, &error.error);
    if (error.error)
        qCWarning(lcKeychain) << "Secret Service search failed:" << error.message();
    return items;
}

QString attribute(SecretItem *item, const char *name)
{
    GHashTable *attributes = secret_item_get_attributes(item);
    const auto *value = static_cast<const char *>(g_hash_table_lookup(attributes, name));
    const QString text = value ? QString::fromUtf8(value) : QString();
    g_hash_table_unref(attributes);
    return text;
}

// What one found item reads as: its data and revision, or that it is locked.
std::pair<int, KeychainStore::Item> readItem(SecretItem *item)
{
    if (secret_item_get_locked(item))
        return {KeychainStatus::interactionNotAllowed, {}};
    SecretValue *value = secret_item_get_secret(item);
    if (!value)
        return {KeychainStatus::interactionNotAllowed, {}};
    gsize length = 0;
    const gchar *bytes = secret_value_get(value, &length);
    KeychainStore::Item read{QByteArray(bytes, qsizetype(length)), attribute(item, "revision")};
    secret_value_unref(value);
    return {KeychainStatus::success, read};
}

// Whether the default collection, which a new item is written to, is locked; none when the
// keyring did not say.
std::optional<bool> defaultCollectionLocked(GCancellable *cancellable)
{
    ErrorHolder error;
    SecretService *secrets = secret_service_get_sync(SECRET_SERVICE_NONE, cancellable, &error.error);
    if (!secrets)
        return std::nullopt;
    SecretCollection *collection = secret_collection_for_alias_sync(secrets, SECRET_COLLECTION_DEFAULT,
                                                                    SECRET_COLLECTION_NONE, cancellable, &error.error);
    g_object_unref(secrets);
    if (error.error)
        return std::nullopt;
    // None yet: a new item would first need a keyring made, which the desktop asks the user
    // for as it asks to unlock one. So it stands as locked, and only unlock() asks: written
    // to by the worker, each try would raise that prompt, over whatever the user was doing,
    // and take it down again at the call's deadline.
    if (!collection)
        return true;
    const bool locked = secret_collection_get_locked(collection);
    g_object_unref(collection);
    return locked;
}

// The locked objects standing between a caller and the item: the item itself when it exists,
// else the default collection a new item is written to. Each element holds a reference.
// `noCollection` tells that there is neither the item nor a default collection to write it to.
GList *lockedObjects(const QString &service, const QString &account, GCancellable *cancellable, bool &noCollection)
{
    ErrorHolder error;
    GList *items = searchItems(service, account, SECRET_SEARCH_ALL, cancellable, error);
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
    SecretService *secrets = secret_service_get_sync(SECRET_SERVICE_NONE, cancellable, &error.error);
    if (!secrets)
        return nullptr;
    SecretCollection *collection = secret_collection_for_alias_sync(secrets, SECRET_COLLECTION_DEFAULT,
                                                                    SECRET_COLLECTION_NONE, cancellable, &error.error);
    g_object_unref(secrets);
    if (!collection) {
        noCollection = !error.error;
        return nullptr;
    }
    if (!secret_collection_get_locked(collection)) {
        g_object_unref(collection);
        return nullptr;
    }
    return g_list_prepend(nullptr, collection);
}

int storeInService(const QString &service, const QString &account, const KeychainStore::Item &item,
                   GCancellable *cancellable)
{
    Attributes attributes;
    attributes.insert("service", service);
    attributes.insert("account", account);
    attributes.insert("revision", item.generic);
    const QByteArray secret = item.data; // UTF-8 text; the copy keeps it NUL-terminated

    // An existing item is changed in place, so a reader in another copy never finds it missing:
    // first the secret, then the revision attribute (readers take the revision from the data).
    ErrorHolder error;
    GList *items = searchItems(service, account, SECRET_SEARCH_NONE, cancellable, error);
    if (error.error)
        return failureStatus(error.error);
    if (items) {
        auto *existing = static_cast<SecretItem *>(items->data);
        SecretValue *value = secret_value_new(secret.constData(), secret.size(), "text/plain");
        const bool changed = secret_item_set_secret_sync(existing, value, cancellable, &error.error)
            && secret_item_set_attributes_sync(existing, itemSchema(), attributes.table, cancellable, &error.error);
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
                                                        label.constData(), secret.constData(), cancellable,
                                                        &error.error);
    if (!stored) {
        qCWarning(lcKeychain) << "Secret Service store failed:" << error.message();
        return failureStatus(error.error);
    }
    return KeychainStatus::success;
}

// Has the desktop ask the user to make the default collection (its name and password), for
// as long as the user takes: no deadline of ours. A dismissed prompt makes none.
int createDefaultCollection()
{
    ErrorHolder error;
    SecretService *secrets = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error.error);
    if (!secrets)
        return KeychainStatus::notAvailable;
    SecretCollection *made = secret_collection_create_sync(secrets, "Login", SECRET_COLLECTION_DEFAULT,
                                                           SECRET_COLLECTION_CREATE_NONE, nullptr, &error.error);
    g_object_unref(secrets);
    if (!made) {
        if (error.error)
            qCWarning(lcKeychain) << "Secret Service could not make a keyring:" << error.message();
        return KeychainStatus::interactionNotAllowed;
    }
    g_object_unref(made);
    return KeychainStatus::success;
}

int removeFromService(const QString &service, const QString &account, GCancellable *cancellable)
{
    Attributes query;
    query.insert("service", service);
    query.insert("account", account);
    ErrorHolder error;
    const gboolean removed = secret_password_clearv_sync(itemSchema(), query.table, cancellable, &error.error);
    if (error.error) {
        qCWarning(lcKeychain) << "Secret Service delete failed:" << error.message();
        return failureStatus(error.error);
    }
    return removed ? KeychainStatus::success : KeychainStatus::itemNotFound;
}

struct Entry
{
    int status = KeychainStatus::itemNotFound;
    KeychainStore::Item item;
};

// A change made here that the keyring has not taken yet: the value to write (none: remove it),
// and, for a compare-and-swap, what the keyring held when the first of these changes was made.
struct Pending
{
    std::optional<KeychainStore::Item> value;
    bool conditional = false;
    bool baseExists = false;
    QString baseGeneric;
    quint64 sequence = 0;
};

struct ServiceItems
{
    bool read = false;      // the keyring answered a read of this service
    bool attempted = false; // it was asked at least once
    bool collectionLocked = false;
    QHash<QString, Entry> items; // by account; an account not here is not stored
    QHash<QString, Pending> pending;
    quint64 reads = 0;
};

struct Observer
{
    QPointer<QObject> context;
    std::function<void()> changed;
};

} // namespace

struct SecretServiceKeychainStore::Shared
{
    Shared(QString stateDirectory, std::chrono::milliseconds callDeadline)
        : directory(std::move(stateDirectory)), deadlines(callDeadline, [this] { missedDeadline(); })
    {}

    QString lockPath(const QString &service) const
    {
        return directory + u'/' + fileSafe(service) + QStringLiteral(".lock");
    }

    void run();
    void cycle();
    bool flush(const QString &service);
    void reload(const QString &service);
    void missedDeadline();
    void missedWrite();
    void setAnswering(bool value);
    void tell();
    int apply(const QString &service, const QString &account, std::optional<Item> value, bool conditional);
    bool hasPending() const;
    int unlockNow(const QString &service, const QString &account);

    const QString directory;
    CallDeadlines deadlines;

    mutable std::mutex lock;
    std::condition_variable wake;    // the worker
    std::condition_variable changed; // callers waiting on the worker
    QHash<QString, ServiceItems> services;
    std::vector<Observer> observers;
    bool answering = true;
    bool work = false;
    bool stop = false;
    bool finished = false;
    quint64 sequence = 0;
};

void SecretServiceKeychainStore::Shared::run()
{
    ThreadContext context;
    std::unique_lock guard(lock);
    while (!stop) {
        const auto interval = answering ? std::chrono::seconds(followInterval) : std::chrono::seconds(retryInterval);
        wake.wait_for(guard, interval, [this] { return stop || work; });
        if (stop)
            break;
        work = false;
        guard.unlock();
        cycle();
        context.drain();
        guard.lock();
    }
    finished = true;
    changed.notify_all();
}

void SecretServiceKeychainStore::Shared::cycle()
{
    QStringList names;
    {
        const std::lock_guard guard(lock);
        names = services.keys();
    }
    for (const QString &service : std::as_const(names)) {
        {
            const std::lock_guard guard(lock);
            if (stop)
                return;
        }
        if (flush(service))
            reload(service);
    }
}

// Carries this copy's changes of `service` over, each under the lock file every copy takes,
// and only where the keyring still holds what the change was made over. False when the keyring
// did not answer (the changes stay for the next cycle).
bool SecretServiceKeychainStore::Shared::flush(const QString &service)
{
    QHash<QString, Pending> pending;
    {
        const std::lock_guard guard(lock);
        pending = services.value(service).pending;
    }
    if (pending.isEmpty())
        return true;
    QLockFile fileLock(lockPath(service));
    if (!fileLock.tryLock(lockTimeoutMs))
        return true; // another copy holds it for long: tried again next cycle
    bool toldChange = false;
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        const QString &account = it.key();
        const Pending &change = it.value();
        CallDeadlines::Call call(deadlines);
        ErrorHolder error;
        GList *found = searchItems(service, account, SECRET_SEARCH_LOAD_SECRETS, call.cancellable(), error);
        if (error.error) {
            missedWrite();
            return false;
        }
        std::optional<std::pair<int, Item>> stored;
        if (found)
            stored = readItem(static_cast<SecretItem *>(found->data));
        g_list_free_full(found, g_object_unref);
        if (stored && stored->first == KeychainStatus::interactionNotAllowed)
            continue; // locked meanwhile: kept until it is unlocked
        const bool exists = stored.has_value();
        const bool moved = exists != change.baseExists || (exists && stored->second.generic != change.baseGeneric);
        if (change.conditional && moved) {
            // Another copy changed the item first: its change wins, and this copy takes it up.
            const std::lock_guard guard(lock);
            ServiceItems &items = services[service];
            if (items.pending.value(account).sequence == change.sequence) {
                items.pending.remove(account);
                if (exists)
                    items.items.insert(account, Entry{KeychainStatus::success, stored->second});
                else
                    items.items.remove(account);
                toldChange = true;
            }
            continue;
        }
        const int status = change.value ? storeInService(service, account, *change.value, call.cancellable())
            : exists                    ? removeFromService(service, account, call.cancellable())
                                        : KeychainStatus::success;
        if (status == KeychainStatus::notAnswering) {
            missedWrite();
            return false;
        }
        if (status == KeychainStatus::interactionNotAllowed)
            continue; // locked meanwhile: kept until it is unlocked
        const std::lock_guard guard(lock);
        ServiceItems &items = services[service];
        auto now = items.pending.find(account);
        if (now == items.pending.end())
            continue;
        if (now->sequence == change.sequence) {
            items.pending.erase(now);
            toldChange = true; // unsaved may have ended
        } else if (status == KeychainStatus::success) {
            // A later change of this copy came meanwhile: it is made over what was just written.
            now->baseExists = change.value.has_value();
            now->baseGeneric = change.value ? change.value->generic : QString();
        }
    }
    if (toldChange) {
        changed.notify_all();
        tell();
    }
    return true;
}

// Reads what the keyring holds of `service` again, and takes it up where this copy has no
// change of its own waiting.
void SecretServiceKeychainStore::Shared::reload(const QString &service)
{
    CallDeadlines::Call call(deadlines);
    ErrorHolder error;
    GList *found = searchItems(service, std::nullopt,
                               SecretSearchFlags(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS),
                               call.cancellable(), error);
    if (error.error) {
        {
            const std::lock_guard guard(lock);
            ServiceItems &items = services[service];
            items.attempted = true;
            ++items.reads;
        }
        setAnswering(false);
        changed.notify_all();
        return;
    }
    QHash<QString, Entry> read;
    bool anyLocked = false;
    for (GList *it = found; it; it = it->next) {
        auto *item = static_cast<SecretItem *>(it->data);
        const QString account = attribute(item, "account");
        if (read.contains(account))
            continue;
        const auto [status, value] = readItem(item);
        anyLocked = anyLocked || status == KeychainStatus::interactionNotAllowed;
        read.insert(account, Entry{status, value});
    }
    g_list_free_full(found, g_object_unref);
    // A new item goes where these are (the default collection): locked with them. Asked only
    // where there are none.
    const std::optional<bool> collectionLocked =
        read.isEmpty() ? defaultCollectionLocked(call.cancellable()) : std::optional<bool>(anyLocked);

    bool differs = false;
    {
        const std::lock_guard guard(lock);
        ServiceItems &items = services[service];
        QHash<QString, Entry> next = read;
        for (auto it = items.pending.cbegin(); it != items.pending.cend(); ++it) {
            if (items.items.contains(it.key()))
                next.insert(it.key(), items.items.value(it.key()));
            else
                next.remove(it.key());
        }
        for (auto it = next.cbegin(); it != next.cend() && !differs; ++it) {
            const auto was = items.items.constFind(it.key());
            differs = was == items.items.cend() || was->status != it->status || was->item.data != it->item.data
                || was->item.generic != it->item.generic;
        }
        differs = differs || next.size() != items.items.size() || !items.read;
        items.items = std::move(next);
        if (collectionLocked)
            items.collectionLocked = *collectionLocked;
        items.read = true;
        items.attempted = true;
        ++items.reads;
    }
    setAnswering(true);
    changed.notify_all();
    if (differs)
        tell();
}

// A change the keyring did not take stands unsaved, which callers are told of even where the
// keyring was already known not to answer.
void SecretServiceKeychainStore::Shared::missedWrite()
{
    setAnswering(false);
    tell();
}

void SecretServiceKeychainStore::Shared::missedDeadline()
{
    qCWarning(lcKeychain) << "The keyring did not answer in time";
    setAnswering(false);
}

void SecretServiceKeychainStore::Shared::setAnswering(bool value)
{
    {
        const std::lock_guard guard(lock);
        if (answering == value)
            return;
        answering = value;
    }
    tell();
}

void SecretServiceKeychainStore::Shared::tell()
{
    std::vector<Observer> now;
    {
        const std::lock_guard guard(lock);
        now = observers;
    }
    for (const Observer &observer : now) {
        if (QObject *context = observer.context.data())
            QMetaObject::invokeMethod(context, observer.changed, Qt::QueuedConnection);
    }
}

int SecretServiceKeychainStore::Shared::apply(const QString &service, const QString &account,
                                              std::optional<Item> value, bool conditional)
{
    ServiceItems &items = services[service];
    auto change = items.pending.find(account);
    if (change == items.pending.end()) {
        Pending first;
        const auto held = items.items.constFind(account);
        first.baseExists = held != items.items.cend();
        first.baseGeneric = first.baseExists ? held->item.generic : QString();
        change = items.pending.insert(account, first);
    }
    change->value = value;
    change->conditional = change->conditional || conditional;
    change->sequence = ++sequence;
    if (value)
        items.items.insert(account, Entry{KeychainStatus::success, *value});
    else
        items.items.remove(account);
    work = true;
    wake.notify_all();
    return KeychainStatus::success;
}

bool SecretServiceKeychainStore::Shared::hasPending() const
{
    for (const ServiceItems &items : services) {
        if (!items.pending.isEmpty())
            return true;
    }
    return false;
}

int SecretServiceKeychainStore::Shared::unlockNow(const QString &service, const QString &account)
{
    const ThreadContext context;
    GList *locked = nullptr;
    bool noCollection = false;
    {
        CallDeadlines::Call call(deadlines);
        locked = lockedObjects(service, account, call.cancellable(), noCollection);
    }
    int status = KeychainStatus::success;
    if (noCollection) {
        status = createDefaultCollection();
    } else if (locked) {
        // The user answers the desktop's prompt: no deadline of ours.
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
        status = all ? KeychainStatus::success : KeychainStatus::interactionNotAllowed;
    }
    if (status != KeychainStatus::success)
        return status;
    // What the unlocked keyring holds is read before the caller looks, within the deadline.
    std::unique_lock guard(lock);
    const quint64 before = services[service].reads;
    work = true;
    wake.notify_all();
    changed.wait_for(guard, SecretServiceKeychainStore::defaultCallDeadline,
                     [&] { return finished || services[service].reads > before; });
    return status;
}

SecretServiceKeychainStore::SecretServiceKeychainStore(QString stateDirectory, std::chrono::milliseconds callDeadline)
{
    QDir().mkpath(stateDirectory);
    QFile::setPermissions(stateDirectory, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The worker, the deadline's thread and an unlock's thread use these GLib types. They are
    // registered here, on the thread that makes the store (the main thread), before any of
    // those threads runs: two threads registering a type at once can deadlock.
    for (const GType type : {SECRET_TYPE_SERVICE, SECRET_TYPE_ITEM, SECRET_TYPE_COLLECTION, SECRET_TYPE_PROMPT,
                             G_TYPE_DBUS_PROXY, G_TYPE_DBUS_CONNECTION, G_TYPE_CANCELLABLE, G_TYPE_TASK})
        g_type_class_unref(g_type_class_ref(type));
    g_get_home_dir();
    m_shared = std::make_shared<Shared>(std::move(stateDirectory), callDeadline);
    // The worker holds the state, so that one left in a call the keyring never ends (its
    // cancellation not heard) can stay behind at the quit.
    std::thread([shared = m_shared] { shared->run(); }).detach();
}

SecretServiceKeychainStore::~SecretServiceKeychainStore()
{
    awaitSaved(quitFlushBound);
    std::unique_lock guard(m_shared->lock);
    m_shared->stop = true;
    m_shared->wake.notify_all();
    guard.unlock();
    m_shared->deadlines.cancelAll();
    guard.lock();
    m_shared->changed.wait_for(guard, quitFlushBound, [this] { return m_shared->finished; });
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

// Runs `act` over `account`'s entry of `service` as last read (null: none), under the lock;
// notAnswering while the keyring has not answered for `service` yet.
template <typename Act>
int SecretServiceKeychainStore::withEntry(const QString &service, const QString &account, Act act)
{
    follow(service);
    const std::lock_guard guard(m_shared->lock);
    const ServiceItems &items = m_shared->services[service];
    if (!items.read)
        return KeychainStatus::notAnswering;
    const auto entry = items.items.constFind(account);
    return act(items, entry == items.items.cend() ? nullptr : &*entry);
}

int SecretServiceKeychainStore::read(const QString &service, const QString &account, Item *out)
{
    return withEntry(service, account, [out](const ServiceItems &, const Entry *entry) {
        if (!entry)
            return KeychainStatus::itemNotFound;
        if (out && entry->status == KeychainStatus::success)
            *out = entry->item;
        return entry->status;
    });
}

int SecretServiceKeychainStore::add(const QString &service, const QString &account, const Item &item)
{
    return withEntry(service, account, [&](const ServiceItems &items, const Entry *entry) {
        if (entry)
            return entry->status == KeychainStatus::success ? KeychainStatus::duplicateItem : entry->status;
        if (items.collectionLocked)
            return KeychainStatus::interactionNotAllowed;
        return m_shared->apply(service, account, item, true);
    });
}

int SecretServiceKeychainStore::update(const QString &service, const QString &account, const Item &item,
                                       const std::optional<QString> &matchGeneric)
{
    return withEntry(service, account, [&](const ServiceItems &, const Entry *entry) {
        if (!entry)
            return KeychainStatus::itemNotFound;
        if (entry->status != KeychainStatus::success)
            return entry->status;
        if (matchGeneric && entry->item.generic != *matchGeneric)
            return KeychainStatus::itemNotFound;
        return m_shared->apply(service, account, item, matchGeneric.has_value());
    });
}

int SecretServiceKeychainStore::remove(const QString &service, const QString &account)
{
    return withEntry(service, account, [&](const ServiceItems &, const Entry *entry) {
        if (!entry)
            return KeychainStatus::itemNotFound;
        if (entry->status != KeychainStatus::success)
            return entry->status;
        return m_shared->apply(service, account, std::nullopt, false);
    });
}

bool SecretServiceKeychainStore::isLocked(const QString &service, const QString &account)
{
    follow(service);
    const std::lock_guard guard(m_shared->lock);
    const ServiceItems &items = m_shared->services[service];
    if (!items.read)
        return false; // not known: nobody is asked to unlock what may not be locked
    const auto entry = items.items.constFind(account);
    if (entry != items.items.cend())
        return entry->status == KeychainStatus::interactionNotAllowed;
    return items.collectionLocked;
}

int SecretServiceKeychainStore::unlock(const QString &service, const QString &account)
{
    return m_shared->unlockNow(service, account);
}

void SecretServiceKeychainStore::requestUnlock(const QString &service, const QString &account)
{
    // On a thread of its own, which may wait on the user for as long as the prompt stays up.
    std::thread([shared = m_shared, service, account] { shared->unlockNow(service, account); }).detach();
}

KeychainStore::Standing SecretServiceKeychainStore::standing(const QString &service) const
{
    const std::lock_guard guard(m_shared->lock);
    const auto items = m_shared->services.constFind(service);
    return {items != m_shared->services.cend() && items->read, m_shared->answering, m_shared->hasPending()};
}

void SecretServiceKeychainStore::follow(const QString &service)
{
    const std::lock_guard guard(m_shared->lock);
    if (m_shared->services.contains(service))
        return;
    m_shared->services.insert(service, {});
    m_shared->work = true;
    m_shared->wake.notify_all();
}

void SecretServiceKeychainStore::awaitFirstAnswer(const QString &service, std::chrono::milliseconds bound)
{
    follow(service);
    std::unique_lock guard(m_shared->lock);
    if (m_shared->changed.wait_for(guard, bound, [&] { return m_shared->services[service].attempted; }))
        return;
    // No answer in the time the caller has: for the caller, the keyring does not answer (a
    // later answer says otherwise).
    guard.unlock();
    m_shared->setAnswering(false);
}

void SecretServiceKeychainStore::onChange(QObject *context, std::function<void()> changed)
{
    const std::lock_guard guard(m_shared->lock);
    m_shared->observers.push_back({context, std::move(changed)});
}

bool SecretServiceKeychainStore::awaitSaved(std::chrono::milliseconds bound)
{
    std::unique_lock guard(m_shared->lock);
    return m_shared->changed.wait_for(guard, bound, [this] { return !m_shared->hasPending(); });
}
