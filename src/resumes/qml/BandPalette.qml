import QtQuick
import Pellora

// The theme colour of a band name of the resume analysis ("success", "warning", "danger",
// anything else the secondary text colour).
QtObject {
    function color(band) {
        switch (band) {
        case "success": return Theme.success
        case "warning": return Theme.warning
        case "danger": return Theme.danger
        }
        return Theme.textSecondary
    }
}
