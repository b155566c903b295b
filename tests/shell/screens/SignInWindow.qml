import QtQuick
import Pellora

// The sign-in window as a signed-out person first sees it.
Item {
    width: 1200
    height: 800

    SignInView {
        anchors.fill: parent
        authService: screenAuthService
        sceneActive: true
    }
}
