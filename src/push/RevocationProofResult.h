#pragma once

// How the backend took a retired installation's revocation proof.
enum class RevocationProofResult { Accepted, PermanentFailure, RetryableFailure };
