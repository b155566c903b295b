#pragma once

// The outcome of an early-access request the access sheet shows.
enum class PelloraAccessRequestResult { submitted, alreadyRequested };
