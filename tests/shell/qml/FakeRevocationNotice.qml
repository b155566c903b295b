import QtQuick

// The stored Apple-revocation notice, kept in memory.
QtObject {
    property string message: ""
    readonly property bool isPending: message.length > 0
    function acknowledge() { message = "" }
}
