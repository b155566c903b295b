.pragma library

// Steps the root view's tests take on the real services over the loopback backend (the
// runner's `testWorld`).

var mePath = "/api/roleseek/me"
var maintenancePath = "/api/maintenance-status"
var accountId = 42

// The server's "me" reply for an account that has finished onboarding or not.
function account(onboarded) {
    return { success: true, user: {
        id: accountId, email: "maya.chen@example.com", onboarding_completed: onboarded,
        subscription: { status: "active" },
        preferences: { wantsPM: true, wants_strategy_ops: false, wants_partnerships: false,
                       location_filter: "us", needs_sponsorship: false }
    } }
}

function answerAccount(world, onboarded) {
    world.reply("GET", mePath, 200, account(onboarded))
}

// The same, held until `gate` is released.
function holdAccount(world, onboarded, gate) {
    world.replyHeld("GET", mePath, 200, account(onboarded), gate)
}

function failAccount(world) {
    world.reply("GET", mePath, 500, { success: false, error: "Down" })
}

function answerNoMaintenance(world) {
    world.reply("GET", maintenancePath, 200, { active: false })
}

// Signed in through the service, as the e-mail sign-in leaves it.
function signIn(testCase, world) {
    world.signIn(accountId)
    testCase.tryCompare(world.authService, "isAuthenticated", true)
}

function accountReads(world) { return world.requestCount("GET", mePath) }
function maintenanceChecks(world) { return world.requestCount("GET", maintenancePath) }
