/*
 * Defines the logging category objects that the rest of the program logs through; each string is
 * the name Qt's filter rules match, so changing one detaches rules written for it.
 */
#include "core/Logging.h"

Q_LOGGING_CATEGORY(lcApp, "app.pellora.desktop.app")
Q_LOGGING_CATEGORY(lcApi, "app.pellora.desktop.api")
Q_LOGGING_CATEGORY(lcAuth, "app.pellora.desktop.auth")
Q_LOGGING_CATEGORY(lcKeychain, "app.pellora.desktop.keychain")
Q_LOGGING_CATEGORY(lcStore, "app.pellora.desktop.store")
Q_LOGGING_CATEGORY(lcPush, "app.pellora.desktop.push")
Q_LOGGING_CATEGORY(lcAnalytics, "app.pellora.desktop.analytics")
Q_LOGGING_CATEGORY(lcChat, "app.pellora.desktop.chat")
Q_LOGGING_CATEGORY(lcVoice, "app.pellora.desktop.voice")
Q_LOGGING_CATEGORY(lcUpdates, "app.pellora.desktop.updates")
Q_LOGGING_CATEGORY(lcUi, "app.pellora.desktop.ui")
