import QtQuick
import Pellora

// The access sheet over the sign-in window, on its invitation page.
Item {
    width: 1200
    height: 800

    SignInView {
        anchors.fill: parent
        sceneActive: true
        authService: screenAuthService
    }
}
