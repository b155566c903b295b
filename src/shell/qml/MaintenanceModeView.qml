import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The full-window screen shown while the service reports planned maintenance. It explains
// the upgrade, estimates the window from the server's retry-after value, checks on its own
// whether the service is back and offers "Check now". The check is `retry`, given by the
// root view (it may return a promise); when it ends maintenance the root view moves on.
Item {
    id: view

    // {code, title, message, retryAfterSeconds (null when absent)}
    property var notice: ({ code: "", title: "", message: "", retryAfterSeconds: null })
    property bool autoRetryEnabled: true
    property var retry: null
    // Whether the check `retry` starts is still under way (the catch-up's `running`).
    property bool checkRunning: false

    readonly property bool isRetrying: checks.isRunning || checkRunning
    property bool awaitsCheckEnd: false
    readonly property var retryAfterSeconds: notice ? notice.retryAfterSeconds : null
    readonly property string displayTitle: MaintenanceModePresentation.displayTitle(notice ? notice.title || "" : "")
    readonly property string displayMessage: MaintenanceModePresentation.displayMessage(notice ? notice.message || "" : "")
    readonly property string retryText: MaintenanceModePresentation.retryText(retryAfterSeconds)
    readonly property string autoRetryTaskId: MaintenanceModePresentation.autoRetryTaskId(retryAfterSeconds, autoRetryEnabled)
    readonly property int autoRetryDelaySeconds: MaintenanceModePresentation.autoRetryDelaySeconds(retryAfterSeconds)

    // One check by hand; nothing while a check (by hand or automatic) is running.
    function runRetry() { return !isRetrying && checks.run(retry) }

    AsyncActionRunner { id: checks }

    // The automatic check: sleep a full delay, check unless a check is running, repeat.
    // A new key (another retry-after value, or the switch) starts over with a fresh sleep.
    Timer {
        id: autoRetry
        objectName: "autoRetry"
        interval: view.autoRetryDelaySeconds * 1000
        repeat: false
        running: view.autoRetryEnabled
        onTriggered: view.autoRetryTurn()
    }
    function autoRetryTurn() {
        autoRetry.stop()
        if (runRetry() && isRetrying) {
            awaitsCheckEnd = true
            return
        }
        autoRetry.restart()
    }
    onIsRetryingChanged: {
        if (isRetrying || !awaitsCheckEnd)
            return
        awaitsCheckEnd = false
        if (autoRetryEnabled)
            autoRetry.restart()
    }
    onAutoRetryTaskIdChanged: {
        autoRetry.stop()
        if (autoRetryEnabled)
            autoRetry.restart()
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0.02, 0.02, 0.02, 1)
    }

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 80)
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        ColumnLayout {
            id: column
            width: Math.min(680, parent.width - 72)
            anchors.centerIn: parent
            spacing: 0

            MaintenancePortraitBadge {
                Layout.alignment: Qt.AlignHCenter
            }

            Text {
                objectName: "caption"
                Layout.topMargin: 34
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("Planned maintenance")
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.Bold
                font.capitalization: Font.AllUppercase
                font.letterSpacing: 1.4
                color: Qt.rgba(0.67, 0.65, 0.60, 1)
            }

            Text {
                objectName: "title"
                Layout.topMargin: 14
                Layout.fillWidth: true
                text: view.displayTitle
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                font.family: Theme.fontFamily
                font.pixelSize: 56
                font.weight: Font.Black
                lineHeight: 0.95
                color: "white"
            }

            Text {
                objectName: "message"
                Layout.topMargin: 24
                Layout.fillWidth: true
                text: view.displayMessage
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                font: Theme.bodyFont
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.round(Theme.bodyFont.pixelSize * 1.21) + 5
                color: Qt.rgba(0.85, 0.83, 0.79, 1)
            }

            Rectangle {
                objectName: "statusRow"
                Layout.topMargin: 30
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: column.width
                implicitWidth: statusRow.implicitWidth + 32
                implicitHeight: statusRow.implicitHeight + 26
                radius: 8
                color: Qt.rgba(1, 1, 1, 0.06)
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.15)

                RowLayout {
                    id: statusRow
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    anchors.topMargin: 13
                    anchors.bottomMargin: 13
                    spacing: 12

                    Item {
                        implicitWidth: 8
                        implicitHeight: 8
                        Layout.alignment: Qt.AlignVCenter
                        Rectangle {
                            anchors.centerIn: parent
                            width: 18
                            height: 18
                            radius: 9
                            color: Qt.rgba(0.60, 0.96, 0.78, 0.18)
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 4
                            color: Qt.rgba(0.60, 0.96, 0.78, 1)
                        }
                    }

                    Text {
                        objectName: "retryText"
                        Layout.fillWidth: true
                        Layout.maximumWidth: column.width - 32 - 20
                        text: view.retryText
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.weight: Font.Medium
                        color: Qt.rgba(0.78, 0.75, 0.70, 1)
                    }
                }
            }

            Button {
                id: checkButton
                objectName: "checkButton"
                Layout.topMargin: 18
                Layout.alignment: Qt.AlignHCenter
                enabled: !view.isRetrying
                leftPadding: 18
                rightPadding: 18
                topPadding: 11
                bottomPadding: 11
                Accessible.name: view.isRetrying ? qsTr("Checking") : qsTr("Check now")
                onClicked: view.runRetry()

                background: Rectangle {
                    radius: 8
                    color: "white"
                }
                contentItem: Row {
                    spacing: 8
                    BusyIndicator {
                        objectName: "checkingIndicator"
                        visible: view.isRetrying
                        running: visible
                        width: 16
                        height: 16
                        padding: 0
                        palette.dark: "black"
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        objectName: "checkLabel"
                        text: view.isRetrying ? qsTr("Checking") : qsTr("Check now")
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.Bold
                        color: "black"
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }

            Text {
                objectName: "signature"
                Layout.topMargin: 30
                Layout.alignment: Qt.AlignHCenter
                text: "zuv"
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.weight: Font.Bold
                color: Qt.rgba(0.95, 0.93, 0.89, 1)
            }
        }
    }
}
