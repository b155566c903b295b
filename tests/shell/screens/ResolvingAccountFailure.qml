import QtQuick

// The resolving-account screen after the account could not be loaded.
ResolvingAccountScreen {
    showsFailure: true
}
