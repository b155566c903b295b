import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The right-hand column of the sign-in window: the welcome, the sign-in routes, the
// progress and error of a running sign-in, the invitation / access-request sheet and the
// legal links. Every route is the authentication service's; the panel only mirrors its
// loading and error state. All routes finish in the browser.
Item {
    id: panel

    property QtObject authService: null
    property bool contentVisible: false
    // Length of the reveal in ms; 0 changes at once.
    property int revealDuration: 0

    property bool isLoading: false
    property string errorMessage: ""
    // "invite" or "request": the page the access sheet opens on.
    property string accessSheetMode: "invite"

    readonly property alias auth: bridge
    readonly property bool presentsAccessSheet: bridge.presentsInvite
    // A sign-in waits: one started here, or one the access sheet started and the user left
    // the sheet behind. The panel then offers the same waiting line and Cancel.
    readonly property bool showsWaiting: isLoading || bridge.isLoading

    objectName: "auth.signin-panel"
    opacity: contentVisible ? 1 : 0
    transform: Translate {
        x: panel.contentVisible ? 0 : 12
        Behavior on x {
            enabled: panel.revealDuration > 0
            NumberAnimation { duration: panel.revealDuration; easing.type: Easing.Bezier; easing.bezierCurve: Theme.easeOutCurve }
        }
    }

    Behavior on opacity {
        enabled: panel.revealDuration > 0
        NumberAnimation { duration: panel.revealDuration; easing.type: Easing.Bezier; easing.bezierCurve: Theme.easeOutCurve }
    }

    AuthServiceBridge {
        id: bridge
        service: panel.authService
    }

    // --- actions ---

    function signInViaBrowser() {
        isLoading = true
        errorMessage = ""
        if (bridge.signInViaBrowser())
            return
        errorMessage = bridge.error
        isLoading = false
    }
    // The service's loading and error changes end it (see the mirroring below).
    function signInWithGoogle() {
        isLoading = true
        errorMessage = ""
        bridge.setError("")
        bridge.startGoogleSignIn()
        if (!bridge.isLoading) {
            errorMessage = bridge.error
            isLoading = false
        }
    }
    function cancel() {
        bridge.cancelActiveSignIn()
        isLoading = false
    }
    function openInvite() {
        accessSheetMode = "invite"
        bridge.openInvitationEntry()
    }
    function requestAccess() {
        accessSheetMode = "request"
        bridge.setPresentsInvite(true)
    }
    function signInWithDeveloperAccount(email, password) {
        errorMessage = ""
        bridge.signInWithDeveloperAccount(email, password)
        isLoading = bridge.isLoading
    }

    // --- mirroring the service (never for the initial value) ---

    Connections {
        target: bridge
        function onIsLoadingChanged() {
            if (!bridge.isLoading && panel.isLoading)
                panel.isLoading = false
        }
        function onErrorChanged() {
            if (bridge.error.length > 0)
                panel.errorMessage = bridge.error
        }
        function onInvitePresentationRevisionChanged() {
            panel.accessSheetMode = "invite"
        }
        // An invitation exchange is a new attempt, and a held invitation an accepted one:
        // a refusal line from before either no longer holds.
        function onInvitationKindChanged() {
            if (bridge.invitationKind === "exchanging")
                panel.errorMessage = ""
        }
        function onHasSignupIntentChanged() {
            if (bridge.hasSignupIntent)
                panel.errorMessage = ""
        }
    }

    // --- layout ---

    Rectangle {
        anchors.fill: parent
        color: Theme.bgContent
    }
    Rectangle {
        width: 1
        height: parent.height
        color: Theme.borderDefault
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        clip: true
        FocusInView { target: scroller }

        ColumnLayout {
            id: column
            x: 42
            width: scroller.width - 84
            height: Math.max(scroller.height, 600, implicitHeight)
            spacing: 0

            Item { Layout.fillHeight: true; Layout.minimumHeight: 48 }

            Text {
                objectName: "title"
                Layout.fillWidth: true
                text: qsTr("Welcome to pellora")
                textFormat: Text.PlainText
                Accessible.role: Accessible.Heading
                Accessible.name: text
                font: Theme.font(28, Font.DemiBold)
                color: Theme.textPrimary
            }
            Text {
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: qsTr("Sign in to start your search.")
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                wrapMode: Text.WordWrap
                font: Theme.bodyFont
                color: Theme.textSecondary
            }

            ColumnLayout {
                objectName: "buttonGroup"
                Layout.fillWidth: true
                Layout.topMargin: 30
                spacing: 12
                enabled: !panel.showsWaiting

                Button {
                    id: googleButton
                    objectName: "auth.continue-with-google"
                    visible: bridge.hasSignupIntent
                    Layout.alignment: Qt.AlignLeft
                    implicitHeight: 36
                    leftPadding: 16
                    rightPadding: 16
                    Accessible.name: qsTr("Continue with Google")
                    onClicked: panel.signInWithGoogle()
                    opacity: enabled ? 1 : 0.5
                    background: Rectangle {
                        radius: 8
                        color: googleButton.down ? Qt.darker(Theme.accent, 1.15) : Theme.accent
                        FocusRing { shown: googleButton.visualFocus }
                    }
                    contentItem: Text {
                        text: qsTr("Continue with Google")
                        textFormat: Text.PlainText
                        font: Theme.headlineFont
                        color: "white"
                        verticalAlignment: Text.AlignVCenter
                    }
                }
                Text {
                    visible: bridge.hasSignupIntent
                    Layout.fillWidth: true
                    text: qsTr("Your private invite stays bound to this Google sign-in.")
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font: Theme.captionFont
                    color: Theme.textSecondary
                }

                BrowserSignInButton {
                    objectName: "browserButton"
                    Layout.fillWidth: true
                    onClicked: panel.signInViaBrowser()
                }

                Text {
                    visible: bridge.hasSignupIntent
                    Layout.fillWidth: true
                    text: qsTr("Already have an account? Sign in securely in your browser without using the invite.")
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font: Theme.captionFont
                    color: Theme.textSecondary
                }

                AppleBrowserSignInButton {
                    objectName: "appleSignIn"
                    visible: !bridge.hasSignupIntent
                    Layout.fillWidth: true
                    action: panel.signInViaBrowser
                }
                Text {
                    visible: !bridge.hasSignupIntent
                    Layout.fillWidth: true
                    text: qsTr("Sign-in finishes in your browser and brings you back to Pellora.")
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font: Theme.captionFont
                    color: Theme.textSecondary
                }

                Row {
                    spacing: 16
                    TextLinkButton {
                        objectName: "auth.open-invite"
                        text: qsTr("Open invite")
                        onClicked: panel.openInvite()
                    }
                    TextLinkButton {
                        objectName: "auth.request-access"
                        text: qsTr("Request access")
                        onClicked: panel.requestAccess()
                    }
                }
            }

            RowLayout {
                objectName: "loadingSection"
                visible: panel.showsWaiting
                Layout.topMargin: 18
                spacing: 8
                BusyIndicator {
                    running: parent.visible
                    implicitWidth: 14
                    implicitHeight: 14
                    padding: 0
                    palette.dark: Theme.textSecondary
                }
                Text {
                    text: qsTr("Waiting for sign-in…")
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: Theme.textSecondary
                }
            }
            TextLinkButton {
                objectName: "cancelButton"
                visible: panel.showsWaiting
                Layout.topMargin: 8
                text: qsTr("Cancel")
                font: Theme.captionFont
                color: Theme.textMuted
                onClicked: panel.cancel()
            }

            Text {
                id: errorText
                objectName: "errorMessage"
                visible: panel.errorMessage.length > 0
                Layout.fillWidth: true
                Layout.topMargin: 18
                text: panel.errorMessage
                textFormat: Text.PlainText
                // A notification, so that a screen reader says the refusal as it appears,
                // and each refusal that replaces it, by AccessibleEvents alone: left out of
                // the tree while hidden, it gives Qt Quick's own showing no node.
                Accessible.role: Accessible.Notification
                Accessible.name: text
                Accessible.ignored: !visible
                onTextChanged: if (text.length > 0) AccessibleEvents.announce(errorText)
                onVisibleChanged: if (visible) AccessibleEvents.announce(errorText)
                wrapMode: Text.WordWrap
                font: Theme.captionFont
                color: Theme.danger
            }

            Flow {
                objectName: "legalLine"
                Layout.fillWidth: true
                Layout.topMargin: 28
                spacing: 4
                Text {
                    text: qsTr("By signing in, you agree to our")
                    textFormat: Text.PlainText
                    font: Theme.font(11)
                    color: Theme.textMuted
                }
                TextLinkButton {
                    objectName: "termsLink"
                    text: qsTr("Terms")
                    font: Theme.font(11)
                    onClicked: SignInAuthSupport.openExternal(PelloraPublicURLs.terms)
                }
                Text {
                    text: qsTr("and")
                    textFormat: Text.PlainText
                    font: Theme.font(11)
                    color: Theme.textMuted
                }
                TextLinkButton {
                    objectName: "privacyLink"
                    text: qsTr("Privacy Policy")
                    font: Theme.font(11)
                    onClicked: SignInAuthSupport.openExternal(PelloraPublicURLs.privacy)
                }
            }

            // Offered only by a developer build pointed at a loopback backend, and loaded by
            // address then: the ordinary sign-in never reads the form's code.
            Loader {
                id: developerForm
                active: SignInAuthSupport.offersDeveloperSignIn
                visible: active
                Layout.fillWidth: true
                Layout.topMargin: 28
                enabled: !panel.showsWaiting
                Component.onCompleted: setSource(Qt.resolvedUrl("DeveloperSignInForm.qml"))
            }
            Connections {
                target: developerForm.item
                function onSignIn(email, password) { panel.signInWithDeveloperAccount(email, password) }
            }

            Item { Layout.fillHeight: true; Layout.minimumHeight: 48 }
        }
    }

    AccessSheetPopup {
        auth: bridge
        mode: panel.accessSheetMode
        onModeChosen: (mode) => panel.accessSheetMode = mode
    }
}
