import QtQuick
import Pellora
import Pellora.Core

// The company list's filter control room: a fresh room over the list's browse filters at
// each opening. The list's filter bar loads it by address.
FilterControlRoomView {
    id: room

    // The browse filters of the company list's view model.
    required property var browseFilters

    model: FilterControlRoomModel { browseFilters: room.browseFilters }
}
