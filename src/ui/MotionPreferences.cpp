/*
 * Answers whether to reduce motion from two sources: a stored Bool wins, otherwise the GNOME
 * animations key, inverted. The constructor subscribes to both, and a change in either emits one
 * signal that carries no value, so listeners read again. The settings object watched for changes
 * is kept until the destructor releases it.
 */
#include "ui/MotionPreferences.h"

#include <QQmlEngine>

// gio names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace {

const char *const interfaceSchema = "org.gnome.desktop.interface";
// The signal name in watchDesktop spells this key out again, so the two must change together.
const char *const animationsKey = "enable-animations";

// Null when the schema or key is not installed (g_settings_new would abort then).
GSettings *interfaceSettings()
{
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    if (!source)
        return nullptr;
    // TRUE searches the parent sources too; the reference returned is released below whether or
    // not the key exists.
    GSettingsSchema *schema = g_settings_schema_source_lookup(source, interfaceSchema, TRUE);
    if (!schema)
        return nullptr;
    const bool hasKey = g_settings_schema_has_key(schema, animationsKey);
    g_settings_schema_unref(schema);
    return hasKey ? g_settings_new(interfaceSchema) : nullptr;
}

void onDesktopChanged(GSettings *, const char *, gpointer preferences)
{
    // Sent even while a stored Bool hides the desktop's value, so the answer may be unchanged.
    emit static_cast<MotionPreferences *>(preferences)->prefersReducedMotionChanged();
}

} // namespace

MotionPreferences::MotionPreferences(UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    connect(&m_defaults, &UserDefaults::valueChanged, this, [this](const QString &key) {
        if (key == settingKey)
            emit prefersReducedMotionChanged();
    });
    watchDesktop();
}

MotionPreferences::~MotionPreferences()
{
    if (m_settings) {
        // The handler holds a bare pointer to this object, so it goes first: the unref frees the
        // settings only if no other reference remains.
        g_signal_handlers_disconnect_by_data(m_settings, this);
        g_object_unref(m_settings);
    }
}

MotionPreferences &MotionPreferences::shared()
{
    static auto *preferences = new MotionPreferences(UserDefaults::standard());
    return *preferences;
}

MotionPreferences *MotionPreferences::create(QQmlEngine *, QJSEngine *)
{
    // Otherwise the QML engine would own, and delete, the object C++ callers share.
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

bool MotionPreferences::prefersReducedMotion() const
{
    const QVariant own = m_defaults.value(settingKey);
    // An absent value or another type, such as a string, falls through to the desktop.
    if (own.typeId() == QMetaType::Bool)
        return own.toBool();
    // The settings object watched for changes also answers reads, instead of a new one each.
    if (m_settings)
        return !g_settings_get_boolean(static_cast<GSettings *>(m_settings), animationsKey);
    return desktopReducesMotion();
}

void MotionPreferences::setReduceMotion(bool reduce)
{
    m_defaults.setValue(settingKey, reduce);
}

void MotionPreferences::followDesktop()
{
    m_defaults.remove(settingKey);
}

bool MotionPreferences::desktopReducesMotion()
{
    GSettings *settings = interfaceSettings();
    // Without the schema or key, motion is not reduced.
    if (!settings)
        return false;
    const bool animationsOn = g_settings_get_boolean(settings, animationsKey);
    g_object_unref(settings);
    return !animationsOn;
}

void MotionPreferences::watchDesktop()
{
    GSettings *settings = interfaceSettings();
    if (!settings)
        return;
    m_settings = settings;
    // Delivered by the GLib main loop that Qt's event dispatcher runs on Linux.
    g_signal_connect(settings, "changed::enable-animations", G_CALLBACK(onDesktopChanged), this);
}
