#pragma once

// How "Sign in with Apple" is carried out. This desktop build has no native Apple
// authorisation, so it always hands off to the browser sign-in.
enum class AppleSignInRoute { nativeAuthorization, browserHandoff };

namespace AppleSignInRouting {

// Fixed at build time: the application is distributed outside an app store.
inline constexpr bool isDMGBuild = true;

constexpr AppleSignInRoute route(bool isDMGBuild)
{
    return isDMGBuild ? AppleSignInRoute::browserHandoff : AppleSignInRoute::nativeAuthorization;
}

inline constexpr AppleSignInRoute current = route(isDMGBuild);

} // namespace AppleSignInRouting
