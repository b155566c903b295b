import QtQuick
import QtTest
import Pellora
import Pellora.Core

Item {
    id: root
    width: 520
    height: 760

    Component {
        id: listComponent
        CompanyListView { anchors.fill: parent }
    }
    Component {
        id: detailComponent
        CompanyDetailView { anchors.fill: parent }
    }

    TestCase {
        name: "CompanyScreens"
        when: windowShown

        function company(id, name, jobs, favorite) {
            return { id: id, name: name, domain: name.toLowerCase().replace(/ /g, "") + ".com",
                     total_job_count: jobs, is_favorite: favorite === true,
                     function_counts: { product: 6, engineering: 3, design: 1 } }
        }
        function resolution(kind) {
            return { kind: kind, engine: "deterministic_sql", strategy: kind === "missing" ? "none" : "name" }
        }
        function makeList(mode, companies) {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/companies", 200, { success: true, companies: companies })
            testWorld.reply("GET", "/api/roleseek/companies/favorites", 200,
                            { success: true, companies: companies.filter(c => c.is_favorite) })
            const model = testWorld.makeCompaniesViewModel(mode)
            const view = createTemporaryObject(listComponent, root, { viewModel: model, mode: mode })
            verify(view)
            const expected = mode === "favorites" ? companies.filter(c => c.is_favorite).length : companies.length
            tryVerify(() => model.companiesVersion > 0 && !model.isLoading && !model.isRefreshing
                            && model.loadedCount === expected, 5000)
            return view
        }
        function type(view, text) {
            view.viewModel.searchText = text
            testWorld.advanceClock(0.05)
            testWorld.advanceClock(0.1)
        }
        function rowNames(view) {
            return view.viewModel.visibleRows.map(r => r.name)
        }

        function test_rowsWithStarsInJobOrder() {
            const view = makeList("all", [company(1, "Beta", 4), company(2, "Acme", 12, true)])
            compare(rowNames(view), ["Acme", "Beta"])
            compare(view.resultsState, "list")
            verify(findChild(view, "company-row-star-2"))
            compare(findChild(view, "company-row-star-2").Accessible.name, "Remove from favorites")
        }

        // Typed names reach the server once per pause; the banner sits above the server's rows.
        function test_searchShowsResolutionBanner() {
            const view = makeList("all", [company(1, "Stripe", 40), company(2, "Strava", 4)])
            testWorld.replyHeld("GET", "/api/roleseek/companies/search", 200,
                                { success: true, companies: [company(1, "Stripe", 40)], resolution: resolution("corrected") }, "search")
            type(view, "strpe")
            compare(view.resultsState, "resolving")
            tryVerify(() => testWorld.requestCount("GET", "/api/roleseek/companies/search") === 1, 5000)
            testWorld.release("search")
            tryCompare(view, "resultsState", "list")
            compare(rowNames(view), ["Stripe"])
            const banner = findChild(findChild(view, "companies.rows"), "companies.search.resolution")
            verify(banner && banner.visible)
            compare(banner.Accessible.name, "Corrected company, Corrected match")
        }

        function test_missingCompanyOffersRequestAndSimilarNames() {
            const view = makeList("all", [company(1, "Stripe", 40)])
            testWorld.reply("GET", "/api/roleseek/companies/search", 200,
                            { success: true, companies: [], similar_companies: [company(7, "Strapi", 2)],
                              resolution: resolution("missing"),
                              request: { available: true, company_name: "Strapless", endpoint: "/api/roleseek/companies/request" } })
            type(view, "strapless")
            tryCompare(view, "resultsState", "missing")
            verify(findChild(view, "companies.search.missing").visible)
            verify(findChild(view, "companies.search.similar.7"))
            testWorld.reply("POST", "/api/roleseek/companies/request", 200, { success: true })
            const requestButton = findChild(view, "companies.search.request")
            tryVerify(() => requestButton.enabledNow, 5000)
            waitForItemPolished(view)
            mouseClick(requestButton)
            tryVerify(() => view.requestSheet.opened)
            compare(view.requestSheet.form.companyName, "Strapless")
            verify(view.requestSheet.form.canSubmit)
            view.requestSheet.form.submit()
            tryVerify(() => view.submittedCompanyRequests["strapless"] === true, 5000)
            compare(testWorld.lastRequestBody("POST", "/api/roleseek/companies/request").company_name, "Strapless")
        }

        // A company asked for by id is selected once the list has settled, and the request
        // is cleared; a row click goes to the sidebar model as well.
        function test_pendingCompanyAndClicksReachTheSidebar() {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/companies", 200,
                            { success: true, companies: [company(1, "Beta", 4), company(2, "Acme", 12)] })
            const sidebar = testWorld.makeSidebarViewModel()
            const model = testWorld.makeCompaniesViewModel("all")
            const view = createTemporaryObject(listComponent, root, { viewModel: model, sidebar: sidebar, mode: "all" })
            sidebar.pendingCompanyId = 1
            tryVerify(() => sidebar.selectedCompany !== undefined && sidebar.selectedCompany.id === 1, 5000)
            compare(view.selectedCompanyId, 1)
            verify(sidebar.pendingCompanyId === undefined || sidebar.pendingCompanyId === null)
            view.select(2)
            compare(sidebar.selectedCompany.id, 2)
            compare(sidebar.selectedCompany.name, "Acme")
        }

        function test_favouritesEmptyStateSaysWhatThisAppDoes() {
            const view = makeList("favorites", [company(1, "Beta", 4)])
            compare(view.resultsState, "empty")
            const empty = findChild(view, "companies.empty")
            compare(empty.title, "No favorite companies yet")
            for (const line of empty.highlights)
                verify(line.indexOf("iOS") < 0 && line.indexOf("macOS") < 0, line)
        }

        function test_starRevertsWhenServerRefuses() {
            const view = makeList("all", [company(3, "Acme", 5)])
            testWorld.replyHeld("POST", "/api/roleseek/companies/3/favorite", 200, { success: false, is_favorite: true }, "star")
            waitForItemPolished(view)
            mouseClick(findChild(view, "company-row-star-3"))
            verify(view.viewModel.visibleRows[0].isFavorite)
            testWorld.release("star")
            tryVerify(() => !view.viewModel.favoriteBusy(3), 5000)
            verify(!view.viewModel.visibleRows[0].isFavorite)
        }

        function test_detailShowsChartJobsAndJobPath() {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/jobs", 200, {
                success: true, total: 2, hasMore: false,
                jobs: [{ id: 11, title: "Product Manager", company: "Acme", company_id: 3, location: "Berlin", job_function: "product" },
                       { id: 12, title: "Staff Engineer", company: "Acme", company_id: 3, location: "Remote", job_function: "engineering" }] })
            const model = testWorld.makeCompanyDetailViewModel(company(3, "Acme", 10))
            const view = createTemporaryObject(detailComponent, root, { viewModel: model })
            tryCompare(model, "isLoading", false)
            tryVerify(() => model.visibleJobs.length === 2, 5000)
            compare(findChild(view, "company.detail.name").text, "Acme")
            compare(findChild(view, "company.detail.matching").text, "2 matching")
            waitForItemPolished(view)

            // The chart opens from its header button, and a legend row highlights its
            // function until it is clicked again.
            const popup = findChild(view, "company.detail.chart-popup")
            verify(!popup.opened)
            mouseClick(findChild(view, "company.detail.chart-button"))
            tryVerify(() => popup.opened)
            const chart = popup.contentItem
            compare(chart.slices.length, 3)
            compare(chart.total, 10)
            tryCompare(chart, "animationProgress", 1)
            const firstRow = findChild(chart, "company.function-chart.row." + chart.slices[0].id)
            mouseClick(firstRow)
            compare(chart.selectedFunctionId, chart.slices[0].id)
            mouseClick(firstRow)
            compare(chart.selectedFunctionId, "")
            mouseClick(findChild(view, "company.detail.chart-button"))
            tryVerify(() => !popup.opened)

            const job = findChild(view, "company.detail.job.12")
            verify(job)
            mouseClick(job)
            compare(view.jobPath, [12])
            compare(findChild(view, "company.detail.job").jobId, 12)
            // The job failed to load here (the backend has no detail for it): the screen's own
            // way back shows.
            tryCompare(findChild(view, "company.detail.job").screen, "face", "error")
            mouseClick(findChild(view, "company.detail.back"))
            compare(view.jobPath.length, 0)
        }
    }
}
