import QtQuick
import Pellora
import Pellora.Core

// The list column's pane for both company sections: one company list whose mode follows the
// section. Loaded by address the first time a company section is shown (see ContentColumn).
CompanyListView {
    // The list column that shows this pane.
    required property ContentColumn listColumn

    viewModel: CompaniesViewModel {}
    sidebar: listColumn.sidebar
    // The mode follows the company sections only: leaving the favourites for a job folder
    // keeps it, so the list going off screen loads no list of all companies on its way out.
    Binding on mode {
        when: listColumn.section === "companyFavs" || listColumn.section === "companyAll"
        value: listColumn.section === "companyFavs" ? "favorites" : "all"
        restoreMode: Binding.RestoreNone
    }
    onScreen: listColumn.showsCompanyList
}
