import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora

// Developer builds pointed at a loopback backend only: the e-mail sign-in, because the
// browser sign-in cannot come back to a build that is not installed with its URL handler.
ColumnLayout {
    id: form

    signal signIn(string email, string password)

    spacing: 8

    Text {
        Layout.fillWidth: true
        text: qsTr("Developer build: sign in to the local backend with e-mail")
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font: Theme.captionFont
        color: Theme.textMuted
    }
    AccessTextField {
        id: email
        objectName: "auth.developer-email"
        Layout.fillWidth: true
        placeholderText: qsTr("Email")
        // Two distinct flags, so their sum is both: the QML compiler has no bitwise or, and
        // the script it would leave reads Qt's enums slowly the first time.
        inputMethodHints: Qt.ImhEmailCharactersOnly + Qt.ImhNoAutoUppercase
        onAccepted: password.forceActiveFocus()
    }
    AccessTextField {
        id: password
        objectName: "auth.developer-password"
        Layout.fillWidth: true
        placeholderText: qsTr("Password")
        echoMode: TextInput.Password
        onAccepted: form.signIn(email.text, password.text)
    }
    AccessPrimaryButton {
        objectName: "auth.developer-sign-in"
        Layout.fillWidth: true
        text: qsTr("Sign in with e-mail")
        onClicked: form.signIn(email.text, password.text)
    }
}
