import QtQuick
import Pellora

// The keyboard-shortcuts card in the sidebar's popup. Loaded by address the first time the
// help is shown (see MainView).
ShortcutHelpView {}
