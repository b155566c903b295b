import QtQuick
import Pellora
import Pellora.Core

// The job list's filter control room: a fresh room, seeded from the saved preferences and
// the browse filters, at each opening. The list's filter bar loads it by address.
FilterControlRoomView {
    id: room

    // The application store the room seeds from and commits to (null in a bare list).
    required property var appState

    model: FilterControlRoomModel { appState: room.appState }
}
