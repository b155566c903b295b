import QtQuick
import Pellora
import Pellora.Core

// The detail column's pane for the profile and resume sections: the profile form and the
// resume library over the one profile view model the column keeps. Loaded by address when
// shown (see DetailColumn).
ProfileAndResumeView {
    // The detail column that shows this pane.
    required property DetailColumn detailColumn

    viewModel: detailColumn.profile
}
