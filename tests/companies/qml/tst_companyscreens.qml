import QtQuick
import QtTest
import Pellora
import Pellora.Core
import "../../harness/LayoutChecks.js" as LayoutChecks
import "../../harness/KeyboardChecks.js" as KeyboardChecks
import "../../harness/TabWalk.js" as TabWalk

Item {
    id: root
    width: 520
    height: 760

    // As in the app's windows: Return presses the focused button.
    PressKeys { window: root.Window.window }

    Component {
        id: listComponent
        CompanyListView { anchors.fill: parent }
    }
    Component {
        id: detailComponent
        CompanyDetailView { anchors.fill: parent }
    }
    // The list column at the smallest main window.
    Component {
        id: rowComponent
        CompanyRowView { width: 320 }
    }
    Component {
        id: frameComponent
        Item { width: 340; height: 760 }
    }
    // The detail column of the smallest main window (900 wide: the sidebar's 240, the list's
    // 400 and the two dividers leave it 258).
    Component {
        id: smallestDetailComponent
        Item { width: 258; height: 600 }
    }

    TestCase {
        id: testCase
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
            const names = []
            for (let i = 0; i < view.viewModel.rows.count; ++i)
                names.push(view.viewModel.rows.get(i).name)
            return names
        }
        function manyCompanies(count) {
            const out = []
            for (let i = 1; i <= count; ++i)
                out.push(company(i, "Company " + String(i).padStart(4, "0"), 10000 - i))
            return out
        }
        // Scrolls the list until the row of `companyId` is built and returns it.
        function scrollToRow(view, companyId) {
            const list = findChild(view, "companies.rows")
            list.positionViewAtIndex(view.viewModel.rows.indexOfKey(companyId), ListView.Center)
            waitForItemPolished(list)
            return list
        }

        function test_rowsWithStarsInJobOrder() {
            const view = makeList("all", [company(1, "Beta", 4), company(2, "Acme", 12, true)])
            compare(rowNames(view), ["Acme", "Beta"])
            compare(view.resultsState, "list")
            // The rows are made when the list is next polished, after the model has loaded.
            tryVerify(() => findChild(view, "company-row-star-2") !== null)
            compare(findChild(view, "company-row-star-2").Accessible.name, "Remove Acme from favorites")
        }

        // As the list takes a removed row away it hands the row no company for the moment the
        // row lasts: the row goes on drawing the last one, with no error from its bindings.
        function test_aRowLeftWithoutItsCompanyDrawsTheLastOne() {
            const row = createTemporaryObject(rowComponent, root, {
                company: { id: 7, name: "Acme", totalJobCountText: "12", isFavorite: true, logoURL: "",
                           fallbackLogoURL: "", fundingBadgeText: "Seed" } })
            verify(row)
            row.company = undefined
            compare(findChild(row, "company-row-name").text, "Acme")
            compare(row.Accessible.name, "Acme, 12 Jobs")
        }

        // Typed names reach the server once per pause; the banner sits above the server's rows.
        function test_searchShowsResolutionBanner() {
            const view = makeList("all", [company(1, "Stripe", 40), company(2, "Strava", 4)])
            testWorld.replyHeld("GET", "/api/roleseek/companies/search", 200,
                                { success: true, companies: [company(1, "Stripe", 40)], resolution: resolution("corrected") }, "search")
            type(view, "strpe")
            compare(view.resultsState, "resolving")
            // With no row to show, the check of the results is the whole area, not the strip.
            verify(!findChild(view, "companies.search-check-strip").visible)
            tryVerify(() => testWorld.requestCount("GET", "/api/roleseek/companies/search") === 1, 5000)
            testWorld.release("search")
            tryCompare(view, "resultsState", "list")
            compare(rowNames(view), ["Stripe"])
            const banner = findChild(findChild(view, "companies.rows"), "companies.search.resolution")
            verify(banner && banner.visible)
            compare(banner.Accessible.name, "Corrected company, Corrected match")
        }

        // The missing company's Request button is reached by Tab and pressed by Space; its
        // sheet, closed by Escape, gives the keys back to it.
        function test_missingCompanyRequestFromTheKeyboard() {
            const view = makeList("all", [company(1, "Stripe", 40)])
            testWorld.reply("GET", "/api/roleseek/companies/search", 200,
                            { success: true, companies: [], similar_companies: [],
                              resolution: resolution("missing"),
                              request: { available: true, company_name: "Strapless", endpoint: "/api/roleseek/companies/request" } })
            type(view, "strapless")
            tryCompare(view, "resultsState", "missing")
            const requestButton = findChild(view, "companies.search.request")
            tryVerify(() => requestButton.enabledNow, 5000)
            verify(requestButton.activeFocusOnTab)
            requestButton.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            tryVerify(() => view.requestSheet.opened)
            compare(view.requestSheet.form.companyName, "Strapless")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !view.requestSheet.visible)
            tryVerify(() => requestButton.activeFocus)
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

        // A long name with no spaces keeps the missing card's title, its request button and the
        // similar names inside the column at its smallest.
        function test_aLongMissingNameStaysInsideTheCard() {
            const name = "<b>Zyxwv</b><a_href=\"https://evil.example/\">more</a><img_src=\"http://127.0.0.1/pixel.png\">"
            const similar = company(7, name + "Travel", 2)
            const frame = createTemporaryObject(frameComponent, root)
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/companies", 200, { success: true, companies: [company(1, "Stripe", 40)] })
            testWorld.reply("GET", "/api/roleseek/companies/search", 200,
                            { success: true, companies: [], similar_companies: [similar], resolution: resolution("missing"),
                              request: { available: true, company_name: name, endpoint: "/api/roleseek/companies/request" } })
            const model = testWorld.makeCompaniesViewModel("all")
            const view = createTemporaryObject(listComponent, frame, { viewModel: model, mode: "all" })
            tryVerify(() => model.loadedCount === 1 && !model.isLoading, 5000)
            type(view, "zyxwv")
            tryCompare(view, "resultsState", "missing")
            const card = findChild(view, "companies.search.missing")
            waitForItemPolished(view)
            const inside = (item, within) => {
                const box = item.mapToItem(within, 0, 0, item.width, item.height)
                return box.x >= -0.5 && box.x + box.width <= within.width + 0.5
            }
            const title = findChild(view, "companies.search.missing-title")
            verify(title.lineCount <= 3)
            verify(title.contentWidth <= title.width + 0.5, title.contentWidth + " in " + title.width)
            verify(inside(findChild(view, "companies.search.request"), card))
            // The similar rows come in their own list, laid out on a later pass.
            tryVerify(() => findChild(view, "companies.search.similar.7") !== null)
            const row = findChild(view, "companies.search.similar.7")
            const rowName = findChild(row, "name")
            tryVerify(() => rowName.truncated)
            verify(inside(rowName, row))
        }

        // A request closed while on its way, and the sheet opened again before the answer:
        // the first request's success still marks the name as requested.
        function test_aRequestAnsweredAfterTheSheetReopenedStillCounts() {
            const view = makeList("all", [company(1, "Stripe", 40)])
            testWorld.reply("GET", "/api/roleseek/companies/search", 200,
                            { success: true, companies: [], similar_companies: [], resolution: resolution("missing"),
                              request: { available: true, company_name: "Strapless", endpoint: "/api/roleseek/companies/request" } })
            type(view, "strapless")
            tryCompare(view, "resultsState", "missing")
            testWorld.replyHeld("POST", "/api/roleseek/companies/request", 200, { success: true }, "request")
            const requestButton = findChild(view, "companies.search.request")
            tryVerify(() => requestButton.enabledNow, 5000)
            waitForItemPolished(view)
            mouseClick(requestButton)
            tryVerify(() => view.requestSheet.opened)
            view.requestSheet.form.submit()
            tryVerify(() => testWorld.requestCount("POST", "/api/roleseek/companies/request") === 1)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !view.requestSheet.visible)
            mouseClick(requestButton)
            tryVerify(() => view.requestSheet.opened)
            testWorld.release("request")
            tryVerify(() => view.submittedCompanyRequests["strapless"] === true, 5000)
            tryVerify(() => !requestButton.enabledNow)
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

        // A click on a company hands the list the keys: Down and Up walk the companies one
        // at a time, reaching the sidebar as clicks do, stop at either end and bring a row
        // below the fold into view.
        function test_theArrowsWalkTheCompaniesAfterAClick() {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/companies", 200, { success: true, companies: manyCompanies(40) })
            const sidebar = testWorld.makeSidebarViewModel()
            const model = testWorld.makeCompaniesViewModel("all")
            const view = createTemporaryObject(listComponent, root, { viewModel: model, sidebar: sidebar, mode: "all" })
            sidebar.setSection("companyAll", true, true)
            tryVerify(() => sidebar.selectedCompany !== undefined && sidebar.selectedCompany.id === 1, 5000)
            const list = findChild(view, "companies.rows")
            waitForItemPolished(list)
            const second = list.itemAtIndex(1)
            mouseClick(second, 40, second.height / 2)
            compare(sidebar.selectedCompany.id, 2)
            verify(list.activeFocus, "the list holds the keys")
            keyClick(Qt.Key_Down)
            compare(view.selectedCompanyId, 3)
            compare(sidebar.selectedCompany.id, 3)
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Up)
            compare(sidebar.selectedCompany.id, 1, "Up stops at the first company")
            for (let i = 0; i < 45; ++i)
                keyClick(Qt.Key_Down)
            compare(sidebar.selectedCompany.id, 40, "Down stops at the last company")
            waitForItemPolished(list)
            const last = list.itemAtIndex(39)
            verify(last && last.visible, "the last row is made")
            const top = last.mapToItem(list, 0, 0).y
            verify(top >= 0 && top + last.height <= list.height, "the last row is in view: " + top)
        }

        // Another section drops the window's company; back in the companies, the list
        // selects afresh from its top (the first company, with no search typed), and a
        // click on the company chosen before reaches the sidebar again.
        function test_aCompanyDroppedByAnotherSectionIsChosenAfresh() {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/companies", 200, { success: true, companies: manyCompanies(300) })
            const sidebar = testWorld.makeSidebarViewModel()
            const model = testWorld.makeCompaniesViewModel("all")
            const view = createTemporaryObject(listComponent, root, { viewModel: model, sidebar: sidebar, mode: "all" })
            sidebar.setSection("companyAll", true, true)
            tryVerify(() => sidebar.selectedCompany !== undefined && sidebar.selectedCompany.id === 1, 5000)
            const list = scrollToRow(view, 250)
            view.select(250)
            compare(sidebar.selectedCompany.id, 250)
            verify(list.contentY > 5000, list.contentY)

            view.onScreen = false
            sidebar.setSection("profile", true, true)
            verify(sidebar.selectedCompany === undefined)
            sidebar.setSection("companyAll", true, true)
            view.onScreen = true
            tryVerify(() => sidebar.selectedCompany !== undefined && sidebar.selectedCompany.id === 1, 5000)
            compare(view.selectedCompanyId, 1)
            waitForItemPolished(list)
            compare(list.contentY, list.originY)
            view.select(250)
            compare(sidebar.selectedCompany.id, 250)
        }

        // Each row counts its jobs in the reader's grouping, followed by "Jobs" whatever the
        // count.
        function test_rowsCountTheirJobs() {
            const view = makeList("all", [company(1, "Acme", 1234), company(2, "Beta", 1)])
            tryVerify(() => findChild(view, "company-row-star-2") !== null)
            const list = findChild(view, "companies.rows")
            const jobs = index => findChild(findChild(list, "companies.row-" + index), "company-row-jobs").text
            compare(jobs(0), Number(1234).toLocaleString(Qt.locale(), "f", 0) + " Jobs")
            compare(jobs(1), "1 Jobs")
        }

        // The header: the search field's words and the button that asks for a company.
        function test_headerOffersASearchAndARequest() {
            const view = makeList("all", [company(1, "Acme", 5)])
            compare(findChild(view, "companies.search.header").searchPlaceholder, "Search companies...")
            const button = findChild(view, "companies.request.generic")
            verify(button && button.visible)
            compare(button.Accessible.name, "Request a company")
        }

        // While a list that has companies refreshes, a strip says which list.
        function test_refreshStripNamesTheList_data() {
            return [ { tag: "all", mode: "all", path: "/api/roleseek/companies", text: "Refreshing companies..." },
                     { tag: "favorites", mode: "favorites", path: "/api/roleseek/companies/favorites",
                       text: "Refreshing favorites..." } ]
        }
        function test_refreshStripNamesTheList(data) {
            const companies = [company(1, "Acme", 5, true)]
            const view = makeList(data.mode, companies)
            const strip = findChild(view, "companies.refresh-strip")
            verify(!strip.visible)
            testWorld.replyHeld("GET", data.path, 200, { success: true, companies: companies }, "refresh")
            view.viewModel.load()
            tryVerify(() => view.viewModel.isRefreshing && strip.visible, 5000)
            compare(findChild(strip, "text").text, data.text)
            testWorld.release("refresh")
            tryVerify(() => !view.viewModel.isRefreshing && !strip.visible, 5000)
        }

        // At the smallest window, with a filter on, the header's search field, filters and
        // request button sit apart inside the column; a row with a long name and a funding
        // badge cuts the name short and keeps its badge, count and star apart in the row.
        function test_headerAndRowFitTheSmallestColumn() {
            testWorld.resetAuthService()
            const longName = "Northwind Interplanetary Logistics and Holdings Group"
            const funded = company(1, longName, 12345)
            funded.funding_stage = "Series B"
            funded.valuation_millions = 1200
            testWorld.reply("GET", "/api/roleseek/companies", 200, { success: true, companies: [funded] })
            const frame = createTemporaryObject(frameComponent, root)
            const model = testWorld.makeCompaniesViewModel("all")
            const view = createTemporaryObject(listComponent, frame, { viewModel: model, mode: "all" })
            tryVerify(() => model.companiesVersion > 0 && !model.isLoading && !model.isRefreshing, 5000)
            testWorld.sidebarBrowseFilters().locationFilters = ["us", "canada"]
            const filters = findChild(view, "filters.open")
            tryVerify(() => findChild(filters, "badge").visible, 5000)
            // The Filters button widens for its badge in the frame's polish.
            waitForRendering(view)
            const header = [findChild(view, "companies.search.field"), filters,
                            findChild(view, "companies.request.generic")]
            verify(LayoutChecks.laidOutApart(header, view), LayoutChecks.describe(header, view))

            tryVerify(() => findChild(view, "company-row-star-1") !== null, 5000)
            const row = findChild(findChild(view, "companies.rows"), "companies.row-0")
            waitForItemPolished(row)
            const name = findChild(row, "company-row-name")
            verify(name.truncated)
            const parts = [name, findChild(row, "company-row-badge"), findChild(row, "company-row-jobs"),
                           findChild(row, "company-row-star-1")]
            verify(parts.every(part => part && part.visible))
            verify(LayoutChecks.laidOutApart(parts, row), LayoutChecks.describe(parts, row))
        }

        function test_favouritesEmptyStateSaysWhatThisAppDoes() {
            const view = makeList("favorites", [company(1, "Beta", 4)])
            compare(view.resultsState, "empty")
            const empty = findChild(view, "companies.empty")
            compare(empty.title, "No favorite companies yet")
            for (const line of empty.highlights)
                verify(line.indexOf("iOS") < 0 && line.indexOf("macOS") < 0, line)
        }

        // Tab reaches the search, the filters and the rows as one stop, each in view: the
        // selected row (the first while none is) has the keys and the ring; after it comes
        // the selected company's star alone. Down walks the companies and keeps them in view.
        function test_tabWalk() {
            const view = makeList("all", manyCompanies(30))
            const list = findChild(view, "companies.rows")
            waitForItemPolished(list)
            view.selectedCompanyId = undefined
            let stops = TabWalk.verifyWalk(this, view, null, { lists: [list] })
            verify(TabWalk.names(stops).indexOf("companies.row-0") >= 0, TabWalk.names(stops))
            verify(!TabWalk.names(stops).some(name => name.startsWith("company-row-star")), TabWalk.names(stops))
            list.forceActiveFocus(Qt.TabFocusReason)
            for (let i = 0; i < 20; ++i)
                keyClick(Qt.Key_Down)
            const selected = view.viewModel.rows.get(19)
            compare(view.selectedCompanyId, selected.id)
            stops = TabWalk.verifyWalk(this, view, list, { lists: [list] })
            const names = TabWalk.names(stops)
            // The walk starts on the row with the keys, so it comes round to the row last.
            const at = names.indexOf("companies.row-19")
            verify(at >= 0, names)
            compare(names[(at + 1) % names.length], "company-row-star-" + selected.id)
            compare(names.filter(name => name.startsWith("company-row-star")).length, 1)
        }

        // The selected row's star is reached by Tab, shows its ring and is pressed by Space.
        function test_aRowsStarWorksFromTheKeyboard() {
            const view = makeList("all", [company(3, "Acme", 5), company(4, "Beta", 2)])
            testWorld.reply("POST", "/api/roleseek/companies/4/favorite", 200, { success: true, is_favorite: true })
            tryVerify(() => findChild(view, "company-row-star-4"), 5000)
            view.select(4)
            const star = findChild(view, "company-row-star-4")
            const list = findChild(view, "companies.rows")
            const row = findChild(list, "companies.row-1")
            waitForItemPolished(row)
            const rest = KeyboardChecks.grabWindow(testCase, row)
            star.forceActiveFocus(Qt.MouseFocusReason)
            verify(!KeyboardChecks.differAround(KeyboardChecks.grabWindow(testCase, row), rest, row), "a click's focus draws no ring")
            star.focus = false
            // Right after the rows, which are one stop: the selected row.
            const stops = TabWalk.walk(testCase, view, findChild(view, "filters.open"), { limit: 2 })
            compare(stops[0].item, row)
            compare(stops[1].item, star)
            verify(stops[1].ring, "the ring shows")
            verify(star.activeFocus)
            keyClick(Qt.Key_Space)
            verify(view.viewModel.rows.get(1).isFavorite)
            tryVerify(() => testWorld.requestCount("POST", "/api/roleseek/companies/4/favorite") === 1, 5000)
            tryVerify(() => !view.viewModel.favoriteBusy(4), 5000)
        }

        // The keys and the selection are one: after a row's star has had the keys, Down
        // selects the next company and takes the keys to its row, so Space stars nothing
        // else; Tab then reaches that company's star, and Space stars that company alone.
        function test_theKeysFollowTheSelectionFromAStar() {
            const view = makeList("all", [company(3, "Acme", 5), company(4, "Beta", 2), company(5, "Gamma", 1)])
            testWorld.reply("POST", "/api/roleseek/companies/4/favorite", 200, { success: true, is_favorite: true })
            tryVerify(() => findChild(view, "company-row-star-5"), 5000)
            view.select(3)
            const list = findChild(view, "companies.rows")
            waitForItemPolished(list)
            findChild(view, "company-row-star-3").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Down)
            compare(view.selectedCompanyId, 4)
            const row = findChild(list, "companies.row-1")
            verify(row.activeFocus, "the keys are on the selected company's row")
            verify(!findChild(view, "company-row-star-3").activeFocus)
            keyClick(Qt.Key_Space)
            verify(!view.viewModel.rows.get(0).isFavorite, "the company left behind is not starred")
            verify(!view.viewModel.rows.get(1).isFavorite)
            compare(testWorld.requestCount("POST", "/api/roleseek/companies/3/favorite"), 0)
            keyClick(Qt.Key_Tab)
            verify(findChild(view, "company-row-star-4").activeFocus, "Tab reaches the selected company's star")
            keyClick(Qt.Key_Space)
            verify(view.viewModel.rows.get(1).isFavorite)
            verify(!view.viewModel.rows.get(0).isFavorite)
            tryVerify(() => testWorld.requestCount("POST", "/api/roleseek/companies/4/favorite") === 1, 5000)
            tryVerify(() => !view.viewModel.favoriteBusy(4), 5000)
        }

        function test_starRevertsWhenServerRefuses() {
            const view = makeList("all", [company(3, "Acme", 5)])
            testWorld.replyHeld("POST", "/api/roleseek/companies/3/favorite", 200, { success: false, is_favorite: true }, "star")
            waitForItemPolished(view)
            mouseClick(findChild(view, "company-row-star-3"))
            verify(view.viewModel.rows.get(0).isFavorite)
            testWorld.release("star")
            tryVerify(() => !view.viewModel.favoriteBusy(3), 5000)
            verify(!view.viewModel.rows.get(0).isFavorite)
        }

        function test_detailShowsChartJobsAndJobPath() {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/jobs", 200, {
                success: true, total: 2, hasMore: false,
                jobs: [{ id: 11, title: "Product Manager", company: "Acme", company_id: 3, location: "Berlin", job_function: "product" },
                       { id: 12, title: "Staff Engineer", company: "Acme", company_id: 3, location: "Remote", job_function: "engineering" }] })
            testWorld.reply("GET", "/api/roleseek/jobs/12", 404, { success: false, error: "Job not found" })
            const model = testWorld.makeCompanyDetailViewModel(company(3, "Acme", 10))
            const view = createTemporaryObject(detailComponent, root,
                                               { viewModel: model, jobScreen: testWorld.makeJobDetailScreen() })
            tryCompare(model, "isLoading", false)
            tryVerify(() => model.jobRows.count === 2, 5000)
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
            const fetched = testWorld.requestCount("GET", "/api/roleseek/jobs/12")
            mouseClick(job)
            compare(view.jobPath, [12])
            compare(findChild(view, "company.detail.job").jobId, 12)
            // The job failed to load here (the backend has no detail for it): the screen's own
            // way back shows.
            tryCompare(findChild(view, "company.detail.job").screen, "face", "error", 5000)
            compare(testWorld.requestCount("GET", "/api/roleseek/jobs/12"), fetched + 1)
            mouseClick(findChild(view, "company.detail.back"))
            compare(view.jobPath.length, 0)
        }
        // A long company name is cut short in the detail header; the chart and star buttons
        // stay inside the screen.
        // A name that fits is shown whole: a layout rounds a text's largest width down, so a
        // name a fraction of a pixel wide past a whole number was cut short by that fraction.
        function test_aNameThatFitsIsShownWhole_data() {
            return [ { tag: "Nimbus Cloud", name: "Nimbus Cloud", domain: "nimbuscloud.com" },
                     { tag: "Foundry AI", name: "Foundry AI", domain: "foundry.ai" },
                     { tag: "Harbor Telecom", name: "Harbor Telecom", domain: "harbortelecom.example" } ]
        }
        function test_aNameThatFitsIsShownWhole(data) {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/jobs", 200, { success: true, total: 0, hasMore: false, jobs: [] })
            const listing = company(3, data.name, 10)
            listing.domain = data.domain
            const model = testWorld.makeCompanyDetailViewModel(listing)
            const view = createTemporaryObject(detailComponent, root, { viewModel: model })
            tryCompare(model, "isLoading", false)
            waitForItemPolished(view)
            const name = findChild(view, "company.detail.name")
            compare(name.text, data.name)
            verify(!name.truncated, name.width + " for " + name.implicitWidth)
            const domain = findChild(view, "company.detail.domain")
            compare(domain.text, data.domain)
            verify(!domain.truncated, domain.width + " for " + domain.implicitWidth)
        }

        // The smallest window's detail column: the header's buttons go below the name, its
        // counts give way, and each row's facts wrap, so the star and every job's status and
        // match stay in the pane.
        function test_nothingRunsPastTheSmallestWindowsDetailColumn() {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/jobs", 200, {
                success: true, total: 1234, hasMore: false,
                jobs: [{ id: 12, title: "Senior Software Engineer, Payments", company: "Acme", company_id: 3, location: "San Francisco, CA",
                         job_function: "engineering", user_status: "applied_confirmed", match_score: 87 },
                       { id: 13, title: "Product Manager", company: "Acme", company_id: 3, location: "New York, NY",
                         job_function: "product", user_status: "not_interested", match_score: 64 }] })
            const frame = createTemporaryObject(smallestDetailComponent, root)
            const listing = company(3, "Acme", 1234)
            listing.funding_stage = "Public"
            listing.valuation_millions = 2000
            const model = testWorld.makeCompanyDetailViewModel(listing)
            const view = createTemporaryObject(detailComponent, frame, { viewModel: model })
            tryCompare(model, "isLoading", false)
            tryVerify(() => model.jobRows.count === 2, 5000)
            waitForItemPolished(view)
            wait(50)
            verify(findChild(view, "company.detail.funding").visible)
            compare(LayoutChecks.pastRightEdge(findChild(view, "company.detail.jobs"), view), [])
            verify(findChild(view, "company-detail-star").visible)
            const name = findChild(view, "company.detail.name")
            verify(!name.truncated, name.width + " for " + name.implicitWidth)
        }

        // The way back while a job opened from the company fails to load: the company's long
        // name is cut short on it, inside the smallest window's column.
        function test_theWayBackKeepsALongNameInThePane() {
            testWorld.resetAuthService()
            const name = "Lawrence Livermore National Laboratory and Associated Research Institutes"
            testWorld.reply("GET", "/api/roleseek/jobs", 200, { success: true, total: 1, hasMore: false,
                jobs: [{ id: 14, title: "Physicist", company: name, company_id: 3, location: "Livermore, CA", job_function: "data" }] })
            testWorld.reply("GET", "/api/roleseek/jobs/14", 404, { success: false, error: "Job not found" })
            const frame = createTemporaryObject(smallestDetailComponent, root)
            const model = testWorld.makeCompanyDetailViewModel(company(3, name, 1))
            const view = createTemporaryObject(detailComponent, frame, { viewModel: model, jobScreen: testWorld.makeJobDetailScreen() })
            tryVerify(() => model.jobRows.count === 1, 5000)
            // The row is made a little after the model has it (slowly under the sanitizers).
            let row = null
            tryVerify(() => (row = findChild(view, "company.detail.job.14")) !== null, 5000)
            waitForItemPolished(view)
            mouseClick(row)
            tryCompare(findChild(view, "company.detail.job").screen, "face", "error", 5000)
            const back = findChild(view, "company.detail.back")
            verify(back.visible)
            const box = back.mapToItem(view, 0, 0, back.width, back.height)
            verify(box.x + box.width <= view.width - 16 + 0.5, JSON.stringify(box))
            verify(back.contentItem.children[0].children[1].truncated)
            mouseClick(back)
            compare(view.jobPath.length, 0)
        }

        function test_longNameKeepsTheHeaderButtonsOnScreen() {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/jobs", 200, { success: true, total: 0, hasMore: false, jobs: [] })
            const name = "<b>Summit Education</b> <a href=\"https://evil.example/\">more</a> ".repeat(6)
            const model = testWorld.makeCompanyDetailViewModel(company(3, name, 10))
            const view = createTemporaryObject(detailComponent, root, { viewModel: model })
            tryCompare(model, "isLoading", false)
            waitForItemPolished(view)
            for (const id of ["company-detail-star", "company.detail.name"]) {
                const item = findChild(view, id)
                verify(item, id)
                const right = item.mapToItem(view, item.width, 0).x
                verify(right <= view.width - 12, id + " ends at " + right + " of " + view.width)
            }
        }

            // A star toggled far down the list changes that row alone: the list keeps its place
        // and the row its delegate.
        function test_starFarDownKeepsThePlace() {
            const view = makeList("all", manyCompanies(300))
            testWorld.replyHeld("POST", "/api/roleseek/companies/250/favorite", 200, { success: true, is_favorite: true }, "star")
            const list = scrollToRow(view, 250)
            const before = list.contentY
            verify(before > 5000, before)
            const star = findChild(list, "company-row-star-250")
            verify(star)
            mouseClick(star)
            verify(view.viewModel.rows.get(249).isFavorite)
            compare(list.contentY, before)
            verify(findChild(list, "company-row-star-250") === star)
            testWorld.release("star")
            tryVerify(() => !view.viewModel.favoriteBusy(250), 5000)
            compare(list.contentY, before)
        }

        // While the star is being written the row shows it busy and says "Updating".
        function test_rowShowsItsStarBusyDuringTheWrite() {
            const view = makeList("all", [company(3, "Acme", 5), company(4, "Beta", 2)])
            testWorld.replyHeld("POST", "/api/roleseek/companies/3/favorite", 200, { success: true, is_favorite: true }, "star")
            const list = findChild(view, "companies.rows")
            // On a slow (sanitized) build the rows may still be coming when the list is loaded.
            tryVerify(() => findChild(view, "company-row-star-3"), 5000)
            waitForItemPolished(view)
            mouseClick(findChild(view, "company-row-star-3"))
            const row = findChild(list, "companies.row-0")
            verify(row.favoriteUpdating)
            compare(findChild(view, "company-row-star-3").Accessible.description, "Updating")
            verify(!findChild(list, "companies.row-1").favoriteUpdating)
            testWorld.release("star")
            tryVerify(() => !row.favoriteUpdating, 5000)
            compare(findChild(view, "company-row-star-3").Accessible.description, "")
            verify(row.company.isFavorite)
        }

        // Typing narrows the rows and clearing widens them again, row by row: the rows the
        // user was looking at keep their place.
        function test_searchAndClearKeepTheModelsRows() {
            const view = makeList("all", manyCompanies(300))
            const list = scrollToRow(view, 120)
            const before = list.contentY
            const rows = view.viewModel.rows
            let resets = 0
            const onReset = () => ++resets
            rows.modelReset.connect(onReset)
            type(view, "7")
            verify(rows.count < 300 && rows.count > 0)
            type(view, "")
            rows.modelReset.disconnect(onReset)
            compare(rows.count, 300)
            compare(resets, 0)
            compare(rows.get(119).id, 120)
        }

        // The rows on screen, each with the model row it stands for.
        function shownRows(list) {
            const shown = []
            const children = list.contentItem.children
            for (let i = 0; i < children.length; ++i) {
                const item = children[i]
                if (item.visible && item.objectName.startsWith("companies.row-"))
                    shown.push(item)
            }
            return shown
        }
        // Every row on screen shows its own company: name, jobs, star, logo addresses
        // and initial, and the star's busy state; never what the row showed before.
        function verifyRowsShowTheirCompanies(view, list) {
            waitForItemPolished(list)
            const rows = view.viewModel.rows
            const shown = shownRows(list)
            verify(shown.length > 0)
            for (const item of shown) {
                const index = Number(item.objectName.substring("companies.row-".length))
                const expected = rows.get(index)
                const what = "row " + index + " (" + expected.name + ")"
                compare(item.company.id, expected.id, what)
                compare(findChild(item, "company-row-name").text, expected.name, what)
                compare(findChild(item, "company-row-jobs").text, expected.totalJobCountText + " Jobs", what)
                const star = findChild(item, "company-row-star-" + expected.id)
                verify(star, what)
                compare(star.Accessible.name, (expected.isFavorite ? "Remove " + expected.name + " from favorites"
                                                                       : "Add " + expected.name + " to favorites"), what)
                compare(star.Accessible.description, expected.favoriteUpdating ? "Updating" : "", what)
                if (!expected.favoriteUpdating)
                    compare(star.opacity, 1, what)
                const logo = findChild(item, "company-row-logo")
                compare(String(logo.url), String(expected.logoURL), what)
                compare(String(logo.fallbackURL), String(expected.fallbackLogoURL), what)
                compare(findChild(logo, "placeholder").text, expected.name.charAt(0), what)
            }
        }
        function variedCompanies(count) {
            const out = []
            for (let i = 1; i <= count; ++i)
                out.push(company(i, String.fromCharCode(65 + i % 26) + "corp " + i, 1000 - i, i % 3 === 0))
            return out
        }

        // Typing, clearing and scrolling recycle and rewrite rows; each row on screen then
        // shows its new company, and a row that pulsed for a write gives no other company
        // its busy star.
        function test_recycledRowsShowTheirOwnCompany() {
            const view = makeList("all", variedCompanies(300))
            testWorld.replyHeld("POST", "/api/roleseek/companies/250/favorite", 200, { success: true, is_favorite: true }, "star")
            const list = scrollToRow(view, 250)
            mouseClick(findChild(list, "company-row-star-250"))
            verify(view.viewModel.favoriteBusy(250))
            verifyRowsShowTheirCompanies(view, list)

            type(view, "7")
            verify(view.viewModel.rows.count < 300)
            verifyRowsShowTheirCompanies(view, list)
            type(view, "")
            verifyRowsShowTheirCompanies(view, list)
            scrollToRow(view, 20)
            verifyRowsShowTheirCompanies(view, list)
            scrollToRow(view, 250)
            verifyRowsShowTheirCompanies(view, list)
            testWorld.release("star")
            tryVerify(() => !view.viewModel.favoriteBusy(250), 5000)
            verifyRowsShowTheirCompanies(view, list)
        }

        // A company asked for by id behind a typed search is the only one selected: the
        // search clears without the first row being picked on the way.
        function test_companyByIdBehindASearchSelectsOnlyIt() {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/companies", 200,
                            { success: true, companies: [company(2, "Big", 50), company(1, "Acme", 4), company(9, "Zeta", 1)] })
            const sidebar = testWorld.makeSidebarViewModel()
            const model = testWorld.makeCompaniesViewModel("all")
            const view = createTemporaryObject(listComponent, root, { viewModel: model, sidebar: sidebar, mode: "all" })
            tryVerify(() => sidebar.selectedCompany !== undefined && sidebar.selectedCompany.id === 2, 5000)
            type(view, "z")
            compare(rowNames(view), ["Zeta"])
            const picked = []
            const onPick = () => picked.push(sidebar.selectedCompany === undefined ? null : sidebar.selectedCompany.id)
            sidebar.selectedCompanyChanged.connect(onPick)
            sidebar.pendingCompanyId = 1
            sidebar.selectedCompanyChanged.disconnect(onPick)
            compare(picked, [1])
            compare(view.selectedCompanyId, 1)
            compare(model.searchText, "")
        }

        // Hidden, the list acts on nothing: a filter or mode change neither loads nor picks a
        // company; shown again, it catches up.
        // Filters saved with no browse field changed (only the US states, say) reload the list
        // shown, after the refresh pause.
        function test_savedFiltersAloneReloadTheList() {
            const view = makeList("all", [company(2, "Big", 50), company(1, "Acme", 4)])
            verify(testWorld.settle())
            const loads = testWorld.requestCount("GET", "/api/roleseek/companies")
            testWorld.sidebarBrowseFilters().commitFilterChange(true)
            tryVerify(() => {
                testWorld.advanceClock(0.3)
                return testWorld.requestCount("GET", "/api/roleseek/companies") === loads + 1
            }, 5000)
            verify(testWorld.settle())
            testWorld.advanceClock(1)
            verify(testWorld.settle())
            compare(testWorld.requestCount("GET", "/api/roleseek/companies"), loads + 1)
        }

        function test_hiddenListActsOnNothing() {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/companies", 200,
                            { success: true, companies: [company(2, "Big", 50), company(1, "Acme", 4)] })
            testWorld.reply("GET", "/api/roleseek/companies/favorites", 200, { success: true, companies: [company(3, "Fav", 9, true)] })
            const sidebar = testWorld.makeSidebarViewModel()
            const model = testWorld.makeCompaniesViewModel("all")
            const view = createTemporaryObject(listComponent, root, { viewModel: model, sidebar: sidebar, mode: "all" })
            tryVerify(() => sidebar.selectedCompany !== undefined && sidebar.selectedCompany.id === 2, 5000)
            verify(testWorld.settle())
            const loads = testWorld.requestCount("GET", "/api/roleseek/companies")
            view.onScreen = false
            let picks = 0
            const onPick = () => ++picks
            sidebar.selectedCompanyChanged.connect(onPick)

            const filters = testWorld.sidebarBrowseFilters()
            filters.selectModality("internship")
            filters.commitFilterChange(false)
            view.mode = "favorites"
            view.mode = "all"
            testWorld.advanceClock(1)
            testWorld.advanceClock(1)
            verify(testWorld.settle())
            compare(testWorld.requestCount("GET", "/api/roleseek/companies"), loads)
            compare(testWorld.requestCount("GET", "/api/roleseek/companies/favorites"), 0)
            compare(picks, 0)
            sidebar.selectedCompanyChanged.disconnect(onPick)

            view.onScreen = true
            // The catch-up runs once the section change has settled; its reload after the
            // refresh pause on the world's clock.
            tryVerify(() => {
                testWorld.advanceClock(0.3)
                return testWorld.requestCount("GET", "/api/roleseek/companies") === loads + 1
            }, 5000)
            tryVerify(() => sidebar.selectedCompany !== undefined && sidebar.selectedCompany.id === 2, 5000)
        }

        // Each page of a company's jobs is appended below the rows already shown: the list
        // stays where the user scrolled it.
        function test_nextPageKeepsThePlace() {
            testWorld.resetAuthService()
            const page = offset => {
                const jobs = []
                for (let i = 0; i < 50; ++i)
                    jobs.push({ id: 1000 + offset + i, title: "Role " + (offset + i), company: "Acme", company_id: 3,
                                location: "Berlin", job_function: "product" })
                return { success: true, total: 200, hasMore: true, jobs: jobs }
            }
            testWorld.reply("GET", "/api/roleseek/jobs", 200, page(0))
            const model = testWorld.makeCompanyDetailViewModel(company(3, "Acme", 200))
            const view = createTemporaryObject(detailComponent, root, { viewModel: model })
            tryVerify(() => model.jobRows.count === 50 && !model.isLoading, 5000)
            verify(testWorld.settle())
            const list = findChild(view, "company.detail.jobs")
            verify(list)
            testWorld.replyHeld("GET", "/api/roleseek/jobs", 200, page(50), "page2")
            list.positionViewAtEnd()
            waitForItemPolished(list)
            tryVerify(() => model.isLoadingMore, 5000)
            const before = list.contentY
            verify(before > 1000, before)
            testWorld.release("page2")
            tryVerify(() => model.jobRows.count === 100, 5000)
            waitForItemPolished(list)
            compare(list.contentY, before)
            compare(model.jobRows.get(50).id, 1050)
        }

        // The search narrows the loaded jobs as it is typed and clearing it brings them all
        // back at once, while the server's answer to it is still on its way; the reload still
        // follows the pause. With nothing matching, the empty state's Clear Search shows the
        // jobs again rather than "No jobs found".
        function test_theSearchNarrowsAndWidensTheLoadedJobsAtOnce_data() {
            return [ { tag: "a match", query: "eng", shown: [22] },
                     { tag: "no match", query: "zzz", shown: [] } ]
        }
        function test_theSearchNarrowsAndWidensTheLoadedJobsAtOnce(data) {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/jobs", 200, {
                success: true, total: 2, hasMore: false,
                jobs: [{ id: 21, title: "Product Designer", company: "Acme", company_id: 3, location: "Berlin", job_function: "design" },
                       { id: 22, title: "Staff Engineer", company: "Acme", company_id: 3, location: "Remote", job_function: "engineering" }] })
            const model = testWorld.makeCompanyDetailViewModel(company(3, "Acme", 2))
            const view = createTemporaryObject(detailComponent, root, { viewModel: model })
            tryVerify(() => model.jobRows.count === 2 && !model.isLoading, 5000)
            verify(testWorld.settle())
            const jobIds = () => {
                const ids = []
                for (let i = 0; i < model.jobRows.count; ++i)
                    ids.push(model.jobRows.get(i).id)
                return ids
            }
            const loads = testWorld.requestCount("GET", "/api/roleseek/jobs")
            testWorld.replyHeld("GET", "/api/roleseek/jobs", 200, { success: true, total: 0, hasMore: false, jobs: [] }, "reload")
            const empty = findChild(view, "company.detail.empty")
            waitForItemPolished(view)

            const field = findChild(view, "company.detail.search")
            field.forceActiveFocus()
            for (const character of data.query)
                keyClick(character)
            compare(model.searchText, data.query)
            compare(jobIds(), data.shown)
            compare(empty.visible, data.shown.length === 0)
            if (data.shown.length === 0) {
                compare(empty.title, "No matching jobs")
                const clear = findChild(empty, "primaryButton")
                compare(clear.text, "Clear Search")
                waitForItemPolished(empty.parent)
                mouseClick(clear)
            } else {
                testWorld.advanceClock(0.22)
                tryVerify(() => testWorld.requestCount("GET", "/api/roleseek/jobs") === loads + 1, 5000)
                compare(testWorld.lastRequestQuery("GET", "/api/roleseek/jobs").search, data.query)
                compare(jobIds(), data.shown)
                const clear = findChild(view, "company.detail.search-clear")
                waitForItemPolished(clear.parent)
                mouseClick(clear)
            }
            compare(model.searchText, "")
            compare(jobIds(), [21, 22])
            verify(!empty.visible)
            testWorld.release("reload")
            testWorld.advanceClock(0.22)
            verify(testWorld.settle())
        }

        // Typed letter by letter with frames between them, the search keeps the keyboard
        // while the loaded jobs narrow under it.
        function test_theSearchFieldKeepsTheKeysWhileTheJobsNarrow() {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/jobs", 200, {
                success: true, total: 2, hasMore: false,
                jobs: [{ id: 21, title: "Product Designer", company: "Acme", company_id: 3, location: "Berlin", job_function: "design" },
                       { id: 22, title: "Staff Engineer", company: "Acme", company_id: 3, location: "Remote", job_function: "engineering" }] })
            const model = testWorld.makeCompanyDetailViewModel(company(3, "Acme", 2))
            const view = createTemporaryObject(detailComponent, root, { viewModel: model })
            tryVerify(() => model.jobRows.count === 2 && !model.isLoading, 5000)
            verify(testWorld.settle())
            testWorld.replyHeld("GET", "/api/roleseek/jobs", 200, { success: true, total: 0, hasMore: false, jobs: [] }, "reload")
            waitForItemPolished(view)
            const field = findChild(view, "company.detail.search")
            mouseClick(field)
            verify(field.activeFocus)
            for (const character of "eng") {
                keyClick(character)
                waitForRendering(view)
            }
            compare(field.text, "eng")
            verify(field.activeFocus)
            testWorld.release("reload")
            verify(testWorld.settle())
        }

        // A company opened while its star is being written from the list starts from the
        // confirmed star: a refused write leaves the detail unstarred, and an accepted one
        // reaches it as any confirmed change does.
        function test_aCompanyOpenedDuringItsStarWriteShowsTheConfirmedStar_data() {
            return [ { tag: "refused", status: 500, body: { success: false, error: "Server error" }, starred: false },
                     { tag: "accepted", status: 200, body: { success: true, is_favorite: true }, starred: true } ]
        }
        function test_aCompanyOpenedDuringItsStarWriteShowsTheConfirmedStar(data) {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/companies", 200,
                            { success: true, companies: [company(1, "Acme", 4), company(2, "Beta", 12)] })
            testWorld.reply("GET", "/api/roleseek/jobs", 200, { success: true, total: 0, hasMore: false, jobs: [] })
            testWorld.replyHeld("POST", "/api/roleseek/companies/1/favorite", data.status, data.body, "star")
            const sidebar = testWorld.makeSidebarViewModel()
            const model = testWorld.makeCompaniesViewModel("all")
            // Made before the write: making a model signs the client in afresh, which would
            // leave the write's answer unheard.
            const detailModel = testWorld.makeCompanyDetailViewModel(company(2, "Beta", 12))
            const view = createTemporaryObject(listComponent, root, { viewModel: model, sidebar: sidebar, mode: "all" })
            tryVerify(() => model.companiesVersion > 0 && !model.isLoading && model.loadedCount === 2, 5000)
            const list = findChild(view, "companies.rows")
            tryVerify(() => findChild(list, "company-row-star-1") !== null, 5000)
            waitForItemPolished(view)

            mouseClick(findChild(list, "company-row-star-1"))
            tryVerify(() => testWorld.requestCount("POST", "/api/roleseek/companies/1/favorite") === 1, 5000)
            verify(model.favoriteBusy(1))
            const row = findChild(list, "companies.row-" + model.rows.indexOfKey(1))
            mouseClick(row, 20, row.height / 2)
            compare(sidebar.selectedCompany.id, 1)
            verify(detailModel.showSelectedCompanyOf(sidebar))
            compare(detailModel.company.id, 1)
            const detail = createTemporaryObject(detailComponent, root, { viewModel: detailModel })
            const star = findChild(detail, "company-detail-star")
            compare(star.Accessible.name, "Add to favorites")

            testWorld.release("star")
            tryVerify(() => !model.favoriteBusy(1), 5000)
            compare(model.rows.get(model.rows.indexOfKey(1)).isFavorite, data.starred)
            compare(detailModel.favorite.isFavorite, data.starred)
            compare(star.Accessible.name, data.starred ? "Remove from favorites" : "Add to favorites")
            verify(testWorld.settle())
        }

        // Rows under `within` named `prefix` + key: the keys `shown`, in order, each laid out
        // apart from the others across `width`.
        function verifyRowsLaidOut(within, prefix, shown, width) {
            tryVerify(() => String(LayoutChecks.rowKeys(within, prefix)) === String(shown), 5000,
                      "shown: " + LayoutChecks.rowKeys(within, prefix) + ", expected: " + shown)
            const rows = LayoutChecks.namedRows(within, prefix)
            tryVerify(() => LayoutChecks.laidOutApart(rows, within)
                            && rows.every(row => Math.abs(row.width - width()) < 1), 5000,
                      LayoutChecks.describe(rows, within) + " across " + width())
        }

        // Other similar names answered while the list is hidden take the place of the first
        // ones: shown again at another width, the card lists the new names alone, laid out.
        function test_similarNamesChangedWhileHiddenAreLaidOutWhenShown() {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/companies", 200, { success: true, companies: [company(1, "Stripe", 40)] })
            const frame = createTemporaryObject(frameComponent, root)
            const model = testWorld.makeCompaniesViewModel("all")
            const view = createTemporaryObject(listComponent, frame, { viewModel: model, mode: "all" })
            tryVerify(() => model.companiesVersion > 0 && !model.isLoading && !model.isRefreshing, 5000)
            const missing = similar => ({ success: true, companies: [], similar_companies: similar,
                                          resolution: resolution("missing"),
                                          request: { available: true, company_name: "Strapless",
                                                     endpoint: "/api/roleseek/companies/request" } })
            testWorld.reply("GET", "/api/roleseek/companies/search", 200,
                            missing([company(7, "Strapi", 2), company(8, "Strava", 4), company(9, "Straight", 1)]))
            type(view, "strapless")
            tryCompare(view, "resultsState", "missing")
            const card = findChild(view, "companies.search.similar")
            verifyRowsLaidOut(card, "companies.search.similar.", ["7", "8", "9"], () => card.width - 24)

            view.visible = false
            testWorld.reply("GET", "/api/roleseek/companies/search", 200,
                            missing([company(9, "Straight", 1), company(10, "Strata", 3)]))
            type(view, "strapless labs")
            tryVerify(() => testWorld.requestCount("GET", "/api/roleseek/companies/search") === 2, 5000)
            tryVerify(() => testWorld.settle() && view.resultsState === "missing", 5000)
            frame.width = 500
            view.visible = true
            verifyRowsLaidOut(card, "companies.search.similar.", ["9", "10"], () => card.width - 24)
        }

        // The company's counts refreshed while the chart is closed change its functions:
        // opened again, the legend lists the new functions alone, laid out.
        function test_chartRowsChangedWhileClosedAreLaidOutWhenOpened() {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/jobs", 200, { success: true, total: 0, hasMore: false, jobs: [] })
            const model = testWorld.makeCompanyDetailViewModel(company(3, "Acme", 10))
            const view = createTemporaryObject(detailComponent, root, { viewModel: model })
            tryCompare(model, "isLoading", false)
            waitForItemPolished(view)
            const popup = findChild(view, "company.detail.chart-popup")
            const button = findChild(view, "company.detail.chart-button")
            mouseClick(button)
            tryVerify(() => popup.opened)
            const chart = popup.contentItem
            const legend = () => chart.slices.map(slice => slice.id)
            verifyRowsLaidOut(chart, "company.function-chart.row.", legend(), () => chart.width - 32)
            mouseClick(button)
            tryVerify(() => !popup.visible)

            const refreshed = company(3, "Acme", 12)
            refreshed.function_counts = { design: 5, sales: 4, marketing: 2, operations: 1 }
            model.company = refreshed
            compare(chart.slices.length, 4)
            mouseClick(button)
            tryVerify(() => popup.opened)
            verifyRowsLaidOut(chart, "company.function-chart.row.", legend(), () => chart.width - 32)
        }

        // The header's chart and star are reached by Tab and pressed by Space: the chart opens
        // and Escape closes it with the keys back on its button; the star sends the star.
        // The company's jobs are one Tab stop after the header's controls, ringed at the row
        // the keys are on; Up and Down move it, the row it reaches scrolls into view, and
        // Return opens that job.
        function test_theJobRowsAreOneTabStopMovedByTheArrows() {
            testWorld.resetAuthService()
            const rows = []
            for (let i = 1; i <= 30; ++i)
                rows.push({ id: 100 + i, title: "Role " + i, company: "Acme", company_id: 3, location: "Berlin", job_function: "product" })
            testWorld.reply("GET", "/api/roleseek/jobs", 200, { success: true, total: rows.length, hasMore: false, jobs: rows })
            const model = testWorld.makeCompanyDetailViewModel(company(3, "Acme", 30))
            const view = createTemporaryObject(detailComponent, root,
                                               { viewModel: model, jobScreen: testWorld.makeJobDetailScreen() })
            tryVerify(() => !model.isLoading && model.jobRows.count === rows.length, 5000)
            const jobs = findChild(view, "company.detail.jobs")
            waitForItemPolished(jobs)
            const isRow = name => name.startsWith("company.detail.job.")

            let stops = TabWalk.verifyWalk(this, view, null)
            let names = TabWalk.names(stops)
            compare(names.filter(isRow), ["company.detail.job.101"], names)
            compare(names.indexOf("company.detail.job.101"), names.length - 1, "the rows come after the header's controls: " + names)
            const lastHeaderStop = stops[stops.length - 2].item

            const first = findChild(jobs, "company.detail.job.101")
            first.forceActiveFocus(Qt.TabFocusReason)
            for (let i = 0; i < 19; ++i)
                keyClick(Qt.Key_Down)
            waitForItemPolished(jobs)
            const twentieth = findChild(jobs, "company.detail.job.120")
            verify(twentieth && twentieth.activeFocus, "Down moves the keys row by row")
            verify(TabWalk.inView(twentieth), "the row the arrows reach is in view")

            // Back in the header, the list scrolls up and lets the far row go; Tab still
            // comes back to it, built again and in view.
            keyClick(Qt.Key_Backtab)
            verify(lastHeaderStop.activeFocus, "Shift+Tab goes back to the header's last control")
            tryVerify(() => TabWalk.inView(lastHeaderStop))
            keyClick(Qt.Key_Tab)
            const again = findChild(jobs, "company.detail.job.120")
            verify(again && again.activeFocus, "Tab comes back to the row the keys left")
            tryVerify(() => TabWalk.inView(again))
            keyClick(Qt.Key_Up)
            verify(findChild(jobs, "company.detail.job.119").activeFocus)
            keyClick(Qt.Key_Tab)
            verify(!TabWalk.isInside(TabWalk.activeFocusItem(view), jobs.contentItem)
                   || !isRow(TabWalk.activeFocusItem(view).objectName), "the rows are one stop")
            keyClick(Qt.Key_Backtab)
            verify(findChild(jobs, "company.detail.job.119").activeFocus)
            keyClick(Qt.Key_Return)
            compare(view.jobPath, [119])
        }

        // The open chart over the company's jobs. Returns the view, the popup and the rows.
        function openChartOverJobs() {
            testWorld.resetAuthService()
            const rows = []
            for (let i = 1; i <= 30; ++i)
                rows.push({ id: 100 + i, title: "Role " + i, company: "Acme", company_id: 3, location: "Berlin", job_function: "product" })
            testWorld.reply("GET", "/api/roleseek/jobs", 200, { success: true, total: rows.length, hasMore: false, jobs: rows })
            const model = testWorld.makeCompanyDetailViewModel(company(3, "Acme", 30))
            const view = createTemporaryObject(detailComponent, root,
                                               { viewModel: model, jobScreen: testWorld.makeJobDetailScreen() })
            tryVerify(() => !model.isLoading && model.jobRows.count === rows.length, 5000)
            waitForItemPolished(findChild(view, "company.detail.jobs"))
            const popup = findChild(view, "company.detail.chart-popup")
            mouseClick(findChild(view, "company.detail.chart-button"))
            tryVerify(() => popup.opened)
            tryCompare(popup.contentItem, "animationProgress", 1)
            return { view: view, popup: popup, chart: popup.contentItem, ids: rows.map(row => row.id) }
        }
        function jobReads(ids) {
            return ids.reduce((sum, id) => sum + testWorld.requestCount("GET", "/api/roleseek/jobs/" + id), 0)
        }

        // A click on a legend row lands on that row alone: the job row under the popover
        // neither opens nor is read.
        function test_aLegendClickOpensNoJobUnderIt() {
            const open = openChartOverJobs()
            const jobs = findChild(open.view, "company.detail.jobs")
            verify(testWorld.settle())
            const readBefore = jobReads(open.ids)
            let overARow = 0
            for (const slice of open.chart.slices) {
                const row = findChild(open.chart, "company.function-chart.row." + slice.id)
                const centre = row.mapToItem(jobs.contentItem, row.width / 2, row.height / 2)
                if (jobs.itemAt(centre.x, centre.y) !== null)
                    ++overARow
                mouseClick(row)
                compare(open.chart.selectedFunctionId, slice.id)
            }
            verify(overARow > 0, "a legend row lies over a job row")
            compare(open.view.jobPath, [])
            verify(testWorld.settle())
            compare(jobReads(open.ids), readBefore)
        }

        // Each legend row is a button a reader hears by its function, reached by Tab, and a
        // click, Return or Space each highlight its function once (the next press clears it).
        function test_legendRowsArePressedOnceByEachWay_data() {
            return [
                { tag: "click", press: row => mouseClick(row) },
                { tag: "Return", press: () => keyClick(Qt.Key_Return) },
                { tag: "Enter", press: () => keyClick(Qt.Key_Enter) },
                { tag: "Space", press: () => keyClick(Qt.Key_Space) }
            ]
        }
        function test_legendRowsArePressedOnceByEachWay(data) {
            const open = openChartOverJobs()
            verify(testWorld.settle())
            const readBefore = jobReads(open.ids)
            for (const slice of open.chart.slices) {
                const row = findChild(open.chart, "company.function-chart.row." + slice.id)
                KeyboardChecks.verifyNamedButton(this, testWorld.accessibleNode(row),
                                                 slice.label + ", " + slice.value + " jobs, " + slice.share + "%")
                KeyboardChecks.tabTo(this, row)
                data.press(row)
                compare(open.chart.selectedFunctionId, slice.id, "pressed once")
                data.press(row)
                compare(open.chart.selectedFunctionId, "", "pressed once more")
            }
            compare(open.view.jobPath, [])
            verify(testWorld.settle())
            compare(jobReads(open.ids), readBefore)
        }

        function test_headerButtonsWorkFromTheKeyboard() {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/jobs", 200, { success: true, total: 0, hasMore: false, jobs: [] })
            testWorld.reply("POST", "/api/roleseek/companies/3/favorite", 200, { success: true, is_favorite: true })
            const model = testWorld.makeCompanyDetailViewModel(company(3, "Acme", 10))
            const view = createTemporaryObject(detailComponent, root, { viewModel: model })
            tryCompare(model, "isLoading", false)
            waitForItemPolished(view)
            const popup = findChild(view, "company.detail.chart-popup")
            const chartButton = findChild(view, "company.detail.chart-button")
            const star = findChild(view, "company-detail-star")
            verify(chartButton.activeFocusOnTab && star.activeFocusOnTab)
            chartButton.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            tryVerify(() => popup.opened)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !popup.visible)
            tryVerify(() => chartButton.activeFocus)
            keyClick(Qt.Key_Tab)
            verify(star.activeFocus)
            keyClick(Qt.Key_Space)
            tryVerify(() => testWorld.requestCount("POST", "/api/roleseek/companies/3/favorite") === 1, 5000)
            verify(testWorld.settle())
        }
    }
}
