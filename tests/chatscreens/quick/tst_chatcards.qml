import QtQuick
import QtTest
import Pellora
import Pellora.Core

// The job and company cards as the stream delivers them: the texts they show, the job and
// company they open in the window, and the posting that opens through the link gate.
Item {
    id: root
    width: 600
    height: 300

TestCase {
    id: test
    name: "ChatCards"
    when: windowShown

    Component { id: jobComponent; ChatJobCardView { width: 560 } }
    Component { id: companyComponent; ChatCompanyCardView { width: 560 } }

    function init() { chatWorld.reset() }

    function test_jobCardTexts_data() {
        return [
            { tag: "range, region, sponsorship and fit",
              card: { jobId: 7, title: "PM", company: "Northwind", region: "New York, NY", salaryMinCents: 4000000,
                      salaryMaxCents: 6000000, salaryPeriod: "/yr", sponsorshipStatus: "Yes", fitScore: 86.5 },
              company: "Northwind", region: "New York, NY", chips: "USD 40k–USD 60k /yr · Sponsors · ", fit: "Fit 87" },
            { tag: "only the basics", card: { jobId: 8, title: "PM", company: "Tidal", region: "" },
              company: "Tidal", region: "", chips: "", fit: "" },
            { tag: "a word that is no yes or no", card: { jobId: 9, title: "PM", company: "Tidal", sponsorshipStatus: "maybe" },
              company: "Tidal", region: "", chips: "", fit: "" },
            { tag: "a region of blanks", card: { jobId: 10, title: "PM", company: "Tidal", region: "  " },
              company: "Tidal", region: "  ", chips: "", fit: "" }
        ]
    }
    function test_jobCardTexts(data) {
        const card = createTemporaryObject(jobComponent, root, { cardData: data.card })
        compare(findChild(card, "chat.job-card-company").text, data.company)
        const placed = data.region.length > 0
        compare(findChild(card, "chat.job-card-dot").visible, placed)
        compare(findChild(card, "chat.job-card-pin").visible, placed)
        compare(findChild(card, "chat.job-card-region").visible, placed)
        if (placed)
            compare(findChild(card, "chat.job-card-region").text, data.region)
        compare(findChild(card, "chat.job-card-chips").text, data.chips)
        compare(findChild(card, "chat.job-card-fit").text, data.fit)
    }

    // In the narrowest list the company and region are cut inside the card, the posting
    // button beside them.
    function test_longPlaceStaysInsideTheCard_data() {
        return [
            { tag: "long company", company: "Northwind Traders International Holdings Group", region: "Berlin" },
            { tag: "long region", company: "Tidal", region: "San Francisco Bay Area, California, United States" },
            { tag: "both long", company: "Northwind Traders International Holdings Group",
              region: "San Francisco Bay Area, California, United States" }
        ]
    }
    function test_longPlaceStaysInsideTheCard(data) {
        const card = createTemporaryObject(jobComponent, root, { width: 240, cardData: {
            jobId: 11, title: "PM", company: data.company, region: data.region, jobUrl: "https://jobs.example.com/11" } })
        const button = findChild(card, "chat.job-card-open-posting")
        const region = findChild(card, "chat.job-card-region")
        const company = findChild(card, "chat.job-card-company")
        verify(region.width > 0)
        verify(company.width > 0)
        verify(region.mapToItem(card, region.width, 0).x <= button.mapToItem(card, 0, 0).x)
    }

    function test_titleOpensTheJobInTheWindow() {
        const card = createTemporaryObject(jobComponent, root, {
            cardData: { jobId: 90412, title: "Senior PM", company: "Northwind", jobUrl: "not a url" } })
        mouseClick(findChild(card, "chat.job-card-title"))
        compare(chatWorld.navigations.length, 1)
        compare(chatWorld.navigations[0].kind, "job")
        compare(chatWorld.navigations[0].info.jobId, 90412)
        compare(chatWorld.navigations[0].info.jobUrl, "not a url")
        compare(chatWorld.openedUrls.length, 0)
        verify(!findChild(card, "chat.job-card-open-posting").visible)
    }

    function test_postingOpensThroughTheLinkGate_data() {
        return [
            { tag: "https", url: "https://jobs.example.com/northwind/90412", opens: true },
            { tag: "http", url: "http://jobs.example.com/northwind/90412", opens: true },
            { tag: "javascript", url: "javascript:alert(1)", opens: false }
        ]
    }
    function test_postingOpensThroughTheLinkGate(data) {
        const card = createTemporaryObject(jobComponent, root, {
            cardData: { jobId: 1, title: "PM", company: "Northwind", jobUrl: data.url } })
        const button = findChild(card, "chat.job-card-open-posting")
        compare(button.visible, data.opens)
        if (data.opens) {
            mouseClick(button)
            compare(chatWorld.openedUrls, [data.url])
        }
    }
    // At the smallest window a card is 354 wide: the chips are cut short and the fit stays
    // inside the card.
    function test_theFitStaysInsideTheCard_data() {
        return [
            { tag: "ordinary", period: "/year" },
            { tag: "a long period", period: "/per calendar year before taxes and deductions in the local currency" }
        ]
    }
    function test_theFitStaysInsideTheCard(data) {
        const card = createTemporaryObject(jobComponent, root, { width: 354, cardData: {
            jobId: 12, title: "PM", company: "Northwind", region: "Berlin", postedAt: "2020-01-05T10:00:00Z",
            salaryMinCents: 12550000, salaryMaxCents: 16050000, salaryCurrency: "EUR", salaryPeriod: data.period,
            sponsorshipStatus: "No", fitScore: 87 } })
        const fit = findChild(card, "chat.job-card-fit")
        compare(fit.text, "Fit 87")
        verify(fit.mapToItem(card, fit.width, 0).x <= card.width - 16 + 0.5, fit.mapToItem(card, fit.width, 0).x)
    }

    // The company card is one line high for each text, whatever line breaks the names hold.
    function test_companyCardTextsStayOneLine() {
        const card = createTemporaryObject(companyComponent, root, { cardData: {
            companyId: 5, name: "A\nB\nC\nD", industry: "Fin\ntech", companyStage: "Late\nStage", openRoleCount: 3 } })
        for (const name of ["chat.company-card-name", "chat.company-card-subtitle"]) {
            const text = findChild(card, name)
            compare(text.lineCount, 1, name)
            const box = text.mapToItem(card, 0, 0, text.width, text.height)
            verify(box.y >= 0 && box.y + box.height <= card.height, name + " " + JSON.stringify(box))
        }
    }

    function test_companyCard_data() {
        return [
            { tag: "industry and stage", card: { companyId: 3, name: "Acme", industry: "Fintech", companyStage: "Late Stage", openRoleCount: 1200 },
              subtitle: "Fintech · Late Stage", roles: true },
            { tag: "domain only", card: { companyId: 4, name: "Acme", domain: "acme.io", openRoleCount: 0 },
              subtitle: "acme.io", roles: false }
        ]
    }
    function test_companyCard(data) {
        const card = createTemporaryObject(companyComponent, root, { cardData: data.card })
        compare(findChild(card, "chat.company-card-subtitle").text, data.subtitle)
        compare(findChild(card, "chat.company-card-roles").visible, data.roles)
        mouseClick(card, card.width - 100, card.height / 2)
        compare(chatWorld.navigations.length, 1)
        compare(chatWorld.navigations[0].kind, "company")
        compare(chatWorld.navigations[0].info.companyId, data.card.companyId)
    }
}
}
