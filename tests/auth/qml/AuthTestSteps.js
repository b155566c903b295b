.pragma library

// Steps the sign-in tests take on the real authentication service over the loopback
// backend (the runner's `testWorld`).

var exchangePath = "/api/pellora/invitations/exchange"
var earlyAccessPath = "/api/pellora/early-access"
var token = "t".repeat(40)

// Leaves a signup intent held, as an accepted invitation does.
function holdIntent(testCase, world) {
    world.reply("POST", exchangePath, 200, { success: true, signupIntent: "i".repeat(48), expiresAt: "2030-01-02T03:04:05Z" })
    world.authService.startInvitationExchange(token)
    testCase.tryCompare(world.authService, "hasPendingSignupIntent", true)
    testCase.tryCompare(world.authService, "invitationState", "ready")
}
