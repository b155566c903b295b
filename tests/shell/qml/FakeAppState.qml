import QtQuick

// The application store's members the root view reads.
QtObject {
    property var onboarded: undefined
    property bool hasPendingOnboardingCompletionBridge: false
    property bool shouldPresentMainShell: false
    property bool hasPendingServerCompletion: false
}
