import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The access sheet: paste a private invitation and continue with Google, or leave an e-mail
// address for a later batch. Every outcome travels through the authentication service;
// the sheet keeps only its two fields, a submitting flag and the result of an access
// request, all fresh for each presentation. The mode belongs to the presenter: the sheet
// shows `mode` and reports a new choice with modeChosen().
Rectangle {
    id: sheet

    property QtObject auth: null  // an AuthServiceBridge
    property string mode: "invite"

    property bool isSubmitting: false
    property string requestMessage: ""
    readonly property alias invitation: invitationField.text
    readonly property alias email: emailField.text
    readonly property string title: mode === "request" ? qsTr("Request Pellora access") : qsTr("Open a private invite")

    signal modeChosen(string mode)
    signal dismissRequested()

    // Texts of the access request's outcomes.
    readonly property var requestResultTexts: ({
        submitted: qsTr("You’re on the list. Check your inbox for confirmation."),
        alreadyRequested: qsTr("You’ve already requested access. We’ll contact you when a seat opens.")
    })
    readonly property string requestFailureText: qsTr("We couldn’t save your request right now. Please try again.")

    readonly property string stateKind: auth ? auth.invitationKind : "idle"
    readonly property bool offersGoogleRetry: !!auth && auth.hasSignupIntent
                                              && !SignInAuthSupport.isTerminalSignupIntentCode(auth.invitationCode)

    objectName: "auth.access-sheet"
    implicitWidth: 460
    implicitHeight: content.implicitHeight + 56
    color: Theme.bgContent
    radius: 12
    border.width: 1
    border.color: Theme.borderDefault

    // --- actions ---

    function submitInvitation() {
        const code = invitationField.text
        invitationField.text = ""
        auth.exchangeInvitation(code)
    }
    function startGoogleSignIn() {
        auth.setError("")
        auth.startGoogleSignIn()
    }
    // The browser never says that the user gave up, so a waiting sign-in ends here or in
    // the sign-in panel, whichever the user is looking at.
    function cancelSignIn() {
        auth.cancelActiveSignIn()
    }
    function submitAccessRequest() {
        if (!SignInAuthSupport.isValidAccessEmail(emailField.text) || isSubmitting)
            return
        requestMessage = ""
        isSubmitting = auth.requestAccess(emailField.text)
    }

    Connections {
        target: sheet.auth
        function onAccessRequestFinished(outcome) {
            if (!sheet.isSubmitting)
                return
            sheet.requestMessage = sheet.requestResultTexts[outcome] || sheet.requestFailureText
            sheet.isSubmitting = false
        }
    }

    // --- layout ---

    ColumnLayout {
        id: content
        x: 28
        y: 28
        width: sheet.width - 56
        spacing: 20

        RowLayout {
            Layout.fillWidth: true
            ReadableText {
                objectName: "sheetTitle"
                heading: true
                Layout.fillWidth: true
                text: sheet.title
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font: Theme.font(22, Font.DemiBold)
                color: Theme.textPrimary
            }
            TextLinkButton {
                objectName: "auth.access-sheet-close"
                Layout.alignment: Qt.AlignTop
                // The wrapping title beside it would otherwise squeeze it to nothing.
                Layout.minimumWidth: implicitWidth
                Layout.minimumHeight: implicitHeight
                Accessible.name: qsTr("Close")
                onClicked: sheet.dismissRequested()
                contentItem: SymbolImage {
                    name: "xmark.circle.fill"
                    size: 18
                    color: Theme.textMuted
                }
            }
        }

        PremiumSegmentedControl {
            objectName: "modePicker"
            Layout.fillWidth: true
            Accessible.name: qsTr("Access path")
            options: [
                { id: "invite", value: "invite", title: qsTr("Invite") },
                { id: "request", value: "request", title: qsTr("Request access") }
            ]
            selection: sheet.mode
            setSelection: function(value) { sheet.modeChosen(value) }
        }

        // Invite: idle
        ReadableText {
            visible: sheet.mode !== "request" && sheet.stateKind === "idle"
            Layout.fillWidth: true
            text: qsTr("Paste the private code you received. It is exchanged once and is not saved on this computer.")
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font: Theme.bodyFont
            color: Theme.textSecondary
        }

        // Invite: exchanging
        RowLayout {
            objectName: "exchangingRow"
            visible: sheet.mode !== "request" && sheet.stateKind === "exchanging"
            spacing: 10
            BusyIndicator {
                running: parent.visible
                implicitWidth: 16
                implicitHeight: 16
                padding: 0
                palette.dark: Theme.textSecondary
            }
            ReadableText {
                text: qsTr("Checking your invitation…")
                textFormat: Text.PlainText
                font: Theme.bodyFont
                color: Theme.textSecondary
            }
        }

        // Invite: ready
        StatusLabel {
            objectName: "readyLabel"
            visible: sheet.mode !== "request" && sheet.stateKind === "ready"
            symbol: "checkmark.circle.fill"
            text: qsTr("Your invite is ready")
            color: "#30D158" // the system's green on dark
        }
        ReadableText {
            visible: sheet.mode !== "request" && sheet.stateKind === "ready"
            Layout.fillWidth: true
            text: qsTr("Continue with the same Apple or Google account you want to use across Pellora.")
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font: Theme.bodyFont
            color: Theme.textSecondary
        }
        AccessPrimaryButton {
            objectName: "auth.invite-continue-with-google"
            visible: sheet.mode !== "request" && sheet.stateKind === "ready"
            Layout.fillWidth: true
            text: qsTr("Continue with Google")
            enabled: !sheet.auth || !sheet.auth.isLoading
            onClicked: sheet.startGoogleSignIn()
        }
        ReadableText {
            objectName: "providerError"
            visible: sheet.mode !== "request" && sheet.stateKind === "ready" && !!sheet.auth && sheet.auth.error.length > 0
            Layout.fillWidth: true
            text: sheet.auth ? sheet.auth.error : ""
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font: Theme.captionFont
            color: Theme.danger
            Accessible.name: qsTr("Sign-in error: ") + text
        }

        // Invite: failed
        StatusLabel {
            objectName: "failedLabel"
            visible: sheet.mode !== "request" && sheet.stateKind === "failed"
            symbol: "exclamationmark.triangle.fill"
            text: qsTr("Invite needs attention")
            color: "#FF9F0A" // the system's orange on dark
        }
        ReadableText {
            objectName: "auth.invitation-failure"
            visible: sheet.mode !== "request" && sheet.stateKind === "failed"
            Layout.fillWidth: true
            text: sheet.auth ? sheet.auth.invitationMessage : ""
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font: Theme.bodyFont
            color: Theme.textSecondary
        }
        AccessPrimaryButton {
            objectName: "earlyAccessShortcut"
            visible: sheet.mode !== "request" && sheet.stateKind === "failed" && !!sheet.auth
                     && sheet.auth.invitationCode === "INVITATION_REQUIRED"
            Layout.fillWidth: true
            text: qsTr("Request access")
            onClicked: sheet.modeChosen("request")
        }
        TextLinkButton {
            objectName: "earlyAccessLink"
            visible: sheet.mode !== "request" && sheet.stateKind === "failed" && !!sheet.auth
                     && sheet.auth.invitationCode === "INVITATION_REQUIRED"
            text: qsTr("Learn more at ") + SignInAuthSupport.earlyAccessLabel
            font: Theme.captionFont
            color: Theme.textSecondary
            onClicked: SignInAuthSupport.openExternal(SignInAuthSupport.earlyAccessURL)
        }
        AccessPrimaryButton {
            objectName: "tryGoogleAgain"
            visible: sheet.mode !== "request" && sheet.stateKind === "failed" && sheet.offersGoogleRetry
            Layout.fillWidth: true
            text: qsTr("Try Google again")
            enabled: !sheet.auth || !sheet.auth.isLoading
            onClicked: sheet.startGoogleSignIn()
        }

        // The invitation code form: idle, and failed without a Google retry.
        ColumnLayout {
            objectName: "invitationForm"
            visible: sheet.mode !== "request"
                     && (sheet.stateKind === "idle" || (sheet.stateKind === "failed" && !sheet.offersGoogleRetry))
            Layout.fillWidth: true
            spacing: 12
            AccessTextField {
                id: invitationField
                objectName: "auth.invitation-code"
                Layout.fillWidth: true
                placeholderText: qsTr("Invitation code")
                onAccepted: sheet.submitInvitation()
            }
            AccessPrimaryButton {
                objectName: "auth.use-invitation"
                Layout.fillWidth: true
                text: qsTr("Use invitation")
                enabled: invitationField.text.trim().length >= 32
                onClicked: sheet.submitInvitation()
            }
        }

        // Request
        ColumnLayout {
            objectName: "requestContent"
            visible: sheet.mode === "request"
            Layout.fillWidth: true
            spacing: 14
            ReadableText {
                Layout.fillWidth: true
                text: qsTr("Pellora is opening in controlled batches. Leave your email and we’ll contact you when another Linux seat is available.")
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font: Theme.bodyFont
                color: Theme.textSecondary
            }
            AccessTextField {
                id: emailField
                objectName: "auth.access-email"
                Layout.fillWidth: true
                placeholderText: qsTr("Email")
                // Two distinct flags, so their sum is both: the QML compiler has no bitwise or, and
                // the script it would leave reads Qt's enums slowly the first time.
                inputMethodHints: Qt.ImhEmailCharactersOnly + Qt.ImhNoAutoUppercase
                onAccepted: sheet.submitAccessRequest()
            }
            AccessPrimaryButton {
                objectName: "auth.send-access-request"
                Layout.fillWidth: true
                text: sheet.isSubmitting ? qsTr("Requesting…") : qsTr("Request access")
                enabled: SignInAuthSupport.isValidAccessEmail(emailField.text) && !sheet.isSubmitting
                onClicked: sheet.submitAccessRequest()
            }
            ReadableText {
                objectName: "auth.access-request-message"
                visible: sheet.requestMessage.length > 0
                Layout.fillWidth: true
                text: sheet.requestMessage
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font: Theme.captionFont
                color: Theme.textSecondary
            }
        }

        // A sign-in waits in the browser, whichever screen started it.
        Column {
            objectName: "waitingSection"
            visible: !!sheet.auth && sheet.auth.isLoading
            Layout.fillWidth: true
            spacing: 8
            Row {
                spacing: 8
                BusyIndicator {
                    running: parent.visible
                    width: 14
                    height: 14
                    padding: 0
                    palette.dark: Theme.textSecondary
                }
                ReadableText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Waiting for sign-in…")
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: Theme.textSecondary
                }
            }
            TextLinkButton {
                objectName: "auth.access-sheet-cancel-sign-in"
                text: qsTr("Cancel")
                font: Theme.captionFont
                color: Theme.textMuted
                onClicked: sheet.cancelSignIn()
            }
        }
    }
}
