import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora

// Fills the main window while the signed-in account is being settled: a small spinner with
// one line, or, once loading has failed for the whole failure window, the failure state
// with Retry and Sign out. The root view chooses the state and gives both actions;
// `retryAction` may return a promise, and Retry stays busy until it settles.
Item {
    id: view

    property bool showsFailure: false
    property var retryAction: null
    property var signOutAction: null
    // Whether the catch-up Retry starts is still under way (the catch-up's `running`).
    property bool retryRunning: false

    readonly property bool isRetrying: retries.isRunning || retryRunning

    function retry() { return !isRetrying && retries.run(retryAction) }
    function signOut() {
        if (signOutAction)
            signOutAction()
    }

    AsyncActionRunner { id: retries }

    Rectangle {
        anchors.fill: parent
        color: Theme.bgBase
    }

    ColumnLayout {
        objectName: "loadingState"
        visible: !view.showsFailure
        anchors.centerIn: parent
        spacing: 12

        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            running: parent.visible
            implicitWidth: 20
            implicitHeight: 20
            padding: 0
            palette.dark: Theme.accent
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Loading your Pellora account")
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: Theme.textSecondary
        }
    }

    // The failure state is made the first time it is shown and kept from then on: most
    // starts never need it, and its buttons would otherwise be made before the first frame
    // of every signed-in start. Kept, so a retry's busy state survives the root view
    // switching to loading and back.
    Loader {
        id: failure
        objectName: "failureState"
        anchors.centerIn: parent
        visible: view.showsFailure
        active: false
        Component.onCompleted: if (view.showsFailure) active = true
        Connections {
            target: view
            function onShowsFailureChanged() {
                if (view.showsFailure)
                    failure.active = true
            }
        }
        sourceComponent: ColumnLayout {
            width: Math.min(implicitWidth, view.width - 64)
            spacing: 14

            SymbolImage {
                Layout.alignment: Qt.AlignHCenter
                name: "wifi.exclamationmark"
                size: 28
                color: Theme.warning
            }
            Text {
                objectName: "failureTitle"
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: view.width - 64
                text: qsTr("We couldn't load your account")
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                font: Theme.onboardingTitle
                color: Theme.textPrimary
            }
            Text {
                objectName: "failureExplanation"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: Math.min(380, view.width - 64)
                Layout.maximumWidth: Math.min(380, view.width - 64)
                text: qsTr("Check your internet connection and try again. If this keeps happening, sign out and sign back in.")
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                font: Theme.bodyFont
                color: Theme.textSecondary
            }
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 6
                spacing: 12

                Button {
                    id: retryButton
                    objectName: "resolving-account.retry"
                    enabled: !view.isRetrying
                    opacity: enabled ? 1 : 0.7
                    leftPadding: 22
                    rightPadding: 22
                    topPadding: 10
                    bottomPadding: 10
                    Accessible.name: qsTr("Retry")
                    onClicked: view.retry()

                    background: Rectangle {
                        radius: 8
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: Theme.accent }
                            GradientStop { position: 1; color: Theme.accentHover }
                        }
                    }
                    contentItem: Row {
                        spacing: 6
                        BusyIndicator {
                            objectName: "retrySpinner"
                            visible: view.isRetrying
                            running: visible
                            width: 14
                            height: 14
                            padding: 0
                            palette.dark: "white"
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            text: qsTr("Retry")
                            textFormat: Text.PlainText
                            font: Theme.bodyFont
                            color: "white"
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }

                Button {
                    objectName: "resolving-account.sign-out"
                    leftPadding: 12
                    rightPadding: 12
                    topPadding: 10
                    bottomPadding: 10
                    flat: true
                    Accessible.name: qsTr("Sign out")
                    onClicked: view.signOut()

                    background: Item {}
                    contentItem: Text {
                        text: qsTr("Sign out")
                        textFormat: Text.PlainText
                        font: Theme.bodyFont
                        color: Theme.textSecondary
                    }
                }
            }
        }
    }
}
