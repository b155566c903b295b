import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import QtQuick.Shapes
import Pellora
import Pellora.Core

// The resume library: labelled resume PDFs to upload, replace, make the default and
// delete, the default one previewed, and the analysis of the default one once it is
// parsed. Every outcome reaches the user through the view model's two message lines.
Rectangle {
    id: pane

    required property ProfileViewModel viewModel

    property bool isDragOver: false
    property bool showInsights: false
    property string resumeLabel: "Resume"
    property string offeredResumeLabel: "Resume"
    // The label the file picker uploads under, once the user picks a file.
    property string pendingLabel: ""
    readonly property string missingLabelMessage: qsTr("Add a label first so Pellora knows which resume this is.")

    objectName: "resume.pane"
    color: Theme.bgBase

    // The field follows the library until the user types a label of their own.
    function refreshOfferedLabel() {
        const next = viewModel.offeredUploadLabel()
        if (resumeLabel === offeredResumeLabel)
            resumeLabel = next
        offeredResumeLabel = next
    }
    function openFilePicker(label) {
        const trimmed = (label === undefined ? resumeLabel : label).trim()
        if (viewModel.isResumeLoading)
            return
        if (trimmed.length === 0) {
            viewModel.errorMessage = missingLabelMessage
            return
        }
        pendingLabel = trimmed
        filePicker.open()
    }

    // Each showing, not only the first: the pane is kept while hidden, and a preview that
    // failed or went is asked for again when it shows. The model also hears when it goes,
    // so that a hidden list is not reloaded.
    function appear() {
        refreshOfferedLabel()
        viewModel.startAppear()
    }
    Component.onCompleted: if (visible) appear()
    Component.onDestruction: if (viewModel) viewModel.disappear()
    onVisibleChanged: {
        if (visible)
            appear()
        else
            viewModel.disappear()
    }
    Connections {
        target: pane.viewModel
        function onLabelsChanged() { pane.refreshOfferedLabel() }
    }

    FileDialog {
        id: filePicker
        objectName: "resume.file-picker"
        title: qsTr("Choose your resume PDF")
        fileMode: FileDialog.OpenFile
        nameFilters: [qsTr("PDF documents (*.pdf *.PDF)")]
        onAccepted: pane.viewModel.startUpload(selectedFile, pane.pendingLabel)
    }
    FileDialogAdapter {
        dialog: filePicker
        startFolder: FileDialogAdapter.Documents
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        FocusInView { target: scroller }

        Column {
            id: column
            x: Math.max(24, (scroller.width - width) / 2)
            y: 24
            width: Math.min(680, scroller.width - 48)
            spacing: 24

            Text {
                text: qsTr("Resume")
                textFormat: Text.PlainText
                font: Theme.titleFont
                color: Theme.textPrimary
            }
            Text {
                objectName: "resume.success"
                visible: text.length > 0
                width: parent.width
                text: pane.viewModel.successMessage
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.success
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "resume.error"
                visible: text.length > 0
                width: parent.width
                text: pane.viewModel.errorMessage
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.danger
                wrapMode: Text.Wrap
            }

            // The library block: loading, the failure box, the upload zone or the list.
            Item {
                readonly property bool empty: pane.viewModel.resumes.count === 0
                readonly property string state_: empty && pane.viewModel.isResumeLoading ? "loading"
                                               : !pane.viewModel.hasLoadedResumes ? "failure"
                                               : empty ? "upload" : "list"
                width: parent.width
                height: childrenRect.height

                Row {
                    objectName: "resume.loading"
                    visible: parent.state_ === "loading"
                    padding: 16
                    spacing: 8
                    BusyIndicator {
                        width: 20
                        height: 20
                        padding: 0
                        running: parent.visible
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Loading resume…")
                        textFormat: Text.PlainText
                        font: Theme.captionFont
                        color: Theme.textSecondary
                    }
                }

                Rectangle {
                    objectName: "resume.failure"
                    visible: parent.state_ === "failure"
                    width: parent.width
                    height: visible ? failureColumn.height + 32 : 0
                    radius: 8
                    color: Theme.bgElevated
                    Column {
                        id: failureColumn
                        x: 16
                        y: 16
                        width: parent.width - 32
                        spacing: 8
                        Text {
                            width: parent.width
                            text: pane.viewModel.resumeLoadError.length > 0 ? pane.viewModel.resumeLoadError
                                                                            : qsTr("Resume information is unavailable.")
                            textFormat: Text.PlainText
                            font: Theme.bodyFont
                            color: Theme.textSecondary
                            wrapMode: Text.Wrap
                        }
                        ResumeButton {
                            objectName: "resume.retry"
                            text: qsTr("Retry")
                            look: "prominent"
                            onClicked: pane.viewModel.startRetry()
                        }
                    }
                }

                // The upload zone: click to pick a PDF, or drop one on it.
                PlainButton {
                    id: uploadZone
                    objectName: "resume.upload-zone"
                    visible: parent.state_ === "upload"
                    width: parent.width
                    height: visible ? zoneColumn.height + 64 : 0
                    text: qsTr("Drop resume here or click to upload")
                    ring.anchors.margins: -2
                    ring.radius: 10
                    onClicked: pane.openFilePicker()

                    Shape {
                        anchors.fill: parent
                        ShapePath {
                            strokeWidth: 2
                            strokeColor: pane.isDragOver ? Theme.accent : Theme.borderDefault
                            strokeStyle: ShapePath.DashLine
                            dashPattern: [4, 2]
                            fillColor: pane.isDragOver ? Theme.withOpacity(Theme.accent, 0.05) : "transparent"
                            startX: 8; startY: 1
                            PathLine { x: uploadZone.width - 8; y: 1 }
                            PathArc { x: uploadZone.width - 1; y: 8; radiusX: 7; radiusY: 7 }
                            PathLine { x: uploadZone.width - 1; y: uploadZone.height - 8 }
                            PathArc { x: uploadZone.width - 8; y: uploadZone.height - 1; radiusX: 7; radiusY: 7 }
                            PathLine { x: 8; y: uploadZone.height - 1 }
                            PathArc { x: 1; y: uploadZone.height - 8; radiusX: 7; radiusY: 7 }
                            PathLine { x: 1; y: 8 }
                            PathArc { x: 8; y: 1; radiusX: 7; radiusY: 7 }
                        }
                    }
                    Column {
                        id: zoneColumn
                        anchors.centerIn: parent
                        width: parent.width - 64
                        spacing: 16
                        SymbolImage {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: "arrow.up.doc"
                            size: 32
                            color: pane.isDragOver ? Theme.accent : Theme.textMuted
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: qsTr("Drop resume here or click to upload")
                            textFormat: Text.PlainText
                            font: Theme.bodyFont
                            color: Theme.textSecondary
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: qsTr("PDF files supported")
                            textFormat: Text.PlainText
                            font: Theme.captionFont
                            color: Theme.textMuted
                        }
                    }
                    // Takes the first local file of a drop; text is not a resume.
                    DropArea {
                        anchors.fill: parent
                        keys: ["text/uri-list"]
                        onEntered: (drag) => { pane.isDragOver = true }
                        onExited: pane.isDragOver = false
                        onDropped: (drop) => {
                            pane.isDragOver = false
                            const label = pane.resumeLabel.trim()
                            const file = drop.urls.find(url => url.toString().startsWith("file:"))
                            if (pane.viewModel.isResumeLoading || file === undefined)
                                return
                            if (label.length === 0) {
                                pane.viewModel.errorMessage = pane.missingLabelMessage
                                return
                            }
                            drop.accept(Qt.CopyAction)
                            pane.viewModel.startUpload(file, label)
                        }
                    }
                }

                ListView {
                    objectName: "resume.list"
                    visible: parent.state_ === "list"
                    width: parent.width
                    height: visible ? contentHeight : 0
                    interactive: false
                    spacing: 8
                    model: pane.viewModel.resumes
                    delegate: ResumeRow {
                        width: ListView.view.width
                        busy: pane.viewModel.isResumeBusy
                        onReplaceRequested: (label) => pane.openFilePicker(label)
                        onSetDefaultRequested: (id) => pane.viewModel.startSetDefault(id)
                        onDeleteRequested: (id) => pane.viewModel.startDelete(id)
                        onAnalysisRequested: pane.showInsights = true
                    }
                }
            }

            TextField {
                id: labelField
                objectName: "resume.label"
                width: parent.width
                text: pane.resumeLabel
                onTextEdited: pane.resumeLabel = text
                placeholderText: qsTr("Resume label (e.g. Engineering)")
                enabled: !pane.viewModel.isResumeLoading
                font: Theme.bodyFont
                color: Theme.textPrimary
                placeholderTextColor: Theme.textMuted
                Accessible.name: qsTr("Resume label")
            }
            // How far the upload got, under the label it goes up with.
            ProgressBar {
                objectName: "resume.upload-progress"
                visible: pane.viewModel.uploadProgress >= 0
                width: parent.width
                from: 0
                to: 1
                value: Math.max(0, pane.viewModel.uploadProgress)
            }
            Text {
                width: parent.width
                text: qsTr("Use a different label to add a resume. Using an existing label replaces that resume across Pellora.")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textSecondary
                wrapMode: Text.Wrap
            }
            ResumeButton {
                objectName: "resume.upload"
                text: qsTr("Upload Resume")
                enabled: !pane.viewModel.isResumeLoading && pane.viewModel.hasLoadedResumes
                         && pane.resumeLabel.trim().length > 0
                onClicked: pane.openFilePicker()
            }
            Loader {
                objectName: "resume.preview"
                width: parent.width
                active: pane.viewModel.hasResumePdf
                visible: active
                sourceComponent: ResumePdfPreview {
                    width: parent ? parent.width : 0
                    pdfData: pane.viewModel.resumePdfData
                }
            }
        }
    }

    // The analysis, in a sheet over the pane; a new screen (and load) each time it opens.
    SheetDialog {
        id: insightsSheet
        objectName: "resume.insights-sheet"
        title: qsTr("Resume Analysis")
        visible: pane.showInsights
        onClosed: pane.showInsights = false
        width: Math.max(600, (parent ? parent.width : 800) * 0.7)
        height: Math.max(500, (parent ? parent.height : 600) * 0.85)
        padding: 0
        background: Rectangle { color: Theme.bgBase; radius: 10; border.color: Theme.borderSubtle }
        contentItem: Item {
            ResumeButton {
                id: doneButton
                objectName: "resume.insights-done"
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.margins: 12
                text: qsTr("Done")
                onClicked: pane.showInsights = false
            }
            Loader {
                anchors.top: doneButton.bottom
                anchors.topMargin: 8
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                active: pane.showInsights
                sourceComponent: ResumeInsightsView { viewModel: ResumeInsightsViewModel {} }
            }
        }
    }
}
