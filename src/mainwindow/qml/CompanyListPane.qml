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
    mode: listColumn.section === "companyFavs" ? "favorites" : "all"
    onScreen: listColumn.showsCompanyList
}
